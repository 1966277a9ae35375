/*
 * Runs the dictionary lookup dialog: a word box with a row list and a companion scroll bar, a
 * pronunciation line, a translation box and two labels, all created as children by Layout. Every
 * user action (typing, selecting a row, scrolling, pasting, translating back, switching slot) is
 * passed to a lex::LookupSession, created lazily by Session(). The session returns a LookupView,
 * and Show applies it to the controls. Two focus flags remember whether the word box or the
 * translation box last had focus, so RestoreFocus can put it back after the children are rebuilt.
 * Accelerator commands are forwarded to host_ when one is set.
 */
#include "client.h"

#include <algorithm>

#include "core/engine/collation.h"
#include "lexora_ids.h"
#include "messages.h"
#include "winlib/text.h"

namespace lexora {

namespace {

// Height of each label, and the vertical gap Layout leaves for it; Layout calls it E. With a
// 440-pixel-high client area, half = (440 - 2*20) / 2 = 200.
constexpr int kLabelHeight = 20;

}  // namespace

// WM_COMMAND also goes to EvCommandMessage, which forwards accelerator commands to the host and
// sends the rest to default processing.
WL_BEGIN_MESSAGE_TABLE(TDrawWindow, wl::Dialog)
    WL_CONTROL(IDC_WORD_BOX, EvWordBox)
    WL_CONTROL(IDC_TRANSLATION_BOX, EvTranslationBox)
    WL_COMMAND(IDCANCEL, CmNothing)
    WL_MESSAGE(WM_VSCROLL, EvVScroll)
    WL_MESSAGE(WM_SIZE, EvSize)
    WL_MESSAGE(WM_CLOSE, EvClose)
    WL_MESSAGE(WM_COMMAND, EvCommandMessage)
WL_END_MESSAGE_TABLE()

TDrawWindow::TDrawWindow(wl::Window* parent, Program& program)
    : wl::Dialog(parent, IDD_CLIENT, program.Instance),
      program_(program),
      copyEdit_(this, IDC_COPY_EDIT) {}

// Deletes the children that the last Layout created; the scroll bar goes with the word box.
TDrawWindow::~TDrawWindow() { DestroyChildren(); }

void TDrawWindow::SetupWindow() {
    wl::Dialog::SetupWindow();
    copyEdit_.LimitText(300);
    // No children exist yet, so the next full Layout builds them without destroying anything
    // first.
    noneYet_ = true;
    // The icon is set on the parent window, which is the frame the user sees around this dialog.
    if (HWND frame = ::GetParent(Handle())) {
        HICON icon = ::LoadIconW(program_.Instance, MAKEINTRESOURCEW(IDI_LEXORA));
        ::SendMessageW(frame, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        ::SendMessageW(frame, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // Focus memory starts on the word box, so the first RestoreFocus focuses it.
    wordBoxFocused_ = true;
    translationFocused_ = false;
    // Other programs ask for lookups through DDE from now on.
    program_.Dde.Register();
}

lex::LookupSession& TDrawWindow::Session() {
    // Built on first use with the engine, the dictionary settings and a callback through which the
    // session can ask whether a qualifying key press is waiting.
    if (!session_) {
        session_ = std::make_unique<lex::LookupSession>(*program_.Engine, program_.Config.Dictionary,
                                                        [this] { return QualifyingKeyWaiting(); });
    }
    return *session_;
}

// Index 0 is the original side of the current slot and index 1 the translation side; ShowSlot uses
// index 2 for the pronunciation.
UINT TDrawWindow::OriginalCodePage() const { return program_.SlotCodePage(program_.CurrentSlot(), 0); }
UINT TDrawWindow::TranslationCodePage() const { return program_.SlotCodePage(program_.CurrentSlot(), 1); }

void TDrawWindow::ShowMessage(int captionId, int textId) {
    ShowOk(program_, this, captionId, textId);
}

// --- Layout ------------------------------------------------------------------

LRESULT TDrawWindow::EvSize(WPARAM wp, LPARAM) {
    // A minimized window reports a zero-sized client area, so the layout and existing children are
    // kept until the window is restored.
    if (wp != SIZE_MINIMIZED) Layout();
    return 0;
}

LRESULT TDrawWindow::EvClose(WPARAM, LPARAM) { return 0; }  // the client does not close by itself

void TDrawWindow::DestroyChildren() {
    // The word box takes its scroll bar with it.
    auto drop = [](auto*& child) {
        if (child) {
            child->Destroy();
            delete child;
            child = nullptr;
        }
    };
    drop(label1_);
    drop(label2_);
    drop(wordBox_);
    // scroll_ only borrows the bar that AdoptCompanion gave the word box; clearing it keeps
    // EvVScroll and Show from reaching a deleted control.
    scroll_ = nullptr;
    drop(pronunciation_);
    drop(translation_);
}

void TDrawWindow::Layout() {
    // The first call creates nothing. Until a later call builds the children, wordBox_ stays null
    // and GoTo only updates the session.
    if (firstLayout_) {
        firstLayout_ = false;
        return;
    }
    RECT rc;
    ::GetClientRect(Handle(), &rc);
    const int L = rc.left, T = rc.top;
    // Sides under 100 pixels count as 100, so sizes stay positive: a 60-pixel-high client area
    // gives half = (100 - 40) / 2 = 30 and a word box 5 pixels high.
    const int W = std::max<int>(rc.right - rc.left, 100);
    const int H = std::max<int>(rc.bottom - rc.top, 100);
    const int E = kLabelHeight;
    // Example for a 400 x 440 client area: word box at y 22, 375 wide and 175 high; pronunciation
    // at y 202; second label at y 237; translation box at y 257 and 200 high.
    const int half = (H - 2 * E) / 2;

    if (noneYet_) {
        noneYet_ = false;
    } else {
        // Each size change rebuilds every child from scratch rather than moving the existing ones.
        DestroyChildren();
    }
    const DWORD child = WS_CHILD | WS_VISIBLE;
    label1_ = new wl::Static(this, -1, L + 5, T + 2, 300, E, child | SS_LEFT);
    label2_ = new wl::Static(this, -1, L + 5, T + E + half + 2 + 15, 300, E, child | SS_LEFT);
    wordBox_ = new WordBox(this, IDC_WORD_BOX, program_.Config.Dictionary, program_.Look(), L + 5, T + E + 2,
                           W - 30, half - 25,
                           child | WS_TABSTOP | CBS_SIMPLE | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
                               CBS_NOINTEGRALHEIGHT | CBS_AUTOHSCROLL);
    // The scroll bar lives and dies with the word box.
    auto scroll = std::make_unique<wl::ScrollBar>(this, IDC_SCROLL, L + W - 25, T + E + 2, 20, half - 25,
                                                  child | SBS_VERT);
    scroll_ = scroll.get();
    // The word box takes ownership of the bar; scroll_ keeps a plain pointer for EvVScroll and
    // Show.
    wordBox_->AdoptCompanion(std::move(scroll));
    // Tells the session that a fresh scroll bar exists, since the new control holds none of the
    // old range or position.
    Session().NewScrollBar();
    pronunciation_ = new wl::Static(this, IDC_PRONUNCIATION, L + 6, T + E + half + 2 - 20, W - 12, 30,
                                    child | SS_LEFT | SS_NOPREFIX);
    translation_ = new TranslationBox(this, IDC_TRANSLATION_BOX, L + 6, T + 2 * E + half + 2 + 15, W - 12, half,
                                      child | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                          ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN);
    // scroll_ is realized here too, although the word box owns it.
    for (wl::Window* w : std::initializer_list<wl::Window*>{label1_, label2_, wordBox_, scroll_, pronunciation_,
                                                             translation_}) {
        static_cast<wl::Control*>(w)->Realize();
    }
    wordBox_->Send(CB_LIMITTEXT, kWordBoxTextLimit, 0);
    // Runs GoTo again for the session's current slot and word, so the new, empty controls are
    // refilled.
    RefreshView();
}

// --- Refresh and lookup --------------------------------------------------------

void TDrawWindow::GoTo(int slot, const std::string& word) {
    const lex::LookupView view = Session().GoTo(slot, word);
    // The session moves to the slot even when no children exist yet.
    if (wordBox_) ShowSlot(view);  // else the first layout shows it
}

// Code pages are set before any text, so the word, rows, translation and labels are converted with
// the new slot's pages.
void TDrawWindow::ShowSlot(const lex::LookupView& view) {
    const int current = Session().Slot();
    program_.Keyboards->SelectSlotKeyboard(current, lex::kOriginalField, false);
    // Every text below is drawn in the code page of its side of the new slot.
    wordBox_->SetCodePage(OriginalCodePage());
    translation_->SetCodePage(TranslationCodePage());
    pronunciation_->SetCodePage(program_.SlotCodePage(current, 2));
    label1_->SetCodePage(program_.UiCodePage());
    label2_->SetCodePage(program_.UiCodePage());

    ClearRows();
    ClearTranslation();
    // The caption changes only when a host is attached.
    if (host_) host_->SetCaption("Lexora - " + program_.Config.DictionaryTitles[current]);
    label1_->SetText(program_.Config.OriginalNames[current]);
    label2_->SetText(program_.Config.TranslationNames[current]);
    Show(view);
    // For a right-to-left slot, the edit selection moves one place left: start 3, end 5 becomes 2,
    // 4. A selection that starts at 0 is kept.
    if (view.RightToLeft) {
        DWORD selection = static_cast<DWORD>(wordBox_->Send(CB_GETEDITSEL, 0, 0));
        const int start = LOWORD(selection), end = HIWORD(selection);
        if (start > 0) wordBox_->Send(CB_SETEDITSEL, 0, MAKELPARAM(start - 1, end - 1));
    }
    RestoreFocus();
    // Fonts are indexed [side][slot]: 1 translation, 0 word box, 2 pronunciation. They are set
    // without redrawing, and the InvalidateRect below repaints the whole dialog.
    translation_->Send(WM_SETFONT, reinterpret_cast<WPARAM>(program_.Fonts[1][current]), FALSE);
    wordBox_->Send(WM_SETFONT, reinterpret_cast<WPARAM>(program_.Fonts[0][current]), FALSE);
    pronunciation_->Send(WM_SETFONT, reinterpret_cast<WPARAM>(program_.Fonts[2][current]), FALSE);
    // Runs after the word box font is set, so the item height is taken with the new font.
    wordBox_->UpdateItemHeight();
    ::InvalidateRect(Handle(), nullptr, TRUE);
    if (view.FocusWordBox) ::SetFocus(wordBox_->Handle());
}

// With no translation box, the result keeps its default fields.
lex::TranslationSelection TDrawWindow::TranslationSelection() const {
    lex::TranslationSelection field;
    if (!translation_) return field;
    field.Selected = translation_->GetSelectedText();
    // With -1, EM_LINEFROMCHAR gives the line holding the caret or the start of the selection.
    // That line is cut to kCaretLineLength bytes.
    const int line = static_cast<int>(translation_->Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
    field.CaretLine = translation_->GetLine(line);
    if (field.CaretLine.size() > kCaretLineLength) field.CaretLine.resize(kCaretLineLength);
    return field;
}

bool TDrawWindow::CanTranslateBack() { return Session().CanTranslateBack(TranslationSelection()); }

void TDrawWindow::TranslateBack() {
    if (!wordBox_) return;
    // An empty result leaves the display as it is.
    const std::optional<lex::LookupView> view = Session().TranslateBack(TranslationSelection());
    if (view) ShowSlot(*view);
}

void TDrawWindow::RefreshView() {
    lex::LookupSession& session = Session();
    GoTo(session.Slot(), session.Word());
}

void TDrawWindow::ClearRows() {
    if (!wordBox_) return;
    // The list never holds more than the visible rows.
    for (int i = 0; i < kVisibleRows && wordBox_->GetCount() > 0; ++i) wordBox_->DeleteString(0);
}

void TDrawWindow::ClearTranslation() {
    if (translation_) translation_->SetText("");
}

// The code page is set before the text, so the word is converted with the original side's page of
// the current slot.
void TDrawWindow::ShowWord(const std::string& word) {
    wordBox_->SetCodePage(OriginalCodePage());
    wordBox_->SetText(word);
}

void TDrawWindow::Show(const lex::LookupView& view) {
    if (view.Word) ShowWord(*view.Word);
    const std::vector<lex::ResultRow>& rows = Session().Rows();
    switch (view.List) {
    case lex::ListChange::None:
        break;
    // The list is emptied and then refilled with every row the session now holds, in order.
    case lex::ListChange::Refilled:
        ClearRows();
        for (const lex::ResultRow& row : rows) wordBox_->AddString(row.Word);
        break;
    // With 10 rows in the session and 10 shown, row 9 is deleted and the new first row is inserted
    // at 0.
    case lex::ListChange::EntryAtTop:
        // A full list gives up its last line.
        if (wordBox_->GetCount() >= static_cast<int>(rows.size())) wordBox_->DeleteString(wordBox_->GetCount() - 1);
        wordBox_->InsertString(rows.front().Word, 0);
        break;
    // The top row is dropped. With 10 rows in the session, 9 remain, and the new last row is
    // inserted at index 9, the end of the list.
    case lex::ListChange::EntryAtBottom:
        wordBox_->DeleteString(0);
        wordBox_->InsertString(rows.back().Word, static_cast<int>(rows.size()) - 1);
        break;
    }
    if (view.SelectLine >= 0) wordBox_->SetSelIndex(view.SelectLine);
    if (view.ClearTranslation) ClearTranslation();
    // New lines are appended after the existing text. The selection is moved to the end, then
    // replaced with the lines, each ending in CR LF and widened with the translation side's code
    // page.
    if (!view.Translation.Lines.empty()) {
        std::string text;
        for (const std::string& line : view.Translation.Lines) text += line + "\r\n";
        const int length = static_cast<int>(translation_->Send(WM_GETTEXTLENGTH));
        translation_->Send(EM_SETSEL, length, length);
        const std::wstring wide = wl::ToWide(text, TranslationCodePage());
        translation_->Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    // Scrolling up by the whole line count always reaches the first line.
    if (view.Translation.ScrollToTop) {
        const int lines = static_cast<int>(translation_->Send(EM_GETLINECOUNT));
        translation_->Send(EM_LINESCROLL, 0, -lines);
    }
    if (view.Pronunciation) pronunciation_->SetText(*view.Pronunciation);
    if (view.ScrollBarChanged) {
        const lex::ScrollBarState& bar = Session().ScrollBar();
        scroll_->SetRange(bar.Min, bar.Max);
        scroll_->SetPosition(bar.Position);
    }
    // One message box per failure: FilesInaccessible gets its own text, and every other failure is
    // reported as corrupted data files.
    for (lex::LookupFailure failure : view.Failures) {
        ShowMessage(lex::kTextVocabularyErrorCaption, failure == lex::LookupFailure::FilesInaccessible
                                                          ? lex::kTextDataFilesInaccessible
                                                          : lex::kTextDataFilesCorrupted);
    }
}

void TDrawWindow::LookUpText(const std::string& word) {
    if (!wordBox_) return;
    // The edit selection is read before the lookup because Show may rewrite the word text, and it
    // is put back afterwards.
    DWORD selection = static_cast<DWORD>(wordBox_->Send(CB_GETEDITSEL, 0, 0));
    int start = LOWORD(selection), end = HIWORD(selection);
    const lex::LookupView view = Session().LookUp(word);
    Show(view);
    // A failure before the lookup leaves the word box as it was.
    if (!view.LookedUp) return;
    wordBox_->Send(CB_SETEDITSEL, 0, MAKELPARAM(start, end));
    if (view.RightToLeft && start > 0) {
        wordBox_->Send(CB_SETEDITSEL, 0, MAKELPARAM(start - 1, end - 1));
    }
}

void TDrawWindow::EvWordEditChange() {
    if (wordBox_) LookUpText(wordBox_->GetText());
}

void TDrawWindow::LookUpWord(const std::string& word) {
    if (!wordBox_) return;
    ShowWord(word);
    LookUpText(word);
}

// The box and rows are cleared before the trimmed word is shown. The lookup uses
// LookUpKeepingScrollBar rather than LookUp.
void TDrawWindow::PasteWord(const std::string& text) {
    wordBox_->SetText("");
    ClearRows();
    std::string word = text;
    lex::TrimWord(word);
    ShowWord(word);
    Show(Session().LookUpKeepingScrollBar(word));
}

// --- Selecting a line ----------------------------------------------------------

void TDrawWindow::EvWordBox(UINT code) {
    switch (code) {
    case CBN_EDITCHANGE:
        EvWordEditChange();
        break;
    case CBN_SELCHANGE:
        EvWordSelChange();
        break;
    case CBN_SETFOCUS:
        // skipNextFocus_ is set by FocusWordBoxOnActivation, which sets the flags itself. The
        // focus notification that its own SetFocus causes is therefore ignored once.
        if (skipNextFocus_) {
            skipNextFocus_ = false;
        } else {
            wordBoxFocused_ = true;
            translationFocused_ = false;
        }
        break;
    case CBN_KILLFOCUS:
        wordBoxFocused_ = false;
        break;
    }
}

void TDrawWindow::EvTranslationBox(UINT code) {
    switch (code) {
    case EN_SETFOCUS:
        if (skipNextFocus_) {
            skipNextFocus_ = false;
        } else {
            translationFocused_ = true;
            wordBoxFocused_ = false;
        }
        break;
    case EN_KILLFOCUS:
        translationFocused_ = false;
        break;
    }
}

// --- Focus memory ----------------------------------------------------------------

void TDrawWindow::FocusWordBoxOnActivation() {
    // Focus is set only when the children exist; the flags are updated either way, so a later
    // RestoreFocus picks the word box.
    if (Laid() && wordBox_) {
        skipNextFocus_ = true;
        ::SetFocus(wordBox_->Handle());
    }
    wordBoxFocused_ = true;
    translationFocused_ = false;
}

void TDrawWindow::NoteFocus(HWND focus) {
    // The parent test also catches the edit control inside the word box.
    if (wordBox_ && (focus == wordBox_->Handle() || ::GetParent(focus) == wordBox_->Handle())) {
        wordBoxFocused_ = true;
        translationFocused_ = false;
    } else if (translation_ && focus == translation_->Handle()) {
        translationFocused_ = true;
        wordBoxFocused_ = false;
    }
}

void TDrawWindow::RestoreFocus() {
    // With neither flag set, focus stays where it is.
    if (wordBoxFocused_ && wordBox_) {
        ::SetFocus(wordBox_->Handle());
    } else if (translationFocused_ && translation_) {
        ::SetFocus(translation_->Handle());
    }
}

TDrawWindow::FocusedBox TDrawWindow::FocusNow() const {
    HWND focus = ::GetFocus();
    if (!focus) return FocusedBox::None;
    // The parent test matches the edit control inside the word box.
    if (wordBox_ && (focus == wordBox_->Handle() || ::GetParent(focus) == wordBox_->Handle())) return FocusedBox::Word;
    if (translation_ && focus == translation_->Handle()) return FocusedBox::Translation;
    return FocusedBox::None;
}

void TDrawWindow::FocusBox(FocusedBox box) {
    // Focusing the word box again would select its whole text.
    if (box == FocusedBox::None || box == FocusNow()) return;
    if (box == FocusedBox::Word && wordBox_) ::SetFocus(wordBox_->Handle());
    if (box == FocusedBox::Translation && translation_) ::SetFocus(translation_->Handle());
}

void TDrawWindow::EvWordSelChange() {
    // CB_GETCURSEL gives -1 when no row is selected, and that value is passed to the session
    // unchanged.
    Show(Session().Select(static_cast<int>(wordBox_->Send(CB_GETCURSEL))));
}

// --- Scrolling -------------------------------------------------------------------

LRESULT TDrawWindow::EvVScroll(WPARAM wp, LPARAM lp) {
    // lp is the handle of the scroll bar that sent the message; anything other than this dialog's
    // bar is ignored.
    if (!scroll_ || reinterpret_cast<HWND>(lp) != scroll_->Handle()) return 0;
    lex::ScrollMove move = lex::ScrollMove::Other;
    switch (LOWORD(wp)) {
    case SB_LINEUP: move = lex::ScrollMove::LineUp; break;
    case SB_LINEDOWN: move = lex::ScrollMove::LineDown; break;
    case SB_PAGEUP: move = lex::ScrollMove::PageUp; break;
    case SB_PAGEDOWN: move = lex::ScrollMove::PageDown; break;
    case SB_THUMBPOSITION: move = lex::ScrollMove::ThumbPosition; break;
    case SB_THUMBTRACK: move = lex::ScrollMove::ThumbTrack; break;
    case SB_TOP: move = lex::ScrollMove::Top; break;
    case SB_BOTTOM: move = lex::ScrollMove::Bottom; break;
    case SB_ENDSCROLL: move = lex::ScrollMove::End; break;
    }
    // The track position is read for every move; the session receives it together with the move.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    ::GetScrollInfo(scroll_->Handle(), SB_CTL, &info);
    Show(Session().Scroll(move, info.nTrackPos));
    return 0;
}

// --- Accelerator forwarding ---------------------------------------------------------

LRESULT TDrawWindow::EvCommandMessage(WPARAM wp, LPARAM lp) {
    const UINT id = LOWORD(wp);
    // lp of 0 with high word 1 marks a command sent by an accelerator. Without a host, every
    // command goes to default processing.
    if (lp == 0 && HIWORD(wp) == 1 && host_) {
        switch (id) {
        case CM_CORRECT_WORD: case CM_TRANSLATE_BACK: case CM_IRREGULAR_VERBS: case CM_HISTORY:
        case CM_COPY: case CM_PASTE: case CM_DIRECTION: case CM_NEW_ENTRY: case CM_HELP:
        case CM_CLIPBOARD_LINK:
            host_->RunCommand(id);
            return 0;
        }
    }
    return DefaultProcessing();
}

// --- Key presses during a display ----------------------------------------------------

bool TDrawWindow::QualifyingKeyWaiting() {
    MSG msg;
    // Looks at the next WM_KEYDOWN in the queue without removing it, so the key is still handled
    // normally. Bit 24 of lParam is the extended-key flag.
    if (!::PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) return false;
    const bool extended = (static_cast<DWORD>(msg.lParam) & (1u << 24)) != 0;
    return lex::IsQualifyingKey(static_cast<unsigned>(msg.wParam), extended);
}

}  // namespace lexora
