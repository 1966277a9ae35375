/*
 * Builds and drives the main keyboard dialog. It shows one button per key in each key group, the
 * Shift, Alt, Ctrl and prefix toggles, the quick-switch buttons and a notification-area icon with
 * its menu. Each click, command and one-second timer tick is passed to `session_`, which returns a
 * `ts::KeyboardView`. `ShowView` then applies only the parts of that view that are set. The key
 * faces, fonts and tooltips are rebuilt by `RefreshKeys` from the program's tables and working
 * ini. `SetupWindow` must run first, because it records the window handle in the program and runs
 * the startup sequence that calls back into the dialog's setup methods.
 */
#include "ts_keyboard_dialog.h"

#include "ts_settings_dialogs.h"
#include "startup.h"
#include "ts/texts/ts_text_ids.h"
#include "ts_ids.h"
#include "winlib/common_dialogs.h"
#include "winlib/text.h"

namespace tsapp {

namespace {

// Quick-switch buttons run from `IDC_QUICK_BUTTON_FIRST` upward, and the same count sizes the tray
// menu's keyboard entries.
constexpr int kQuickButtonCount = ts::kQuickButtonCount;
// Timer id 0 is the only timer `EvTimer` handles; other ids go to default processing.
constexpr UINT_PTR kPollTimer = 0;
constexpr UINT kPollMs = 1000;
// Tooltip colours for key tips, passed to every `AddTool` call in `RefreshKeys`.
constexpr COLORREF kTipBack = RGB(255, 255, 200);
constexpr COLORREF kTipText = RGB(0, 0, 0);

// First control id of each key group. Key k of group g has the id `kFirstIds[g] + k`, which
// `KeyFromId` and `IdOfKey` convert back and forth.
const int kFirstIds[lex::keyboard::kKeyGroupCount] = {IDC_MAIN_KEY_FIRST, IDC_FUNCTION_KEY_FIRST, IDC_KEYPAD_KEY_FIRST};

// The controls that show the button font: set at the start and again after
// the settings.
const int kButtonFontIds[] = {
    IDC_NEW_PREFIX, IDC_NEW_KEY, IDC_DELETE_KEY, IDC_ALLOW_CHANGES, IDC_ACTIVATE, IDC_SAVE, IDC_CANCEL_CHANGES,
    IDC_FONT, IDC_SETUP, IDC_HELP_BUTTON, IDC_END, IDC_SHIFT_TOGGLE, IDC_ALT_TOGGLE, IDC_CTRL_TOGGLE,
    IDC_PREFIX_TOGGLE, IDC_STATUS, IDC_STATUS_LABEL, IDC_QUICK_HEADING, IDC_QUICK_BUTTON_FIRST + 0,
    IDC_QUICK_BUTTON_FIRST + 1, IDC_QUICK_BUTTON_FIRST + 2, IDC_QUICK_BUTTON_FIRST + 3, IDC_QUICK_BUTTON_FIRST + 4,
    IDC_QUICK_BUTTON_FIRST + 5, IDC_QUICK_BUTTON_FIRST + 6, IDC_QUICK_BUTTON_FIRST + 7, IDC_QUICK_BUTTON_FIRST + 8,
    IDC_QUICK_BUTTON_FIRST + 9};

}  // namespace

// Key buttons are routed twice. A double-click notification goes to `CmKeyDoubleClicked`, and the
// plain command range goes to `CmKeyClicked`.
WL_BEGIN_MESSAGE_TABLE(KeyboardDialog, TsDialog)
    WL_MESSAGE(WM_SYSCOMMAND, EvSysCommand)
    WL_MESSAGE(WM_CLOSE, EvClose)
    WL_MESSAGE(WM_SETCURSOR, EvSetCursor)
    WL_COMMAND(IDOK, CmNothing)
    WL_COMMAND(IDCANCEL, CmCancel)
    WL_COMMAND(IDC_NOTHING, CmNothing)
    WL_COMMAND(IDC_FONT, CmFont)
    WL_COMMAND(IDC_NEW_KEY, CmNewKey)
    WL_COMMAND(IDC_NEW_PREFIX, CmNewPrefix)
    WL_COMMAND(IDC_ALLOW_CHANGES, CmAllowChanges)
    WL_COMMAND(IDC_END, CmEnd)
    WL_COMMAND(IDC_SAVE, CmSave)
    WL_COMMAND(IDC_CANCEL_CHANGES, CmCancelChanges)
    WL_COMMAND(IDC_DELETE_KEY, CmDeleteKey)
    WL_COMMAND(IDC_CTRL_TOGGLE, CmCtrlToggle)
    WL_COMMAND(IDC_ALT_TOGGLE, CmAltToggle)
    WL_COMMAND(IDC_PREFIX_TOGGLE, CmPrefixToggle)
    WL_COMMAND(IDC_SHIFT_TOGGLE, CmShiftToggle)
    WL_COMMAND(IDC_HELP_BUTTON, CmHelp)
    WL_NOTIFY_RANGE(IDC_MAIN_KEY_FIRST, IDC_MAIN_KEY_LAST, BN_DOUBLECLICKED, CmKeyDoubleClicked)
    WL_NOTIFY_RANGE(IDC_KEYPAD_KEY_FIRST, IDC_KEYPAD_KEY_LAST, BN_DOUBLECLICKED, CmKeyDoubleClicked)
    WL_NOTIFY_RANGE(IDC_FUNCTION_KEY_FIRST, IDC_FUNCTION_KEY_LAST, BN_DOUBLECLICKED, CmKeyDoubleClicked)
    WL_COMMAND_RANGE(IDC_MAIN_KEY_FIRST, IDC_MAIN_KEY_LAST, CmKeyClicked)
    WL_COMMAND_RANGE(IDC_KEYPAD_KEY_FIRST, IDC_KEYPAD_KEY_LAST, CmKeyClicked)
    WL_COMMAND_RANGE(IDC_FUNCTION_KEY_FIRST, IDC_FUNCTION_KEY_LAST, CmKeyClicked)
    WL_COMMAND(CM_KEY_REMAPPING, CmKeyRemapping)
    WL_COMMAND(CM_CHARACTER_MAP, CmCharacterMap)
    WL_COMMAND_RANGE(IDC_QUICK_BUTTON_FIRST, IDC_QUICK_BUTTON_LAST, CmQuickButton)
    WL_COMMAND_RANGE(CM_TRAY_KEYBOARD_FIRST, CM_TRAY_KEYBOARD_LAST, CmTrayKeyboard)
    WL_COMMAND(IDC_ACTIVATE, CmActivate)
    WL_COMMAND(IDC_SETUP, CmSetup)
    WL_COMMAND(CM_SHOW_WINDOW, CmShowWindow)
    WL_COMMAND(CM_HIDE_WINDOW, CmHideWindow)
    WL_COMMAND(CM_ABOUT, CmAbout)
    WL_MESSAGE(WM_TIMER, EvTimer)
    WL_MESSAGE(kTrayMessage, EvTrayMessage)
    WL_MESSAGE(WM_DESTROY, EvDestroy)
WL_END_MESSAGE_TABLE()

KeyboardDialog::KeyboardDialog(Program& program)
    : TsDialog(program, IDD_KEYBOARD),
      shift_(this, IDC_SHIFT_TOGGLE),
      alt_(this, IDC_ALT_TOGGLE),
      ctrl_(this, IDC_CTRL_TOGGLE),
      prefix_(this, IDC_PREFIX_TOGGLE),
      hook_(program),
      values_(program),
      session_(program.Line, program.Store, *this, hook_, values_) {
    // Every key button starts on the key code page. `ApplyKeyFont` sets it again whenever the key
    // font changes.
    const UINT keyCodePage = program.KeyCodePage();
    for (int g = 0; g < lex::keyboard::kKeyGroupCount; ++g) {
        for (int k = 0; k < lex::keyboard::KeyCount(g); ++k) {
            keys_[g].push_back(std::make_unique<KeyButton>(this, kFirstIds[g] + k, this));
            keys_[g].back()->SetCodePage(keyCodePage);
        }
    }
    // Quick buttons are built without the extra owner argument the key buttons get.
    for (int i = 0; i < kQuickButtonCount; ++i)
        quick_[i] = std::make_unique<KeyButton>(this, IDC_QUICK_BUTTON_FIRST + i);
}

// Ranges are half-open. For example, `id == kFirstIds[1] + 3` gives group 1 and key 3 when group 1
// has more than three keys. An id outside every group returns false and leaves `group` and `key`
// untouched.
bool KeyboardDialog::KeyFromId(int id, int& group, int& key) {
    for (int g = 0; g < lex::keyboard::kKeyGroupCount; ++g) {
        if (id >= kFirstIds[g] && id < kFirstIds[g] + lex::keyboard::KeyCount(g)) {
            group = g;
            key = id - kFirstIds[g];
            return true;
        }
    }
    return false;
}

// Does no range check, so callers pass only valid group and key pairs.
int KeyboardDialog::IdOfKey(int group, int key) const { return kFirstIds[group] + key; }

// Gives null for a pair that `lex::keyboard::IsKey` rejects, so a -1 from `FocusedKey` never
// indexes `keys_`.
KeyButton* KeyboardDialog::KeyOf(int group, int key) {
    if (!lex::keyboard::IsKey(group, key)) return nullptr;
    return keys_[group][key].get();
}

void KeyboardDialog::SetupWindow() {
    TsDialog::SetupWindow();
    // The handle is stored before startup so that messages the program raises during startup
    // (`ShowFileMessage`, `ConfirmReplaceUnloaded`) have this window as owner.
    program_.MainWindow = Handle();
    Ts2000StartupSettings settings(program_);
    Startup startup(program_, *this, settings);
    startup.Run();
}

// In editor-only mode the quick-switch heading is blanked. The change and activation buttons start
// with their "denied" and "inactive" texts, which `ShowButtons` replaces later.
void KeyboardDialog::ShowUiTexts(bool editorOnly) {
    SetCodePage(program_.UiCodePage());
    SetItemText(IDC_QUICK_HEADING, editorOnly ? " " : program_.Text(ts::kTextQuickSwitchHeading));
    SetItemTexts(program_.UiTextLookup(), {{IDC_NEW_PREFIX, ts::kTextNewPrefix},
                                           {IDC_NEW_KEY, ts::kTextNewKey},
                                           {IDC_DELETE_KEY, ts::kTextDeleteKey},
                                           {IDC_ALLOW_CHANGES, ts::kTextChangesDenied},
                                           {IDC_ACTIVATE, ts::kTextInactive},
                                           {IDC_SAVE, ts::kTextSave},
                                           {IDC_CANCEL_CHANGES, ts::kTextCancel},
                                           {IDC_FONT, ts::kTextFont},
                                           {IDC_SETUP, ts::kTextSetup},
                                           {IDC_HELP_BUTTON, ts::kTextHelp},
                                           {IDC_END, ts::kTextEnd},
                                           {IDC_STATUS_LABEL, ts::kTextStatusLabel}});
    SetItemText(IDC_STATUS, " ");
}

// Looks for another product window, ignoring this one.
bool KeyboardDialog::OtherProductWindowRuns() { return ProductWindowPresent(Handle()); }

void KeyboardDialog::RefuseStart() {
    session_.RefuseStart();
    const std::string text = program_.Text(ts::kTextCannotStart);
    const std::string caption = program_.Text(ts::kTextWarningCaption);
    program_.MessageBox8(Handle(), text, caption, MB_OK);
}

// Both product-only buttons are hidden, while their commands stay in the message table.
void KeyboardDialog::HideProductButtons() {
    for (int id : {IDC_ACTIVATE, IDC_SETUP}) ::ShowWindow(GetItem(id), SW_HIDE);
}

// Adds Hide and About to the system menu. Hide is greyed in editor-only mode, and `EvSysCommand`
// ignores it in that mode too.
void KeyboardDialog::AddWindowMenu(bool editorOnly) {
    HMENU menu = ::GetSystemMenu(Handle(), FALSE);
    if (!menu) return;
    const UINT cp = program_.UiCodePage();
    ::AppendMenuW(menu, MF_STRING | (editorOnly ? MF_GRAYED : 0), CM_HIDE,
                  wl::ToWide(program_.Text(ts::kTextHide), cp).c_str());
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, CM_ABOUT, wl::ToWide(program_.Text(ts::kTextAboutProgram), cp).c_str());
}

// The window always shows the active icon. The tray starts on `normalIcon_`, and `ShowButtons`
// swaps it when the view reports a change.
void KeyboardDialog::SetIcons() {
    activeIcon_ = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_ACTIVE));
    normalIcon_ = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_NORMAL));
    Send(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(activeIcon_));
    Send(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(activeIcon_));
}

void KeyboardDialog::AddTrayIcon() {
    BuildTrayMenu();
    tray_.Add(Handle(), "Tastrix", normalIcon_);
}

// All four toggles go back to off and plain, with fixed captions that `ToggleOffCaptions` and
// `ShowToggle` later replace with UI texts.
void KeyboardDialog::ResetToggles() {
    for (KeyButton* t : {&alt_, &shift_, &ctrl_, &prefix_}) {
        t->Active = false;
        t->Plain = true;
    }
    alt_.SetKeyCaption("Alt vyp");
    shift_.SetKeyCaption("Shift vyp");
    ctrl_.SetKeyCaption("Ctrl vyp");
    prefix_.SetKeyCaption("P vyp");
}

// Expects at least `kQuickButtonCount` names, one per button. Only the button the session reports
// as shown is marked active.
void KeyboardDialog::ShowQuickButtons(int current, const std::vector<std::string>& shortNames) {
    session_.StartQuickButtons(current);
    for (int i = 0; i < kQuickButtonCount; ++i) {
        KeyButton& b = *quick_[i];
        b.SetKeyCaption(shortNames[static_cast<size_t>(i)]);
        b.Active = i == session_.ShownQuickButton();
    }
}

// Hides every quick button, while the buttons still exist for tray commands.
void KeyboardDialog::HideQuickButtons() {
    session_.StartWithoutQuickButtons();
    for (int i = 0; i < kQuickButtonCount; ++i) quick_[i]->Show(SW_HIDE);
}

void KeyboardDialog::SetUpKeyTips() { tips_.SetOwner(Handle()); }

void KeyboardDialog::StartPollTimer() { SetTimer(kPollTimer, kPollMs); }

// Each control gets the program's button font one at a time; the same call after settings picks up
// a changed font.
void KeyboardDialog::ApplyButtonFont() {
    for (int id : kButtonFontIds) SetButtonFont({id});
}

// The toggle states are copied from the session before the load, so the faces that `RefreshKeys`
// computes afterwards match them.
void KeyboardDialog::LoadLayout(const std::string& path) {
    const ts::ShownState& shown = session_.Shown();
    shift_.Active = shown.Shift;
    alt_.Active = shown.Alt;
    ctrl_.Active = shown.Ctrl;
    prefix_.Active = shown.PendingPrefix >= 0;
    const lex::keyboard::KeyboardFileResult result = program_.LoadKeyboardFile(path);
    // Only a layout loaded with its companion brings a caption font; without
    // one the keys keep the font they have (the default [FONT] before the first).
    if (result == lex::keyboard::KeyboardFileResult::Done || !program_.KeyCaptionFont) {
        // The working ini is fetched after the load, because `Program::LoadKeyboardFile` drops the
        // cached copy.
        lex::keyboard::ProfileFile& ini = program_.WorkIni();
        program_.MakeKeyFonts(ToLogFont(lex::keyboard::LoadFontSettings(ini)));
        ApplyKeyFont();
    }
    RefreshKeys();
}

bool KeyboardDialog::AskSaveChanges() {
    const std::string question = program_.Text(ts::kTextSaveChangesQuestion);
    const std::string caption = program_.Text(ts::kTextWarningCaption);
    return program_.MessageBox8(Handle(), question, caption, MB_YESNO) == IDYES;
}

bool KeyboardDialog::AskFinish() {
    const std::string question = program_.Text(ts::kTextFinishQuestion);
    const std::string caption = program_.Text(ts::kTextWarningCaption);
    return program_.MessageBox8(Handle(), question, caption, MB_YESNO) == IDYES;
}

// The order matters. Status and text parts come first and the key faces next, while hiding and
// closing come last so that nothing is drawn on a window already closed.
void KeyboardDialog::ShowView(const ts::KeyboardView& view) {
    ShowButtons(view);
    ShowQuickSwitch(view);
    if (view.Selection) ShowSelection();
    if (view.Keys) RefreshKeys();
    if (view.Hide) CmHideWindow();
    if (view.Close) CloseWindow(IDCANCEL);
}

void KeyboardDialog::ShowButtons(const ts::KeyboardView& view) {
    // `Unchanged` keeps whatever status text is showing; the other cases overwrite it.
    switch (view.Status) {
        case ts::KeyboardStatus::Unchanged: break;
        case ts::KeyboardStatus::Blank: SetStatus(" "); break;
        case ts::KeyboardStatus::PermitChangesFirst: SetStatus(program_.Text(ts::kTextPermitChangesFirst)); break;
        case ts::KeyboardStatus::ChooseKeyFirst: SetStatus(program_.Text(ts::kTextChooseKeyFirst)); break;
    }
    // `EditMode` and the other optional fields are applied only when the session set them; an
    // empty optional means no change.
    if (view.EditMode) {
        const int text = *view.EditMode ? ts::kTextChangesAllowed : ts::kTextChangesDenied;
        SetItemText(IDC_ALLOW_CHANGES, program_.Text(text));
    }
    // A hook load failure is reported in a modal box, one per failure kind.
    if (view.HookFailure == ts::ProductHook::Result::NoLibrary)
        ::MessageBoxA(Handle(), "nemohu nahrat", "", MB_OK | MB_ICONEXCLAMATION);
    if (view.HookFailure == ts::ProductHook::Result::NoProcedure)
        ::MessageBoxA(Handle(), "nemohu pristupnit k dll", "", MB_OK | MB_ICONEXCLAMATION);
    if (view.ActiveIcon) tray_.ChangeIcon(*view.ActiveIcon ? activeIcon_ : normalIcon_);
    if (view.KeyboardOn)
        SetItemText(IDC_ACTIVATE, program_.Text(*view.KeyboardOn ? ts::kTextActive : ts::kTextInactive));
}

// The window title changes only outside editor-only mode, while the tray tip always follows the
// shown keyboard's short name.
void KeyboardDialog::ShowQuickSwitch(const ts::KeyboardView& view) {
    if (view.Title) {
        const ts::QuickButtonNames names = session_.ButtonNames(*view.Title);
        if (!program_.EditorOnly()) SetText(ts::ProductTitle(names.Name));
        tray_.ChangeTip(ts::ProductTitle(names.ShortName));
    }
    if (view.TogglesOff) ToggleOffCaptions();
    if (view.QuickButtons) {
        for (int i = 0; i < kQuickButtonCount; ++i) {
            quick_[i]->Active = i == session_.ShownQuickButton();
            quick_[i]->Redraw();
        }
    }
    if (view.TemporarilyOff) SetText(ts::ProductTitle(program_.Text(ts::kTextTemporarilyInactive)));
    // At most 100 installed layouts are read. An index at or beyond the number found is ignored,
    // so no layout is activated.
    if (view.WindowsLayout) {
        HKL layouts[100];
        const int count = InstalledLayouts(layouts, 100);
        if (*view.WindowsLayout < count) ::ActivateKeyboardLayout(layouts[*view.WindowsLayout], 0);
    }
}

// Only buttons whose selection state changed are redrawn, which keeps a click from repainting
// every key.
void KeyboardDialog::ShowSelection() {
    for (int g = 0; g < lex::keyboard::kKeyGroupCount; ++g) {
        for (int k = 0; k < lex::keyboard::KeyCount(g); ++k) {
            KeyButton& b = *keys_[g][k];
            const bool selected = g == session_.SelectedGroup() && k == session_.SelectedKey();
            if (b.Selected != selected) {
                b.Selected = selected;
                b.Redraw();
            }
        }
    }
}

// The font is sent with redraw off, because callers invalidate or refresh afterwards. Without a
// caption font, only the code page changes.
void KeyboardDialog::ApplyKeyFont() {
    const UINT cp = program_.KeyCodePage();
    for (auto& group : keys_) {
        for (auto& key : group) {
            key->SetCodePage(cp);
            if (program_.KeyCaptionFont)
                key->Send(WM_SETFONT, reinterpret_cast<WPARAM>(program_.KeyCaptionFont), FALSE);
        }
    }
}

// The faces come from the keyboard tables, the toggle state and the working ini. Keys shown as
// unusable get the UI text for that case.
void KeyboardDialog::RefreshKeys() {
    const ts::KeyboardFaces faces = [&] {
        lex::keyboard::ProfileFile& ini = program_.WorkIni();
        return ts::ComputeFaces(program_.Store.Tables, session_.Shown(), ini, program_.Text(ts::kTextKeyUnusable));
    }();
    // The prefix marks of Shift, Alt and Ctrl show whether a modifier state has prefix
    // assignments; the prefix toggle itself gets no mark here.
    shift_.PrefixMark = faces.MarkShift;
    alt_.PrefixMark = faces.MarkAlt;
    ctrl_.PrefixMark = faces.MarkCtrl;
    for (int g = 0; g < lex::keyboard::kKeyGroupCount; ++g) {
        for (int k = 0; k < lex::keyboard::KeyCount(g); ++k) {
            KeyButton& b = *keys_[g][k];
            const ts::KeyFace& face = faces.Keys[g][k];
            b.StartsProgram = face.StartsProgram;
            b.PrefixMark = face.Marked;
            b.Active = face.Active;
            b.Disabled = face.Disabled;
            ::EnableWindow(b.Handle(), face.Disabled ? FALSE : TRUE);
            b.SetKeyCaption(face.Caption);
            // The old tip is always removed first, so a key whose new face has no tip shows none.
            tips_.RemoveTool(b.Id());
            if (!face.Tip.empty()) {
                // Tips of disabled keys are converted with the UI code page, the others with the
                // system ANSI code page.
                const UINT cp = face.Disabled ? program_.UiCodePage() : CP_ACP;
                tips_.AddTool(b.Id(), {face.Tip}, cp, kTipBack, kTipText);
            }
        }
    }
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

// Gives -1 for both when the focus is on no key button, including when no window has focus.
void KeyboardDialog::FocusedKey(int& group, int& key) {
    group = key = -1;
    HWND focus = ::GetFocus();
    for (int g = 0; g < lex::keyboard::kKeyGroupCount; ++g) {
        for (int k = 0; k < lex::keyboard::KeyCount(g); ++k) {
            if (focus && keys_[g][k]->Handle() == focus) {
                group = g;
                key = k;
                return;
            }
        }
    }
}

// Ids outside the key groups are ignored. Otherwise the session decides what the click means, and
// the returned view is shown.
void KeyboardDialog::CmKeyClicked(UINT id) {
    int group, key;
    if (!KeyFromId(static_cast<int>(id), group, key)) return;
    ShowView(session_.ClickKey(group, key));
}

// The click is handled first so that the right-clicked key becomes the selected and focused one.
// The menu appears only if editing may go on.
void KeyboardDialog::KeyRightClicked(int id) {
    CmKeyClicked(static_cast<UINT>(id));
    if (!Proceeds(session_.BeginEdit())) return;
    HMENU menu = ::CreatePopupMenu();
    const UINT cp = program_.UiCodePage();
    ::AppendMenuW(menu, MF_STRING, CM_CHARACTER_MAP, wl::ToWide(program_.Text(ts::kTextCharacterMap), cp).c_str());
    ::AppendMenuW(menu, MF_STRING, CM_KEY_REMAPPING, wl::ToWide(program_.Text(ts::kTextKeyRemapping), cp).c_str());
    // `TrackPopupMenu` blocks until the menu closes and posts the chosen command to this window,
    // so the menu can be destroyed right after.
    POINT at;
    ::GetCursorPos(&at);
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr);
    ::DestroyMenu(menu);
}

// Acts on the focused key, which the right-click menu has just made current. A confirmed dialog
// marks the layout modified and redraws the keys.
void KeyboardDialog::CmKeyRemapping() {
    int group, key;
    FocusedKey(group, key);
    if (!Proceeds(session_.BeginEditOfKey(group, key))) return;
    KeyAssignDialog dialog(program_, session_.Current());
    if (dialog.Execute() == IDOK) {
        session_.MarkModified();
        RefreshKeys();
    }
}

// The map opens at a start point derived from the current key's caption. Keys are refreshed even
// when nothing was picked.
void KeyboardDialog::OpenCharacterMap() {
    const ts::KeyRef& current = session_.Current();
    CharMapDialog dialog(program_, ts::CharacterMapStart(KeyOf(current.Group, current.Key)->GetKeyCaption()));
    const std::optional<int> picked = dialog.Pick();
    if (picked && ts::ApplyCharacterPick(program_.Store.Tables, current, *picked)) session_.MarkModified();
    RefreshKeys();
}

void KeyboardDialog::CmCharacterMap() {
    int group, key;
    FocusedKey(group, key);
    if (!Proceeds(session_.BeginEditOfKey(group, key))) return;
    OpenCharacterMap();
}

// A double-click selects the key like a click, then opens the character map straight away when
// editing is allowed.
void KeyboardDialog::CmKeyDoubleClicked(UINT id) {
    CmKeyClicked(id);
    if (!Proceeds(session_.BeginEdit())) return;
    OpenCharacterMap();
}

// Needs a selected key, which `BeginEditOfSelectedKey` checks. Only `IDOK` counts as a change.
void KeyboardDialog::CmNewKey() {
    if (!Proceeds(session_.BeginEditOfSelectedKey())) return;
    NewKeyDialog dialog(program_, session_.Current());
    if (dialog.Execute() == IDOK) {
        session_.MarkModified();
        RefreshKeys();
    }
}

// The prefix dialog's result is not checked, and the layout is not marked modified here.
void KeyboardDialog::CmNewPrefix() {
    if (!Proceeds(session_.BeginEdit())) return;
    PrefixDialog dialog(program_);
    dialog.Execute();
    RefreshKeys();
}

// Unlike the new-key dialog, any result but `IDCANCEL` counts as a change.
void KeyboardDialog::CmDeleteKey() {
    if (!Proceeds(session_.BeginEditOfSelectedKey())) return;
    DeleteKeyDialog dialog(program_, session_.Current());
    if (dialog.Execute() != IDCANCEL) {
        session_.MarkModified();
        RefreshKeys();
    }
}

// The chooser starts from the current key font and offers only TrueType screen fonts.
void KeyboardDialog::CmFont() {
    if (!Proceeds(session_.BeginEdit())) return;
    wl::FontDialogOptions options;
    options.font = program_.KeyFont;
    options.flags = CF_SCREENFONTS | CF_TTONLY;
    options.codePage = CP_ACP;
    if (wl::ChooseFontDialog(this, options)) {
        program_.MakeKeyFonts(options.font);
        session_.MarkModified();
    }
    ApplyKeyFont();
    ::InvalidateRect(Handle(), nullptr, TRUE);
    // The current key font is written to the working ini whether or not a new font was chosen.
    lex::keyboard::ProfileFile& ini = program_.WorkIni();
    lex::keyboard::SaveFontSettings(ini, FromLogFont(program_.KeyFont));
    RefreshKeys();
}

// The toggle caption and state are set before the view is shown, so a following `RefreshKeys` sees
// the toggle already updated.
void KeyboardDialog::ShowToggle(KeyButton& toggle, const ts::KeyboardView& view, bool on, int onText, int offText) {
    toggle.Active = on;
    toggle.SetKeyCaption(program_.Text(on ? onText : offText));
    toggle.Redraw();
    ShowView(view);
}

// The session toggles first, then its new shown state drives the caption.
void KeyboardDialog::CmShiftToggle() {
    const ts::KeyboardView view = session_.ToggleShift();
    ShowToggle(shift_, view, session_.Shown().Shift, ts::kTextShiftOn, ts::kTextShiftOff);
}

void KeyboardDialog::CmAltToggle() {
    const ts::KeyboardView view = session_.ToggleAlt();
    ShowToggle(alt_, view, session_.Shown().Alt, ts::kTextAltOn, ts::kTextAltOff);
}

void KeyboardDialog::CmCtrlToggle() {
    const ts::KeyboardView view = session_.ToggleCtrl();
    ShowToggle(ctrl_, view, session_.Shown().Ctrl, ts::kTextCtrlOn, ts::kTextCtrlOff);
}

// `pending` is -1 when no prefix is waiting, or 0 to 4 as the index into `onTexts`.
void KeyboardDialog::CmPrefixToggle() {
    const ts::KeyboardView view = session_.TogglePrefix();
    const int pending = session_.Shown().PendingPrefix;
    const int onTexts[] = {ts::kTextPrefix1On, ts::kTextPrefix2On, ts::kTextPrefix3On, ts::kTextPrefix4On,
                           ts::kTextPrefix5On};
    prefix_.Active = pending >= 0;
    prefix_.SetKeyCaption(program_.Text(pending >= 0 ? onTexts[pending] : ts::kTextPrefixOff));
    prefix_.Redraw();
    ShowView(view);
}

void KeyboardDialog::CmAllowChanges() { ShowView(session_.ToggleEditMode()); }

void KeyboardDialog::CmCancelChanges() { ShowView(session_.CancelChanges()); }

void KeyboardDialog::CmSave() { ShowView(session_.Save()); }

void KeyboardDialog::CmEnd() { ShowView(session_.End()); }

void KeyboardDialog::CmCancel() {
    // Escape alone does nothing; the close box ends as the end button does.
    if (!closeRequested_) return;
    // The flag is cleared before ending, so a later Escape again does nothing.
    closeRequested_ = false;
    CmEnd();
}

// The close box sets the flag and then goes through the same path as Escape.
LRESULT KeyboardDialog::EvClose(WPARAM, LPARAM) {
    closeRequested_ = true;
    CmCancel();
    return 0;
}

LRESULT KeyboardDialog::EvSetCursor(WPARAM, LPARAM lp) {
    // The mouse moving over the dialog or one of its keys: the tip of that key.
    if (HIWORD(lp) == WM_MOUSEMOVE) {
        POINT at;
        ::GetCursorPos(&at);
        ::ScreenToClient(Handle(), &at);
        // Tooltips get mouse moves in client coordinates. Only moves are relayed; clicks are not.
        tips_.RelayMouseMove(at);
    }
    return DefaultProcessing();
}

LRESULT KeyboardDialog::EvSysCommand(WPARAM wp, LPARAM) {
    // The low four bits of a system command are masked off before the ids are compared.
    const UINT command = static_cast<UINT>(wp & 0xFFF0);
    if (command == CM_ABOUT) {
        CmAbout();
        return 0;
    }
    if (command == CM_HIDE) {
        // In editor-only mode, hiding is refused even from the system menu.
        if (!program_.EditorOnly()) CmHideWindow();
        return 0;
    }
    return DefaultProcessing();
}

void KeyboardDialog::CmHelp() {
    // The help file name is a UI text, so each language can name its own file.
    const std::string file = program_.ProgramDirectory() + program_.Text(ts::kTextHelpFileName);
    ::WinHelpA(Handle(), file.c_str(), HELP_CONTENTS, 0);
}

// ---- quick-switch buttons ----

void KeyboardDialog::ToggleOffCaptions() {
    // Captions come from UI texts, unlike the fixed ones `ResetToggles` sets; all four are redrawn
    // together.
    shift_.SetKeyCaption(program_.Text(ts::kTextShiftOff));
    alt_.SetKeyCaption(program_.Text(ts::kTextAltOff));
    ctrl_.SetKeyCaption(program_.Text(ts::kTextCtrlOff));
    prefix_.SetKeyCaption(program_.Text(ts::kTextPrefixOff));
    for (KeyButton* t : {&shift_, &alt_, &ctrl_, &prefix_}) t->Redraw();
}

void KeyboardDialog::SelectQuickButton(int index) { ShowView(session_.SelectQuickButton(index)); }

void KeyboardDialog::CmQuickButton(UINT id) {
    // The control id becomes a button index: `IDC_QUICK_BUTTON_FIRST + 2` gives 2.
    ShowView(session_.PressQuickButton(static_cast<int>(id) - IDC_QUICK_BUTTON_FIRST));
}

void KeyboardDialog::CmTrayKeyboard(UINT id) {
    // Tray items use the same index order as the quick buttons, as `BuildTrayMenu` lays them out.
    // Indexes the session rejects are ignored.
    const int index = static_cast<int>(id) - CM_TRAY_KEYBOARD_FIRST;
    if (!ts::IsQuickButton(index)) return;
    ::SetFocus(quick_[index]->Handle());
    CmQuickButton(static_cast<UINT>(IDC_QUICK_BUTTON_FIRST + index));
}

// ---- activation and the resident program ----

void KeyboardDialog::CmActivate() { ShowView(session_.ToggleKeyboard()); }

// Polls the session once per `kPollMs`. When the view asks to close, the timer is killed before
// the window goes.
LRESULT KeyboardDialog::EvTimer(WPARAM id, LPARAM) {
    if (id != kPollTimer) return DefaultProcessing();
    const ts::KeyboardView view = session_.Tick();
    if (view.Close) KillTimer(kPollTimer);
    ShowView(view);
    return 0;
}

void KeyboardDialog::CmSetup() {
    // Returns early if the session refuses setup or the dialog is cancelled, so nothing below
    // runs.
    if (!Proceeds(session_.BeginSetup())) return;
    SettingsDialog settings(program_, trayMenu_);
    const std::optional<SettingsDialog::Result> result = settings.Run();
    if (!result) return;
    // The settings may rename keyboards or change the button font, so captions and fonts are
    // applied again.
    for (int i = 0; i < kQuickButtonCount; ++i) {
        quick_[i]->SetKeyCaption(session_.ButtonNames(i).ShortName);
        quick_[i]->Redraw();
    }
    ApplyButtonFont();
    ShowView(session_.SetupDone());
    // A restart asks first. On success this window closes; on failure the cannot-start message is
    // shown.
    if (!result->RestartNeeded) return;
    const std::string question = program_.Text(ts::kTextRestartQuestion);
    const std::string caption = program_.Text(ts::kTextWarningCaption);
    if (program_.MessageBox8(Handle(), question, caption, MB_YESNO) != IDYES) return;
    SetText("dd");  // so that the new program finds no window of the product
    if (StartResidentProgram(program_.ProgramDirectory())) {
        CloseWindow(IDCANCEL);
        return;
    }
    const std::string text = program_.Text(ts::kTextCannotStart);
    const std::string caption2 = program_.Text(ts::kTextWarningCaption);
    program_.MessageBox8(Handle(), text, caption2, MB_OK);
}

// ---- notification-area icon ----

void KeyboardDialog::BuildTrayMenu() {
    // Menu item i uses the command `CM_TRAY_KEYBOARD_FIRST + i`, which `CmTrayKeyboard` turns back
    // into quick button i.
    trayMenu_ = ::CreatePopupMenu();
    const UINT cp = program_.UiCodePage();
    for (int i = 0; i < kQuickButtonCount; ++i)
        ::AppendMenuW(trayMenu_, MF_STRING, CM_TRAY_KEYBOARD_FIRST + i,
                      wl::ToWide(session_.ButtonNames(i).Name, cp).c_str());
    ::AppendMenuW(trayMenu_, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(trayMenu_, MF_STRING, CM_HIDE_WINDOW, wl::ToWide(program_.Text(ts::kTextHide), cp).c_str());
    ::AppendMenuW(trayMenu_, MF_STRING, CM_SHOW_WINDOW, wl::ToWide(program_.Text(ts::kTextShow), cp).c_str());
    ::AppendMenuW(trayMenu_, MF_STRING, CM_ABOUT, wl::ToWide(program_.Text(ts::kTextAboutProgram), cp).c_str());
    ::SetMenuDefaultItem(trayMenu_, kTrayDefaultPosition, TRUE);
}

// The tray object handles the notification and shows `trayMenu_` when it needs to.
LRESULT KeyboardDialog::EvTrayMessage(WPARAM wp, LPARAM lp) {
    tray_.HandleMessage(wp, lp, trayMenu_);
    return 0;
}

void KeyboardDialog::CmShowWindow() {
    Show(SW_SHOW);
    ::SetForegroundWindow(Handle());
}

// Hides only while the tray icon is enabled, so the window can always be shown again from the
// tray.
void KeyboardDialog::CmHideWindow() {
    if (tray_.Enabled()) Show(SW_HIDE);
}

void KeyboardDialog::CmAbout() {
    AboutDialog about(program_);
    about.Execute();
}

// Stops the timer, removes the tray icon and frees the menu. The handle is nulled so it is not
// freed twice.
LRESULT KeyboardDialog::EvDestroy(WPARAM, LPARAM) {
    KillTimer(kPollTimer);
    tray_.Delete();
    if (trayMenu_) ::DestroyMenu(trayMenu_);
    trayMenu_ = nullptr;
    return DefaultProcessing();
}

}  // namespace tsapp
