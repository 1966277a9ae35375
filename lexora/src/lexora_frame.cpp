/*
 * Builds and drives the main frame around the lookup client. It makes the toolbar from a letter
 * string, adds the status bar and menu for the UI language, and places itself on a visible
 * monitor. It loads the settings at start and writes the closing state when it closes or restarts.
 * A 1400 ms timer polls the clipboard link, which pastes new clipboard text into the client, and a
 * DDE poke arrives as a posted message that does the same in the poked slot. Commands open their
 * dialogs inside a DialogOpenScope and pass the resulting slot and word to the client through GoTo
 * or LookUpWord; the enablers set each item's text and state.
 */
#include "lexora_frame.h"

#include <commctrl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "core/engine/collation.h"
#include "lexora_ids.h"
#include "lexora/menu_names.h"
#include "lexora/toolbar_bitmaps.h"
#include "clipboard.h"
#include "history.h"
#include "messages.h"
#include "word_commands.h"
#include "core/dialogs/keyboard_dialog.h"
#include "search_dialog.h"
#include "group_step_dialog.h"
#include "translator_dialogs.h"
#include "verb_dialogs.h"
#include "lexora/rules/verb_table.h"
#include "winlib/exception_barrier.h"
#include "winlib/program_starter.h"
#include "winlib/text.h"

namespace lexora {

namespace {

// Timer id 0 with a period of 1400 ms; its ticks run ClipboardTick.
constexpr UINT_PTR kWatchTimer = 0;
constexpr UINT kWatchPeriod = 1400;
// Posted by a DDE poke: its lookup, run from the message loop.
constexpr UINT kPokedTranslationMessage = WM_APP + 1;

// "folder\program" with quotes, so that folders with spaces work.
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// Enumeration callback: puts the primary monitor's work area first and every other area after it
// in enumeration order, and skips a monitor whose info cannot be read. Returning TRUE keeps the
// enumeration going in every case.
BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& areas = *reinterpret_cast<std::vector<RECT>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info)) return TRUE;
    if (info.dwFlags & MONITORINFOF_PRIMARY) {
        areas.insert(areas.begin(), info.rcWork);
    } else {
        areas.push_back(info.rcWork);
    }
    return TRUE;
}

}  // namespace

// The first element is the primary work area when that monitor was reported; with no monitor
// enumerated the vector is empty.
std::vector<RECT> MonitorWorkAreas() {
    std::vector<RECT> areas;
    ::EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
    return areas;
}

lex::WindowRect VisibleFrameRect(const lex::WindowRect& saved, const std::vector<RECT>& workAreas) {
    // Enough of the title bar to take hold of the frame with the mouse.
    constexpr int kTitleHeight = 30, kGripWidth = 60, kGripHeight = 10;
    constexpr int kDefaultLeft = 10, kDefaultTop = 10, kLeastWidth = 300, kLeastHeight = 350;
    if (workAreas.empty()) return saved;
    // The sums are done in 64 bits and clamped to int range, so a saved rectangle far off screen
    // cannot overflow its right or bottom edge. The strip is the top 30 pixels, or the whole
    // height of a shorter frame.
    auto clampedSum = [](long long a, long long b) {
        return static_cast<long>(std::clamp<long long>(a + b, INT_MIN, INT_MAX));
    };
    RECT title{saved.Left, saved.Top, clampedSum(saved.Left, saved.Width),
               clampedSum(saved.Top, std::min(saved.Height, kTitleHeight))};
    for (const RECT& area : workAreas) {
        RECT shown;
        if (::IntersectRect(&shown, &title, &area) && shown.right - shown.left >= kGripWidth &&
            shown.bottom - shown.top >= kGripHeight) {
            return saved;
        }
    }
    const RECT& area = workAreas.front();
    // Takes the saved size when it fits the room, else the room, but never less than the least
    // size. Example: size 2500 with room 1900 gives 1900, and size 200 with least 300 gives 300,
    // even on an area smaller than that.
    auto fit = [](int size, long room, int least) {
        return static_cast<int>(std::max<long>(least, std::min<long>(size, room)));
    };
    lex::WindowRect placed;
    placed.Left = area.left + kDefaultLeft;
    placed.Top = area.top + kDefaultTop;
    placed.Width = fit(saved.Width, area.right - area.left - 2 * kDefaultLeft, kLeastWidth);
    placed.Height = fit(saved.Height, area.bottom - area.top - 2 * kDefaultTop, kLeastHeight);
    return placed;
}

// Any language outside 0..8 falls back to menu 1, so only indexes 0..8 of kMenuNames are read.
const wchar_t* MenuName(int uiLanguage) {
    if (uiLanguage < 0 || uiLanguage > 8) uiLanguage = 1;
    return kMenuNames[uiLanguage];
}

// Reads at most 99 letters. 'X' gives a separator (bitmap and command 0), 'G' expands to one
// button for each language pair whose letter is A..Z, and any other letter gives its table button,
// or nothing when the table lacks it. Example: "AXG" with pair letters 'E' and 'D' and the rest
// zero gives History, a separator, then the buttons of pairs 0 and 1.
std::vector<ToolbarItem> ToolbarItems(const std::string& letters,
                                      const std::array<char, lex::kPairCount>& languageLetters) {
    struct Fixed { char letter; int bitmap; unsigned command; };
    static const Fixed table[] = {
        {'A', kBitmapHistory, CM_HISTORY},
        {'B', kBitmapIrregularVerbs, CM_IRREGULAR_VERBS},
        {'C', kBitmapCopy, CM_COPY},
        {'D', kBitmapPaste, CM_PASTE},
        {'E', kBitmapLocate, CM_LOCATE},
        {'F', kBitmapLocateNext, CM_LOCATE_NEXT},
        {'H', kBitmapOtherLanguages, CM_OTHER_LANGUAGES},
        {'I', kBitmapDirection, CM_DIRECTION},
        {'J', kBitmapTranslateBack, CM_TRANSLATE_BACK},
        {'K', kBitmapCorrectWord, CM_CORRECT_WORD},
        {'L', kBitmapNewEntry, CM_NEW_ENTRY},
        {'M', kBitmapDeleteEntry, CM_DELETE_ENTRY},
        {'N', kBitmapDeleteTranslation, CM_DELETE_TRANSLATION},
        {'O', kBitmapHelp, CM_HELP},
        {'P', kBitmapAbout, CM_ABOUT},
        {'Q', kBitmapClipboardLinkOn, CM_CLIPBOARD_LINK_ON},
        {'R', kBitmapClipboardLinkOff, CM_CLIPBOARD_LINK_OFF},
    };
    std::vector<ToolbarItem> items;
    const size_t n = std::min<size_t>(letters.size(), 99);
    for (size_t i = 0; i < n; ++i) {
        const char c = letters[i];
        if (c == 'X') {
            items.push_back({0, 0});
        } else if (c == 'G') {
            for (int pair = 0; pair < lex::kPairCount; ++pair) {
                const char l = languageLetters[pair];
                if (l < 'A' || l > 'Z') continue;
                // Pairs 0 and 1 map to CM_ENGLISH and CM_GERMAN, and pair p from 2 on maps to
                // CM_LANGUAGE_3 + p - 2, so pair 2 gives CM_LANGUAGE_3; LanguagePair maps back.
                unsigned command = pair == 0 ? CM_ENGLISH : pair == 1 ? CM_GERMAN : CM_LANGUAGE_3 - 2 + pair;
                items.push_back({LanguageBitmap(l), command});
            }
        } else {
            for (const Fixed& f : table) {
                if (f.letter == c) items.push_back({f.bitmap, f.command});
            }
        }
    }
    return items;
}

// Pairs each command with its handler and, where listed, an enabler that sets the item's text and
// state. The language commands come in two ranges, both routed to CmLanguage and CeLanguage.
WL_BEGIN_MESSAGE_TABLE(TFOkno, wl::FrameWindow)
    WL_MESSAGE(WM_TIMER, EvTimer)
    WL_MESSAGE(WM_ACTIVATE, EvActivate)
    WL_COMMAND(IDCANCEL, CmNothing)
    WL_COMMAND(CM_HISTORY, CmHistory)
    WL_ENABLER(CM_HISTORY, CeHistory)
    WL_COMMAND(CM_IRREGULAR_VERBS, CmIrregularVerbs)
    WL_ENABLER(CM_IRREGULAR_VERBS, CeVerbs)
    WL_COMMAND(CM_TRANSLATOR, CmTranslator)
    WL_COMMAND(CM_UTILITY, CmUtility)
    WL_COMMAND(CM_END, CmEnd)
    WL_COMMAND(CM_UNDO, CmUndo)
    WL_ENABLER(CM_UNDO, CeUndo)
    WL_COMMAND(CM_REDO, CmRedo)
    WL_ENABLER(CM_REDO, CeRedo)
    WL_COMMAND(CM_COPY, CmCopy)
    WL_ENABLER(CM_COPY, CeCopy)
    WL_COMMAND(CM_PASTE, CmPaste)
    WL_ENABLER(CM_PASTE, CePaste)
    WL_COMMAND(CM_CLIPBOARD_LINK, CmClipboardLink)
    WL_COMMAND(CM_CLIPBOARD_LINK_ON, CmClipboardLinkOn)
    WL_ENABLER(CM_CLIPBOARD_LINK_ON, CeClipboardLinkOn)
    WL_COMMAND(CM_CLIPBOARD_LINK_OFF, CmClipboardLinkOff)
    WL_ENABLER(CM_CLIPBOARD_LINK_OFF, CeClipboardLinkOff)
    WL_COMMAND(CM_SAVE_POSITION, CmSavePosition)
    WL_COMMAND(CM_LOCATE, CmLocate)
    WL_COMMAND(CM_LOCATE_NEXT, CmLocateNext)
    WL_ENABLER(CM_LOCATE_NEXT, CeLocateNext)
    WL_COMMAND(CM_KEYBOARD_CONFIG, CmKeyboardConfig)
    WL_COMMAND(CM_SORTING_SETUP, CmSortingSetup)
    WL_ENABLER(CM_SORTING_SETUP, CeSortingSetup)
    WL_COMMAND_RANGE(CM_ENGLISH, CM_GERMAN, CmLanguage)
    WL_ENABLER_RANGE(CM_ENGLISH, CM_GERMAN, CeLanguage)
    WL_COMMAND_RANGE(CM_LANGUAGE_3, CM_LANGUAGE_10, CmLanguage)
    WL_ENABLER_RANGE(CM_LANGUAGE_3, CM_LANGUAGE_10, CeLanguage)
    WL_COMMAND(CM_OTHER_LANGUAGES, CmOtherLanguages)
    WL_ENABLER(CM_OTHER_LANGUAGES, CeOtherLanguages)
    WL_COMMAND(CM_DIRECTION, CmDirection)
    WL_ENABLER(CM_DIRECTION, CeDirection)
    WL_COMMAND(CM_TRANSLATE_BACK, CmTranslateBack)
    WL_ENABLER(CM_TRANSLATE_BACK, CeTranslateBack)
    WL_COMMAND(CM_CORRECT_WORD, CmCorrectWord)
    WL_ENABLER(CM_CORRECT_WORD, CeCorrectWord)
    WL_COMMAND(CM_NEW_ENTRY, CmNewEntry)
    WL_ENABLER(CM_NEW_ENTRY, CeNewEntry)
    WL_COMMAND(CM_DELETE_ENTRY, CmDeleteEntry)
    WL_ENABLER(CM_DELETE_ENTRY, CeDeleteEntry)
    WL_COMMAND(CM_DELETE_TRANSLATION, CmDeleteTranslation)
    WL_ENABLER(CM_DELETE_TRANSLATION, CeDeleteTranslation)
    WL_COMMAND(CM_DICTIONARY_CONFIG, CmDictionaryConfig)
    WL_COMMAND(CM_FONT_SETUP, CmFontSetup)
    WL_COMMAND(CM_HELP, CmHelp)
    WL_ENABLER(CM_HELP, CeHelp)
    WL_COMMAND(CM_ABOUT, CmAbout)
    WL_MESSAGE(WM_SIZE, EvSizeFrame)
    WL_MESSAGE(WM_ACTIVATEAPP, EvActivateApp)
    WL_MESSAGE(kPokedTranslationMessage, EvPokedTranslation)
WL_END_MESSAGE_TABLE()

TFOkno::TFOkno(Program& program, TDrawWindow& client)
    : wl::FrameWindow(" ", &client), program_(program), client_(client), toolbar_(this), status_(this) {
    // The frame becomes the host of the client and of the DDE server. It also gives the program
    // two callbacks: after each dialog a clipboard tick runs guarded as if from WM_TIMER, and the
    // focus on dialog entry is saved and given back on exit. The destructor withdraws each of
    // these.
    client_.SetHost(this);
    program_.Dde.SetHost(this);
    program_.SetAfterDialog([this] {
        wl::CallGuarded(Handle(), WM_TIMER, [this] {
            ClipboardTick();
            return LRESULT(0);
        });
    });
    // After a command's dialog the keys go on where they went before it: the
    // frame's activation as the dialog closes puts them in the word box.
    program_.SetDialogFocus([this] { focusBeforeDialog_ = client_.FocusNow(); },
                            [this] { client_.FocusBox(focusBeforeDialog_); });
}

// Withdraws the constructor's registrations, so neither the DDE server nor the program calls into
// a destroyed frame; the timer is killed only while the window still exists.
TFOkno::~TFOkno() {
    program_.Dde.Release();
    program_.Dde.SetHost(nullptr);
    program_.SetAfterDialog(nullptr);
    program_.SetDialogFocus(nullptr, nullptr);
    if (Handle()) KillTimer(kWatchTimer);
    if (barFont_) ::DeleteObject(barFont_);
}

// The negative height asks for a character height: 10 points at 96 dpi gives -MulDiv(10, 96, 72) =
// -13 pixels. The saved rectangle goes through VisibleFrameRect, so a frame saved on a monitor
// that is gone still comes up on screen. The style leaves out the maximize box.
bool TFOkno::CreateFrame() {
    // The control bar (10-point font) always, the status bar for UI language 1 only.
    HDC dc = ::GetDC(nullptr);
    int height = -MulDiv(10, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, dc);
    barFont_ = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
    toolbar_.SetFont(barFont_);
    std::string letters = program_.Settings.ReadText(lex::Setting::ToolbarIcons);
    std::array<char, lex::kPairCount> languageLetters{};
    for (int pair = 0; pair < lex::kPairCount; ++pair) {
        languageLetters[pair] = program_.Settings.ReadLanguageLetter(pair);
    }
    for (const ToolbarItem& item : ToolbarItems(letters, languageLetters)) {
        if (item.Command == 0) {
            toolbar_.AddSeparator();
        } else {
            toolbar_.AddButton(item.Bitmap, item.Command, program_.Instance);
        }
    }
    if (program_.Config.UiLanguage == 1) Insert(status_, Bottom);
    Insert(toolbar_, Top);
    AssignMenu(MenuName(program_.Config.UiLanguage), program_.Instance);

    lex::WindowRect r = VisibleFrameRect(program_.Settings.ReadWindowRect(), MonitorWorkAreas());
    return Create(r.Left, r.Top, r.Width, r.Height, WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX);
}

// LoadAtStart fills config first, because the clipboard switch and the history size and entries
// are read from it just after. The watch timer starts last, once the frame and client are set up.
void TFOkno::SetupWindow() {
    // The settings, in start-up order (folders, action log, languages, slots,
    // switches, history), then the client.
    lex::ProgramSettings& config = program_.Config;
    lex::LoadAtStart(
        program_.Settings, *program_.Files, [this](int id) { return std::string(program_.Texts.LoadText(id)); }, config);
    program_.SetClipboardLink(config.ConfigFlags.ClipboardWatchAtStart);
    program_.History.ResetHistory();
    // AllocHistory reports success as 1.
    if (program_.History.AllocHistory(config.Dictionary.HistorySize) != 1) {
        ::MessageBoxA(Handle(), "ERROR", "History alloc", MB_OK);
    }
    // The saved entries go, by index, into the history that was reset just above.
    for (size_t j = 0; j < config.History.size(); ++j) {
        program_.History.SetEntry(static_cast<int>(j), config.History[j].Text, config.History[j].Slot);
    }
    wl::FrameWindow::SetupWindow();
    program_.StartKeyboardCoupling();
    SetTimer(kWatchTimer, kWatchPeriod);
}

// The text is converted with the UI code page.
void TFOkno::SetCaption(const std::string& text) { wl::SetText(Handle(), text, program_.UiCodePage()); }

// Sent, not posted, so the command's handler has finished when RunCommand returns; the client
// forwards its accelerators this way.
void TFOkno::RunCommand(unsigned id) { ::SendMessageW(Handle(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }

// --- Closing and restart -------------------------------------------------------

bool TFOkno::WriteCouplingSetting() {
    // Writes only the keyboard coupling value; its result tells the closing paths whether to warn.
    return program_.Settings.WriteTogether(
        *program_.Files, {{lex::Setting::KeyboardCoupling, std::to_string(program_.Config.KeyboardCouplingSetting)}});
}

// Saves each history entry's text and slot and the current slot, then stops keyboard coupling and
// releases DDE whether or not the writing worked. One message is shown when this write or the
// coupling write failed.
void TFOkno::WriteClosingState(bool couplingWritten) {
    std::vector<lex::HistoryEntry> entries;
    for (int j = 0; j < program_.History.Size(); ++j) {
        entries.push_back({program_.History.Text(j), program_.History.Slot(j)});
    }
    const bool written =
        program_.Settings.WriteClosingState(*program_.Files, entries, program_.History.Size(), program_.CurrentSlot());
    program_.StopKeyboardCoupling();
    // The DDE service goes with the frame (and before a new copy starts).
    program_.Dde.Release();
    if (written && couplingWritten) return;
    DialogOpenScope scope(program_, false);
    ShowOk(program_, this, lex::kTextQuitCaption, lex::kTextSettingsNotSaved);
}

// The coupling setting is written on every close attempt, even one the user then turns down. After
// Restart the closing state has been written already, so the close goes through without asking.
// Otherwise, with confirm-exit set, a No keeps the frame open and nothing more is written.
bool TFOkno::CanClose() {
    const bool couplingWritten = WriteCouplingSetting();
    if (restartPending_) return true;  // the closing writes are done (and told) already
    if (program_.Config.ConfigFlags.ConfirmExit) {
        DialogOpenScope scope(program_, false);
        if (!AskYesNo(program_, this, lex::kTextQuitCaption, lex::kTextQuitQuestion)) return false;
    }
    WriteClosingState(couplingWritten);
    return true;
}

// The closing state is written, and this copy's DDE and coupling stopped, before the new copy
// starts, so the new one can register the service. If the start fails, both are started again and
// the frame stays. On success restartPending_ lets CanClose pass without asking, and the posted
// WM_CLOSE closes this copy.
bool TFOkno::Restart() {
    WriteClosingState(WriteCouplingSetting());
    const UINT result = wl::Starter().Start(Quoted(program_.Config.ProgramFolder + "lexora.exe"), SW_SHOW);
    if (!wl::StartSucceeded(result)) {
        ::MessageBoxA(Handle(), "Nelze", "e", MB_OK);
        program_.Dde.Register();          // this copy goes on serving
        program_.StartKeyboardCoupling();  // and coupling the keyboards
        return false;
    }
    restartPending_ = true;
    Post(WM_CLOSE);
    return true;
}

// --- Frame messages ---------------------------------------------------------------

LRESULT TFOkno::EvTimer(WPARAM wp, LPARAM) {
    // Only the watch timer is handled here; other timer ids do nothing.
    if (wp == kWatchTimer) ClipboardTick();
    return 0;
}

// The frame counts as under a dialog when the program notes one open or when the frame itself is
// disabled.
bool TFOkno::DialogShowing() const { return program_.DialogOpen() || !::IsWindowEnabled(Handle()); }

// Restores and activates the frame, then moves it to the top, to topmost, back to non-topmost and
// to the top again, so it ends above other windows without staying topmost. The foreground and
// activation calls are repeated after the z-order changes.
void TFOkno::BringForward() {
    HWND frame = Handle();
    ::ShowWindow(frame, SW_SHOWNORMAL);
    ::SetForegroundWindow(frame);
    ::SetActiveWindow(frame);
    for (HWND after : {HWND_TOP, HWND_TOPMOST, HWND_NOTOPMOST, HWND_TOP}) {
        ::SetWindowPos(frame, after, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    }
    ::SetForegroundWindow(frame);
    ::SetActiveWindow(frame);
}

// Runs on each timer tick and after each dialog. It first selects the current slot's keyboard for
// the original field, even with the link off. The clipboard part needs the link on, a created word
// box and no read already in progress. clipboardReady_ stays false across the read, so a tick
// reached from BringForward or CmPaste does nothing.
void TFOkno::ClipboardTick() {
    if (DialogShowing()) return;
    program_.Keyboards->SelectSlotKeyboard(program_.CurrentSlot(), lex::kOriginalField, false);
    if (!program_.ClipboardLink() || !clipboardReady_ || !client_.WordBoxControl()) return;
    clipboardReady_ = false;
    // Another program may hold the clipboard open: try again next tick.
    if (::OpenClipboard(Handle())) {
        ::CloseClipboard();
        // Only text that TakeClipboardText accepts brings the frame forward and is pasted.
        if (program_.TakeClipboardText(ReadClipboardText())) {
            BringForward();
            CmPaste();
        }
    }
    clipboardReady_ = true;
}

// --- DDE ------------------------------------------------------------------------------

// Also before the lookup window has its controls.
bool TFOkno::PokesRefused() { return DialogShowing() || !client_.WordBoxControl(); }

// Posts the slot in wParam, so the lookup runs from the message loop after the DDE callback has
// returned its acknowledgement.
void TFOkno::TranslateClipboardWordLater(int slot) { Post(kPokedTranslationMessage, static_cast<WPARAM>(slot)); }

// The client first goes to the poked slot with a single space as its word; CmPaste then puts the
// clipboard text in the word box and looks it up.
LRESULT TFOkno::EvPokedTranslation(WPARAM wp, LPARAM) {
    // A dialog opened after the poke was answered: nothing changes, as for a
    // poke that came while it was open.
    if (PokesRefused()) return 0;
    BringForward();
    client_.GoTo(static_cast<int>(wp), " ");
    CmPaste();
    return 0;
}

LRESULT TFOkno::EvActivate(WPARAM wp, LPARAM) {
    // The system's handling gives the focus to the frame itself: the word box
    // takes it after that, and only when the frame comes to the front.
    LRESULT result = DefaultProcessing();
    // LOWORD is the kind of activation and a nonzero HIWORD means the frame is minimized, so the
    // word box takes the focus only when an unminimized frame becomes active.
    if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) client_.FocusWordBoxOnActivation();
    return result;
}

// Does nothing more while minimized. It asks the client to build its children if no layout has
// done so yet, then keeps a least size of 300 by 350: a too-small width becomes 310 and a
// too-small height 360. A drag to 280 by 400 gives 310 by 400.
LRESULT TFOkno::EvSizeFrame(WPARAM wp, LPARAM lp) {
    LRESULT result = wl::FrameWindow::EvSize(wp, lp);
    if (wp == SIZE_MINIMIZED || ::IsIconic(Handle())) return result;
    if (client_.Handle()) client_.EnsureLayout();
    RECT r;
    ::GetWindowRect(Handle(), &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width < 300 || height < 350) {
        ::SetWindowPos(Handle(), nullptr, 0, 0, width < 300 ? 310 : width, height < 350 ? 360 : height,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return result;
}

// --- Commands -----------------------------------------------------------------------

void TFOkno::SetEnablerText(wl::CommandEnabler& ce, int textId) {
    // The text is loaded from the program's texts each time the item is updated, so the menu
    // follows the UI language.
    ce.SetText(program_.Texts.LoadText(textId));
}

// The scope ends before RestoreFocus, so the focus goes back once the dialog is gone. The client
// moves only when the dialog returns a slot and word.
void TFOkno::CmHistory() {
    {
        DialogOpenScope scope(program_);
        int slot = 0;
        std::string word;
        if (RunHistoryDialog(program_, this, slot, word)) client_.GoTo(slot, word);
    }
    client_.RestoreFocus();
}

void TFOkno::CeHistory(wl::CommandEnabler& ce) { SetEnablerText(ce, lex::kTextMenuHistory); }

// Only slots 0..3 have a verb table.
void TFOkno::CeVerbs(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuIrregularVerbs);
    ce.Enable(program_.CurrentSlot() >= 0 && program_.CurrentSlot() <= 3);
}

// Slots 2 and 3 open TSlovesaNemcina, slots 0 and 1 TSlovesa, and any other slot returns at once.
// The chosen verb is looked up in slot 2 for the former and slot 0 for the latter, whichever slot
// of the two was current.
void TFOkno::CmIrregularVerbs() {
    const int slot = program_.CurrentSlot();
    const bool german = slot == 2 || slot == 3;
    if (!german && slot != 0 && slot != 1) return;
    {
        DialogOpenScope scope(program_);
        std::unique_ptr<VerbTableDialog> dialog;
        if (german) {
            dialog = std::make_unique<TSlovesaNemcina>(this, program_);
        } else {
            dialog = std::make_unique<TSlovesa>(this, program_);
        }
        if (dialog->Execute() == IDOK) client_.GoTo(german ? 2 : 0, VerbLookupWord(dialog->ChosenVerb(), german));
    }
}


// Starts the bulk utility from the program folder with the argument start; only a failed start
// shows a message.
void TFOkno::CmUtility() {
    const UINT result = wl::Starter().Start(Quoted(program_.Config.ProgramFolder + "LEXBULK.exe") + " start", SW_SHOW);
    if (!wl::StartSucceeded(result)) {
        DialogOpenScope scope(program_);
        ShowOk(program_, this, lex::kTextErrorCaption, lex::kTextCannotRunLexbulk);
    }
}

void TFOkno::CmEnd() { Post(WM_CLOSE); }

void TFOkno::CmUndo() { StepGroup(true); }

void TFOkno::CmRedo() { StepGroup(false); }

// The job's first step runs here, and only a group still running after it opens the progress
// dialog, whose timer steps it further. The loop that follows steps until Step returns false,
// which finishes the group when the dialog could not be shown. Only a group that ended Done
// redraws the client.
void TFOkno::StepGroup(bool undo) {
    GroupStepJob job(*program_.Engine, undo, program_.Texts.LoadText(lex::kTextStatusReady));
    if (!job.Start()) return;
    // A group that takes longer than a moment goes on with its progress shown.
    job.Step(lex::SystemClock(), program_.QuietGroupStep());
    if (job.Running()) {
        DialogOpenScope scope(program_);
        GroupStepDialog dialog(this, program_, job, undo);
        dialog.Execute();
    }
    // Without the dialog (it could not be shown) the group ends here.
    while (job.Step(lex::SystemClock(), program_.QuietGroupStep())) {
    }
    if (job.State() == lex::JobState::Done) client_.RefreshView();
}

void TFOkno::CeUndo(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuUndo);
    // CanUndo and CanRedo report yes as 1; any other value disables the item.
    ce.Enable(lex::CanUndo(*program_.Engine) == 1);
}

void TFOkno::CeRedo(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuRedo);
    ce.Enable(lex::CanRedo(*program_.Engine) == 1);
}

// Records which box has the focus and whether each box holds a non-empty selection; CmCopy and
// CeCopy read these fields right after calling it. The combo box packs the start and end of its
// edit selection in the low and high words, so 3 and 7 is a selection and 5 and 5 is none.
void TFOkno::NoteFocus() {
    HWND focus = ::GetFocus();
    WordBox* word = client_.WordBoxControl();
    TranslationBox* translation = client_.TranslationControl();
    wordSelection_ = translationSelection_ = false;
    client_.NoteFocus(focus);
    if (word) {
        DWORD sel = static_cast<DWORD>(word->Send(CB_GETEDITSEL, 0, 0));
        wordSelection_ = LOWORD(sel) != HIWORD(sel);
    }
    if (translation) {
        DWORD start = 0, end = 0;
        translation->Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        translationSelection_ = start != end;
    }
}

// The translation box is used when it has the focus and a selection; failing that, the word box
// under the same two conditions. The text goes to the clipboard in the code page of the current
// slot's side it came from (1 translation, 0 word), and NoteOwnCopy gets whether the copy worked
// and the sequence number read after it.
void TFOkno::CmCopy() {
    DialogOpenScope scope(program_, false);
    NoteFocus();
    std::wstring text;
    int side = -1;
    if (client_.TranslationFocused() && translationSelection_) {
        text = SelectedWide(client_.TranslationControl()->Handle(), false);
        side = 1;
    } else if (client_.WordBoxFocused() && wordSelection_) {
        text = SelectedWide(client_.WordBoxControl()->Handle(), true);
        side = 0;
    }
    if (side < 0 || text.empty()) return;
    // A copy that did not reach the clipboard must not hold back the next text.
    const bool copied = PutClipboardText(Handle(), text, program_.SlotCodePage(program_.CurrentSlot(), side));
    program_.NoteOwnCopy(copied, ::GetClipboardSequenceNumber());
}

void TFOkno::CeCopy(wl::CommandEnabler& ce) {
    NoteFocus();
    ce.Enable((client_.WordBoxFocused() && wordSelection_) || (client_.TranslationFocused() && translationSelection_));
}

// Reads the clipboard in the code page of the current slot's word side (side 0), up to
// kClipboardTextLength.
std::string TFOkno::ReadClipboardText() {
    return ClipboardText(Handle(), program_.SlotCodePage(program_.CurrentSlot(), 0), kClipboardTextLength);
}

// Either 8-bit or Unicode text on the clipboard will do; with neither nothing happens.
void TFOkno::CmPaste() {
    if (!::IsClipboardFormatAvailable(CF_TEXT) && !::IsClipboardFormatAvailable(CF_UNICODETEXT)) return;
    client_.PasteWord(ReadClipboardText());
}

void TFOkno::CePaste(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuPaste);
    ce.Enable(::IsClipboardFormatAvailable(CF_TEXT) || ::IsClipboardFormatAvailable(CF_UNICODETEXT));
}

void TFOkno::CmClipboardLink() {
    if (program_.ClipboardLink()) CmClipboardLinkOff();
    else CmClipboardLinkOn();
}
// Turning on hands the program the clipboard sequence number at that moment and a way to read its
// text; turning off passes neither.
void TFOkno::CmClipboardLinkOn() {
    program_.SetClipboardLink(true, ::GetClipboardSequenceNumber(), [this] { return ReadClipboardText(); });
}
void TFOkno::CmClipboardLinkOff() { program_.SetClipboardLink(false); }
void TFOkno::CeClipboardLinkOn(wl::CommandEnabler& ce) { ce.Enable(!program_.ClipboardLink()); }
void TFOkno::CeClipboardLinkOff(wl::CommandEnabler& ce) { ce.Enable(program_.ClipboardLink()); }

// Stores the frame's outer rectangle as left, top, width and height; the next CreateFrame reads it
// back through VisibleFrameRect.
void TFOkno::CmSavePosition() {
    RECT r;
    ::GetWindowRect(Handle(), &r);
    lex::WindowRect rect;
    rect.Left = r.left;
    rect.Top = r.top;
    rect.Width = r.right - r.left;
    rect.Height = r.bottom - r.top;
    program_.Settings.WriteWindowRect(rect);
}

void TFOkno::CeLocateNext(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuLocateNext);
    ce.Enable(program_.Search.Continuable);
}

// The translator runs only when the selection dialog returns IDOK. The client then goes to the
// translator's last slot when it is non-negative, else stays in the slot it had, and in both cases
// the current word is looked up again.
void TFOkno::CmTranslator() {
    int slot = program_.CurrentSlot();
    {
        DialogOpenScope scope(program_);
        TSelectDialog select(this, program_);
        if (select.Execute() == IDOK) {
            TTrnDialog translator(this, program_);
            translator.Execute();
            if (translator.LastSlot() >= 0) slot = translator.LastSlot();
        }
    }
    client_.GoTo(slot, program_.CurrentWord());
}

// CmLocate passes false and CmLocateNext true; CeLocateNext enables the latter only while the
// search is continuable.
void TFOkno::Locate(bool resume) {
    DialogOpenScope scope(program_);
    TNajdiWindow search(this, program_, client_, resume);
    search.Execute();
}

void TFOkno::CmLocate() { Locate(false); }
void TFOkno::CmLocateNext() { Locate(true); }

void TFOkno::CeSortingSetup(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuSortingSetup);
}

// Slots come two per language pair, 2*pair and 2*pair+1, and the side of the current slot (slot %
// 2) is kept. Example: from slot 3, pair 0 goes to slot 1.
void TFOkno::Language(int pair) { client_.GoTo(2 * pair + program_.CurrentSlot() % 2, program_.CurrentWord()); }

// Pairs 0 and 1 have commands of their own, pairs 2..9 are CM_LANGUAGE_3 .. CM_LANGUAGE_10.
int TFOkno::LanguagePair(UINT command) {
    // Example: CM_LANGUAGE_3 gives 2 and CM_LANGUAGE_10 gives 9.
    return command == CM_ENGLISH ? 0 : command == CM_GERMAN ? 1 : static_cast<int>(command) - (CM_LANGUAGE_3 - 2);
}

void TFOkno::CmLanguage(UINT id) { Language(LanguagePair(id)); }

// Only pairs 0..5 get a text here; higher pairs keep the item's text. The item of the pair already
// shown (current slot / 2) is disabled.
void TFOkno::CeLanguage(wl::CommandEnabler& ce) {
    static const int texts[] = {lex::kTextLanguageEnglish, lex::kTextLanguageGerman,  lex::kTextLanguageRussian,
                                lex::kTextLanguageFrench,  lex::kTextLanguageSpanish, lex::kTextLanguageItalian};
    const int pair = LanguagePair(ce.Id());
    if (pair < 6) SetEnablerText(ce, texts[pair]);
    ce.Enable(program_.CurrentSlot() / 2 != pair);
}

void TFOkno::CeOtherLanguages(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuOtherLanguages);
}

void TFOkno::CmDirection() { client_.GoTo(lex::CounterpartSlot(program_.CurrentSlot()), program_.CurrentWord()); }

void TFOkno::CeDirection(wl::CommandEnabler& ce) { SetEnablerText(ce, lex::kTextMenuDirection); }

// The key or the button can come before any update of the commands has seen
// a selection made just before: the command asks the session as the item does.
void TFOkno::CmTranslateBack() { client_.TranslateBack(); }

void TFOkno::CeTranslateBack(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuTranslateBack);
    ce.Enable(client_.CanTranslateBack());
}

// Needs a selected list line; SelectedListLine is negative when there is none.
void TFOkno::CeCorrectWord(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuCorrectWord);
    ce.Enable(SelectedListLine(client_) >= 0);
}

void TFOkno::CeNewEntry(wl::CommandEnabler& ce) { SetEnablerText(ce, lex::kTextMenuNewEntry); }

void TFOkno::CeDeleteEntry(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuDeleteEntry);
    ce.Enable(SelectedListLine(client_) >= 0);
}

void TFOkno::CeDeleteTranslation(wl::CommandEnabler& ce) {
    SetEnablerText(ce, lex::kTextMenuDeleteTranslation);
    ce.Enable(CanDeleteTranslation());
}

// --- Word dialogs ---------------------------------------------------------------------

bool TFOkno::CanDeleteTranslation() {
    // Deleting needs selected text in the translation box and a caret that is not on the separator
    // line.
    const lex::TranslationSelection field = client_.TranslationSelection();
    return !field.Selected.empty() && field.CaretLine != lex::kSeparatorLine;
}

// IDOK or kNextWordResult looks newWord up; any other result leaves the client as it was.
void TFOkno::WordDialogEnded(INT_PTR result, const std::string& newWord) {
    // The next word's dialog opens on the emptied word box.
    if (result == IDOK || result == lex::kNextWordResult) client_.LookUpWord(newWord);
}

// The loop opens a fresh add dialog while the last one ended with kNextWordResult, and each result
// is looked up before the next dialog captures the view. The first pass runs because result starts
// as kNextWordResult.
void TFOkno::CmNewEntry() {
    INT_PTR result = lex::kNextWordResult;
    {
        DialogOpenScope scope(program_);
        while (result == lex::kNextWordResult) {
            lex::TAddWordDialog dialog(this, WordDialogServicesOf(program_), CaptureView(program_, client_));
            result = dialog.Execute();
            WordDialogEnded(result, dialog.NewWord());
        }
    }
    client_.RestoreFocus();
}

void TFOkno::CmCorrectWord() {
    if (SelectedListLine(client_) < 0) return;
    {
        DialogOpenScope scope(program_);
        lex::TChangeWordDialog dialog(this, WordDialogServicesOf(program_), CaptureView(program_, client_));
        WordDialogEnded(dialog.Execute(), dialog.NewWord());
    }
    client_.RestoreFocus();
}

void TFOkno::CmDeleteEntry() {
    if (SelectedListLine(client_) < 0) return;
    {
        DialogOpenScope scope(program_);
        lex::TDeleteWordDialog dialog(this, WordDialogServicesOf(program_), CaptureView(program_, client_));
        // After a deletion the word box text is looked up again, which refills the list.
        if (dialog.Execute() == IDOK) client_.EvWordEditChange();
    }
    client_.RestoreFocus();
}

void TFOkno::CmDeleteTranslation() {
    if (!CanDeleteTranslation()) return;
    {
        DialogOpenScope scope(program_);
        lex::TDeleteTranslationDialog dialog(this, WordDialogServicesOf(program_), CaptureView(program_, client_));
        if (dialog.Execute() == IDOK) client_.EvWordEditChange();
    }
    client_.RestoreFocus();
}

// --- Keyboard coupling ----------------------------------------------------------------

void TFOkno::CmKeyboardConfig() {
    // The brace list fills the services in declaration order; titles, folder, UI language and the
    // message function are then set by name.
    lex::KeyboardDialogServices s{program_.Settings, program_.Texts, program_.Coupling, *program_.Files, {}, {}, 1, {}};
    s.Titles = program_.Config.DictionaryTitles;
    s.ProgramFolder = program_.Config.ProgramFolder;
    s.UiLanguage = program_.Config.UiLanguage;
    // Messages from the keyboard dialog are converted with the window's default code page and have
    // no owner when parent is null.
    s.Show = [](wl::Window* parent, const std::string& text, const std::string& caption) {
        ::MessageBoxW(parent ? parent->Handle() : nullptr, wl::ToWide(text, wl::Window::DefaultCodePage()).c_str(),
                      wl::ToWide(caption, wl::Window::DefaultCodePage()).c_str(), MB_OK);
    };
    {
        DialogOpenScope scope(program_);
        lex::TTastrixAll dialog(this, s, program_.CurrentSlot(), program_.Config.KeyboardCouplingSetting);
        // Only OK applies the coupling setting.
        if (dialog.Execute() == IDOK) program_.ApplyKeyboardCouplingSetting();
    }
    client_.RestoreFocus();
}

// Tells the coupling whether this program is the active one, then lets the default handling run.
LRESULT TFOkno::EvActivateApp(WPARAM active, LPARAM) {
    program_.Coupling.SetDictionaryActive(active != 0);
    return DefaultProcessing();
}

// The help file name is a UI text joined to the program folder, so each UI language can name its
// own file.
void TFOkno::CmHelp() {
    std::string file = program_.Config.ProgramFolder + program_.Texts.LoadText(lex::kTextHelpFile);
    ::WinHelpA(Handle(), file.c_str(), HELP_CONTENTS, 0);
}

void TFOkno::CeHelp(wl::CommandEnabler& ce) { SetEnablerText(ce, lex::kTextMenuHelp); }

}  // namespace lexora
