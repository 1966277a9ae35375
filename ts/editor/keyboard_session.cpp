/*
 * Implements the main window's session steps: each public step starts an empty KeyboardView, and
 * each private overload adds its changes to the caller's view so that nested steps report into one
 * result. Edit mode and the hook-backed keyboard toggle each other off, and the toggle skips the
 * call back because the other is already off. The shown layout comes from data_, which is set from
 * the quick-switch button being selected and turned into a path by CurrentPath(). Every reload
 * resets the shown toggles before the window loads the file. Tick drives the later state changes
 * by polling the ini values the resident program writes.
 */
#include "keyboard_session.h"

#include "ts/editor/product_settings.h"

namespace ts {

namespace {

// The result of a step that changes only what the keys show.
KeyboardView KeysRedrawn() {
    KeyboardView view;
    view.Keys = true;
    return view;
}

}  // namespace

KeyboardSession::KeyboardSession(const CommandLine& line, lex::keyboard::KeyboardLayoutStore& store,
                                 KeyboardSessionWindow& window, ProductHook& hook, ProductValues& values)
    : line_(line), store_(store), window_(window), hook_(hook), values_(values) {}

// Outside editor-only mode the path is the button's name plus the extension, so a data_ of "abc"
// gives "abc.tsb".
std::string KeyboardSession::CurrentPath() const { return EditorOnly() ? line_.EditorFilePath : data_ + ".tsb"; }

// ---- start-up ----

void KeyboardSession::StartQuickButtons(int current) {
    currentQuickButton_ = current;
    // currentQuickButton_ keeps the given value even when IsQuickButton rejects it, while the
    // shown button becomes -1.
    shownQuickButton_ = IsQuickButton(current) ? current : -1;
}

void KeyboardSession::StartWithoutQuickButtons() {
    currentQuickButton_ = 0;
    shownQuickButton_ = -1;
}

// ---- edit mode ----

KeyboardView KeyboardSession::ToggleEditMode() {
    KeyboardView view;
    ToggleEditMode(view);
    return view;
}

void KeyboardSession::ToggleEditMode(KeyboardView& view) {
    // The keyboard goes off while its layouts can change (with edit mode off,
    // so ToggleKeyboard does not come back here).
    if (hook_.Installed()) ToggleKeyboard(view);
    // Entering edit mode only sets the flag; the layout shown stays as it is.
    if (!editMode_) {
        editMode_ = true;
        view.EditMode = true;
        return;
    }
    editMode_ = false;
    view.EditMode = false;
    // A pending cancel, an unmodified store or a No answer all fall through to the discard path
    // below, which clears Modified and reloads the file from disk.
    if (!cancelPending_ && store_.Modified && window_.AskSaveChanges()) {
        store_.SaveKeyboardFile(CurrentPath());
        // SaveKeyboardFile leaves Modified set when it fails, and that is the only signal checked
        // here.
        if (store_.Modified) {
            // Not saved (the store has said so): the edits and edit mode stay.
            editMode_ = true;
            view.EditMode = true;
        }
        // After a successful save nothing is reloaded, because the layout in memory matches the
        // file.
        return;
    }
    store_.Modified = false;
    Reload();
    cancelPending_ = false;
}

bool KeyboardSession::LeaveEditModeFirst(KeyboardView& view) {
    if (editMode_) ToggleEditMode(view);
    // False only when a save was attempted and failed, so callers stop and the edits survive.
    return !editMode_;
}

void KeyboardSession::Reload() {
    // Resetting first means the reloaded keys are drawn with no modifier or prefix pending.
    shown_ = ShownState();
    window_.LoadLayout(CurrentPath());
}

KeyboardView KeyboardSession::CancelChanges() {
    KeyboardView view;
    if (editMode_) {
        // The pending flag makes ToggleEditMode skip the save question; outside edit mode the
        // layout is still reloaded.
        cancelPending_ = true;
        ToggleEditMode(view);
    }
    cancelPending_ = false;
    Reload();
    return view;
}

KeyboardView KeyboardSession::Save() {
    store_.SaveKeyboardFile(CurrentPath());
    return KeyboardView();
}

KeyboardView KeyboardSession::End() {
    KeyboardView view;
    if (!LeaveEditModeFirst(view)) return view;  // the edits could not be saved
    if (!EditorOnly()) {
        // A shown button of -1 is stored as 0.
        if (values_.SaveLast()) values_.WriteLastQuickButton(shownQuickButton_ < 0 ? 0 : shownQuickButton_);
        // A No answer returns without Close, so the window stays open.
        if (values_.AskToFinish() && !window_.AskFinish()) return view;
    }
    view.Close = true;
    return view;
}

// ---- keys and the shown state ----

void KeyboardSession::TakeKey(int group, int key) { current_ = KeyRef{group, key, shown_.KeyState()}; }

KeyboardView KeyboardSession::ClickKey(int group, int key) {
    KeyboardView view;
    // An invalid position returns an empty view and keeps the previous selection and current key.
    if (!lex::keyboard::IsKey(group, key)) return view;
    selectedGroup_ = group;
    selectedKey_ = key;
    view.Selection = true;
    TakeKey(group, key);
    return view;
}

KeyboardView KeyboardSession::BeginEdit() {
    KeyboardView view;
    // Proceed mirrors edit mode, and the derived BeginEdit variants check it first.
    view.Status = editMode_ ? KeyboardStatus::Blank : KeyboardStatus::PermitChangesFirst;
    view.Proceed = editMode_;
    return view;
}

KeyboardView KeyboardSession::BeginEditOfSelectedKey() {
    KeyboardView view = BeginEdit();
    if (!view.Proceed) return view;
    // selectedGroup_ stays -1 until the first valid ClickKey.
    if (selectedGroup_ < 0) {
        view.Status = KeyboardStatus::ChooseKeyFirst;
        view.Proceed = false;
        return view;
    }
    TakeKey(selectedGroup_, selectedKey_);
    return view;
}

KeyboardView KeyboardSession::BeginEditOfKey(int group, int key) {
    KeyboardView view = BeginEdit();
    if (!view.Proceed) return view;
    if (!lex::keyboard::IsKey(group, key)) {
        view.Proceed = false;
        return view;
    }
    TakeKey(group, key);
    return view;
}

KeyboardView KeyboardSession::ToggleShift() {
    shown_.Shift = !shown_.Shift;
    return KeysRedrawn();
}

KeyboardView KeyboardSession::ToggleAlt() {
    shown_.Alt = !shown_.Alt;
    return KeysRedrawn();
}

KeyboardView KeyboardSession::ToggleCtrl() {
    shown_.Ctrl = !shown_.Ctrl;
    return KeysRedrawn();
}

KeyboardView KeyboardSession::TogglePrefix() {
    int& pending = shown_.PendingPrefix;
    // The value cycles from -1 up to kPrefixCount - 1 and wraps back to -1; with a count of 5 that
    // is -1, 0, 1, 2, 3, 4, -1.
    pending = pending >= lex::keyboard::kPrefixCount - 1 ? -1 : pending + 1;
    return KeysRedrawn();
}

// ---- quick-switch buttons and activation ----

KeyboardView KeyboardSession::SelectQuickButton(int index) {
    KeyboardView view;
    SelectQuickButton(index, view);
    return view;
}

void KeyboardSession::SelectQuickButton(int index, KeyboardView& view) {
    // An invalid index changes nothing, not even the view.
    if (!IsQuickButton(index)) return;
    data_ = values_.QuickButtonData(index);
    view.Title = index;
    Reload();
    view.TogglesOff = true;
    // The shown button follows currentQuickButton_, not `index`: selecting 3 while the current
    // button is 1 shows 1 as on.
    shownQuickButton_ = IsQuickButton(currentQuickButton_) ? currentQuickButton_ : -1;
    view.QuickButtons = true;
}

KeyboardView KeyboardSession::PressQuickButton(int index) {
    KeyboardView view;
    if (EditorOnly()) return view;
    if (!LeaveEditModeFirst(view)) return view;  // the edits could not be saved
    if (!IsQuickButton(index)) return view;
    shownQuickButton_ = index;
    view.QuickButtons = true;
    view.Title = index;
    data_ = values_.QuickButtonData(index);
    Reload();
    // Without the hook, only the window changes; ts2000.ini is left untouched.
    if (!hook_.Installed()) return view;
    values_.WriteActiveQuickButton(index);
    values_.WriteActiveKeyboard(CurrentPath());
    // The button is read back from the ini with -1 as the default, and the Windows layout is taken
    // from what was actually stored.
    const int active = values_.ActiveQuickButton(-1);
    if (!IsQuickButton(active)) return view;
    const int layout = values_.QuickButtonWindowsLayout(active);
    // A negative layout means the button has none, so WindowsLayout stays empty.
    if (layout >= 0) view.WindowsLayout = layout;
    return view;
}

KeyboardView KeyboardSession::ToggleKeyboard() {
    KeyboardView view;
    ToggleKeyboard(view);
    return view;
}

void KeyboardSession::ToggleKeyboard(KeyboardView& view) {
    if (EditorOnly()) return;
    // Edit mode is left first, so that its question comes before the layout
    // shown is replaced (with the keyboard off, so ToggleEditMode does not
    // come back here).
    if (!LeaveEditModeFirst(view)) return;  // the edits could not be saved
    // Both directions first reload the current quick button, so the layout shown matches the one
    // being activated or left.
    SelectQuickButton(currentQuickButton_, view);
    if (keyboardOn_) {
        RemoveHook(view);
        keyboardOn_ = false;
        view.KeyboardOn = false;
        return;
    }
    // The layout and button are named in the ini before the hook is installed.
    values_.WriteActiveKeyboard(CurrentPath());
    values_.WriteActiveQuickButton(shownQuickButton_);
    RemoveHook(view);
    InstallHook(view);
    // keyboardOn_ follows the hook's real state, so a failed install leaves the keyboard off.
    keyboardOn_ = hook_.Installed();
    view.KeyboardOn = keyboardOn_;
}

void KeyboardSession::InstallHook(KeyboardView& view) {
    if (hook_.Installed()) return;
    // The counter is raised and written before the attempt, so failed installs are counted too.
    ++installCount_;
    values_.WriteInstallCount(installCount_);
    const ProductHook::Result result = hook_.Install();
    if (result == ProductHook::Result::Installed)
        view.ActiveIcon = true;
    else
        view.HookFailure = result;
}

void KeyboardSession::RemoveHook(KeyboardView& view) {
    if (!hook_.Installed()) return;
    hook_.Remove();
    view.ActiveIcon = false;
}

KeyboardView KeyboardSession::BeginSetup() {
    KeyboardView view;
    view.Proceed = false;
    if (EditorOnly()) return view;
    if (!LeaveEditModeFirst(view)) return view;  // the edits could not be saved
    // ToggleKeyboard here only turns the keyboard off, since the hook is installed.
    if (hook_.Installed()) ToggleKeyboard(view);
    view.Proceed = true;
    return view;
}

KeyboardView KeyboardSession::SetupDone() {
    KeyboardView view;
    // shownQuickButton_ may be -1 here, and the result then depends on what QuickButtonData
    // returns for it.
    data_ = values_.QuickButtonData(shownQuickButton_);
    Reload();
    return view;
}

KeyboardView KeyboardSession::Tick() {
    KeyboardView view;
    // Set by RefuseStart; the window closes before any other tick work.
    if (quitRequested_) {
        view.Close = true;
        return view;
    }
    // The hide happens once, on the first tick only.
    if (!firstTickDone_) {
        firstTickDone_ = true;
        if (!EditorOnly() && values_.HideAtStart()) view.Hide = true;
    }
    if (keyboardOn_) Poll(view);
    return view;
}

void KeyboardSession::Poll(KeyboardView& view) {
    if (EditorOnly()) return;
    if (values_.ActiveKeyboard() == kTemporarilyOff) {
        view.TemporarilyOff = true;
        // The flag makes the next valid report reload its button even if the index has not
        // changed.
        temporarilyOff_ = true;
        return;
    }
    const int reported = values_.ActiveQuickButton(0);
    // A report outside 0..9 names no button; edits not yet saved are never
    // replaced by a reload.
    if (!IsQuickButton(reported) || store_.Modified) return;
    // A different button, or the end of a temporary off, selects the reported button and reloads
    // it.
    if (reported != currentQuickButton_ || temporarilyOff_) {
        currentQuickButton_ = reported;
        temporarilyOff_ = false;
        SelectQuickButton(reported, view);
    }
}

}  // namespace ts
