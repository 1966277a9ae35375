// The word maintenance dialogs.
#include "core/dialogs/word_dialogs.h"

#include "core/engine/slots.h"
#include "core/lookup/lookup_session.h"
#include "core/lookup/word_edits.h"
#include "core/texts/text_ids.h"
#include "core/ui/ui_texts.h"

namespace lex {

namespace {

// Id of the one timer TAddWordDialog sets in SetupWindow and kills in its destructor. On each
// tick, EvTimer matches the keyboard to the focused field.
constexpr UINT_PTR kFocusTimer = 0;
// Period handed to SetTimer for the focus poll.
constexpr UINT kFocusPeriod = 100;

// Returns the text unchanged when it is no longer than limit. Otherwise it keeps the first limit
// characters, so Cut("abcdef", 4) gives "abcd".
std::string Cut(std::string text, size_t limit) {
    if (text.size() > limit) text.resize(limit);
    return text;
}

// The pronunciation line without its brackets ("[haus]" gives "haus").
std::string WithoutBrackets(const std::string& line) {
    // The line is cut before the brackets are stripped. Anything shorter than three characters
    // gives an empty text, so "[]" or "" gives "". For "[a]" the size is 3, and substr(1, 1) gives
    // "a".
    const std::string text = Cut(line, kMaxTextLength);
    return text.size() >= 3 ? text.substr(1, text.size() - 2) : std::string();
}

// Only an exact match counts; a line that merely contains the separator text is kept as a
// translation.
bool IsSeparatorLine(const std::string& line) { return line == kSeparatorLine; }

}  // namespace

// The array order must follow EntryField, because the field value is used as the index. The
// returned function holds copies of the pointers, not the controls, so the edits must stay alive
// while it is called.
FieldFits EditFieldsFit(const EntryEdits& edits) {
    return [edits](EntryField field) { return edits[static_cast<size_t>(field)]->TextFits(); };
}

// --- Shared parts ------------------------------------------------------------------

WL_BEGIN_MESSAGE_TABLE(WordDialogBase, wl::Dialog)
WL_END_MESSAGE_TABLE()

WordDialogBase::WordDialogBase(wl::Window* parent, int templateId, WordDialogServices services,
                               WordDialogView view)
    : wl::Dialog(parent, templateId), services_(std::move(services)), view_(std::move(view)),
      counterpart_(CounterpartSlot(IsValidSlot(view_.Slot) ? view_.Slot : 0)) {
    // The member initialiser already computed counterpart_ from slot 0 when the slot was invalid.
    // Resetting view_.Slot here keeps the slot and its counterpart a matching pair.
    if (!IsValidSlot(view_.Slot)) view_.Slot = 0;
}

// Both services are optional: an empty function skips its step. The code page is set before the
// font.
void WordDialogBase::SetupField(wl::Window& field, int slot, int kind) {
    if (services_.CodePage) {
        const UINT cp = services_.CodePage(slot, kind);
        if (cp) field.SetCodePage(cp);
    }
    if (services_.Font) {
        HFONT font = services_.Font(slot, kind);
        if (font) field.Send(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
}

// An empty SlotName service leaves the label empty.
void WordDialogBase::SetLabel(int id, int slot, int kind) {
    SetItemText(id, services_.SlotName ? services_.SlotName(slot, kind) : std::string());
}

void WordDialogBase::SetupDeleteFields(int captionId, wl::Edit& word, wl::Edit& translations, wl::Edit& reverseWords,
                                       wl::Edit& reverseTranslation) {
    // The dialog's code page is set before any text is loaded, so the caption and buttons are
    // shown in it.
    SetCodePage(services_.Texts.CodePage());
    SetText(services_.Texts.LoadText(captionId));
    SetItemTexts(UiTextLookup(services_.Texts),
                 {{IDOK, kTextOk}, {IDCANCEL, kTextCancel}, {IDC_WD_CLEAN_UP, kTextCleanUp}});
    // The word and translation fields belong to the entry's slot and the reverse fields to the
    // counterpart. Kind 0 is the original text and kind 1 the translation, for fonts, code pages
    // and labels alike.
    const int slot = view_.Slot, other = counterpart_;
    SetupField(word, slot, 0);
    SetupField(translations, slot, 1);
    SetupField(reverseWords, other, 0);
    SetupField(reverseTranslation, other, 1);
    SetLabel(IDC_WD_WORD_LABEL, slot, 0);
    SetLabel(IDC_WD_TRANSLATIONS_LABEL, slot, 1);
    SetLabel(IDC_WD_REVERSE_WORDS_LABEL, other, 0);
    SetLabel(IDC_WD_REVERSE_TRANSLATION_LABEL, other, 1);
}

// Each line is read by index up to the control's line count and cut separately. A long line
// therefore loses only its own tail.
std::vector<std::string> WordDialogBase::Lines(const wl::Edit& field) {
    std::vector<std::string> lines;
    const int count = field.GetLineCount();
    for (int i = 0; i < count; ++i) lines.push_back(Cut(field.GetLine(i), kMaxTextLength));
    return lines;
}

std::string WordDialogBase::FieldText(const wl::Edit& field, size_t limit) { return Cut(field.GetText(), limit); }

// Every line gets its own CRLF, the last one included, so {"a", "b"} inserts "a\r\nb\r\n".
void WordDialogBase::AppendLines(wl::Edit& field, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    // Putting the caret at the text length makes the insert append after any existing text instead
    // of replacing a selection.
    const int end = static_cast<int>(field.Send(WM_GETTEXTLENGTH));
    field.SetSelection(end, end);
    field.Insert(text);
    // A negative scroll by the line count takes the view back to the top. The caret then goes to
    // the start, so the field shows its first line.
    field.Send(EM_LINESCROLL, 0, -static_cast<LPARAM>(field.GetLineCount()));
    field.SetSelection(0, 0);
}

// A result of 1 is the only success. The message is chosen in order: kCommandNoAccess gives the
// entry-locked text, then an engine failure of WriteRefused gives the write-failed text. Anything
// else is reported as corrupted data files.
bool WordDialogBase::CommandDone(int result) {
    if (result == 1) return true;
    // A full disk is no damaged dictionary: a write the system refused says so.
    int text = kTextDataFilesCorrupted;
    if (result == kCommandNoAccess)
        text = kTextEntryLocked;
    else if (FailureOf(services_.Engine) == EngineFailure::WriteRefused)
        text = kTextWriteFailed;
    // Without a ShowMessage service the failure is silent, but false is still returned, so the
    // caller leaves the dialog open.
    if (services_.ShowMessage) services_.ShowMessage(this, kTextVocabularyErrorCaption, text);
    return false;
}

// The slot, entry offset and word come from the view captured when the dialog was made, not from
// the main view's current state.
bool WordDialogBase::ReadEntryTranslations(std::vector<std::string>& out) {
    return ReadShownEntry(services_.Engine, view_.Slot, view_.EntryOffset, view_.Word, out);
}

// --- Add word ------------------------------------------------------------------------

WL_BEGIN_MESSAGE_TABLE(TAddWordDialog, WordDialogBase)
    WL_COMMAND(IDC_WE_TAKE_OVER, CmTakeOver)
    WL_COMMAND(IDC_WE_CLEAN_UP, CmClear)
    WL_COMMAND(IDOK, CmOk)
    WL_COMMAND(IDC_WE_NEXT_WORD, CmOkNext)
    WL_NOTIFY(IDC_WE_WORD, EN_CHANGE, EvWordChange)
    WL_NOTIFY(IDC_WE_REVERSE_TRANSLATION, EN_CHANGE, EvReverseTranslationChange)
    WL_MESSAGE(WM_TIMER, EvTimer)
WL_END_MESSAGE_TABLE()

TAddWordDialog::TAddWordDialog(wl::Window* parent, WordDialogServices services, WordDialogView view)
    : WordDialogBase(parent, IDD_WORD_ENTRY, std::move(services), std::move(view)),
      word_(this, IDC_WE_WORD),
      pronunciation_(this, IDC_WE_PRONUNCIATION),
      translations_(this, IDC_WE_TRANSLATIONS),
      reverseWords_(this, IDC_WE_REVERSE_WORDS),
      reversePronunciations_(this, IDC_WE_REVERSE_PRONUNCIATIONS),
      reverseTranslation_(this, IDC_WE_REVERSE_TRANSLATION) {}

TAddWordDialog::~TAddWordDialog() {
    // The timer exists only if SetupWindow ran on a real window, so no kill is attempted when
    // there is no handle.
    if (Handle()) KillTimer(kFocusTimer);
}

void TAddWordDialog::SetupWindow() {
    WordDialogBase::SetupWindow();
    // The code page is set first so that the labels and caption loaded below use it.
    SetCodePage(services_.Texts.CodePage());
    const int slot = view_.Slot, other = counterpart_;
    SetLabel(IDC_WE_WORD_LABEL, slot, 0);
    SetLabel(IDC_WE_TRANSLATIONS_LABEL, slot, 1);
    SetLabel(IDC_WE_REVERSE_WORDS_LABEL, other, 0);
    SetLabel(IDC_WE_REVERSE_TRANSLATION_LABEL, other, 1);
    SetItemTexts(UiTextLookup(services_.Texts), {{IDC_WE_PRONUNCIATION_LABEL, kTextPronunciation},
                                                 {IDC_WE_REVERSE_PRONUNCIATIONS_LABEL, kTextPronunciation}});
    SetupField(word_, slot, 0);
    // Kind 2 selects the pronunciation font and code page for the pronunciation fields.
    SetupField(pronunciation_, slot, 2);
    SetupField(translations_, slot, 1);
    SetupField(reverseWords_, other, 0);
    SetupField(reversePronunciations_, other, 2);
    SetupField(reverseTranslation_, other, 1);
    // Only the three single-line edits get a typing limit. The multi-line fields are cut line by
    // line in Lines instead.
    for (wl::Edit* line : {&word_, &pronunciation_, &reverseTranslation_})
        line->LimitText(static_cast<int>(kMaxTextLength));
    word_.SetText(Cut(view_.Word, kMaxTextLength));
    // The view holds the pronunciation with its brackets; the field shows it without them.
    pronunciation_.SetText(WithoutBrackets(view_.Pronunciation));
    SetText(services_.Texts.LoadText(kTextNewEntryCaption));
    SetItemTexts(UiTextLookup(services_.Texts), {{IDOK, kTextOk},
                                                 {IDCANCEL, kTextCancel},
                                                 {IDC_WE_CLEAN_UP, kTextCleanUp},
                                                 {IDC_WE_NEXT_WORD, kTextNextWord}});
    // The focus poll starts last, after every field is set up.
    SetTimer(kFocusTimer, kFocusPeriod);
}

LRESULT TAddWordDialog::EvTimer(WPARAM, LPARAM) {
    const HWND focus = ::GetFocus();
    // The field value and the pronunciation flag go to SelectSlotKeyboard. Both pronunciation
    // edits pass kOriginalField and set the flag to tell them apart.
    struct Field { wl::Edit* edit; bool counterpart; int field; bool pronunciation; };
    const Field fields[] = {
        {&word_, false, kOriginalField, false},          {&translations_, false, kTranslationField, false},
        {&reverseTranslation_, true, kTranslationField, false}, {&reverseWords_, true, kOriginalField, false},
        {&pronunciation_, false, kOriginalField, true},   {&reversePronunciations_, true, kOriginalField, true},
    };
    // The first matching edit wins. When focus is on none of them, such as a button, the keyboard
    // stays as the last tick left it.
    for (const Field& f : fields) {
        if (focus && focus == f.edit->Handle()) {
            services_.Coupling.SelectSlotKeyboard(f.counterpart ? counterpart_ : view_.Slot, f.field, f.pronunciation);
            break;
        }
    }
    return 0;
}

void TAddWordDialog::ReverseCaret(wl::Edit& field) {
    // Only an engine with ReversedEntry set moves the caret. Otherwise typing leaves the selection
    // where the control put it.
    if (!services_.Engine.ReversedEntry) return;
    int start = 0, end = 0;
    field.GetSelection(start, end);
    // Both ends move back by one, so a caret at 5 after a keystroke ends at 4.
    field.SetSelection(start - 1, end - 1);
}

void TAddWordDialog::EvWordChange() { ReverseCaret(word_); }
void TAddWordDialog::EvReverseTranslationChange() { ReverseCaret(reverseTranslation_); }

// The take-over fills the counterpart from this entry: word "house" with translations "Haus" and
// "Heim" gives reverse translation "house" and reverse words "Haus" and "Heim". The reverse
// pronunciations are left as they are.
void TAddWordDialog::CmTakeOver() {
    const std::string word = FieldText(word_);
    reverseTranslation_.Clear();
    // The reverse words are cleared first because AppendLines adds to what is already there; a
    // second take-over would otherwise repeat the lines.
    reverseWords_.Clear();
    reverseTranslation_.SetText(word);
    AppendLines(reverseWords_, Lines(translations_));
}

void TAddWordDialog::CmClear() {
    reverseTranslation_.Clear();
    reverseWords_.Clear();
    reversePronunciations_.Clear();
}

// Single-line fields are cut to kMaxTextLength as a whole, and multi-line fields line by line.
WordEntry TAddWordDialog::Entry() const {
    WordEntry e;
    e.Word = FieldText(word_);
    e.Pronunciation = FieldText(pronunciation_);
    e.Translations = Lines(translations_);
    e.ReverseWords = Lines(reverseWords_);
    e.ReversePronunciations = Lines(reversePronunciations_);
    e.ReverseTranslation = FieldText(reverseTranslation_);
    return e;
}

bool TAddWordDialog::Accepted(const WordEntry& entry) {
    // AddRefusal returns a text id, or 0 when the entry may be written. The edit list must stay in
    // EntryField order, matching EditFieldsFit's indexing.
    const int refusal = AddRefusal(entry, services_.Engine.Settings.GrammarSeparator,
                                   EditFieldsFit({&word_, &pronunciation_, &translations_, &reverseWords_,
                                                  &reversePronunciations_, &reverseTranslation_}));
    if (!refusal) return true;
    if (services_.ShowMessage) services_.ShowMessage(this, kTextVocabularyErrorCaption, refusal);
    return false;
}

void TAddWordDialog::CmOk() {
    // The flag is read and reset before the checks. A refusal or a failed command returns early,
    // and the next OK is still treated as a plain OK.
    const bool next = nextWord_;
    nextWord_ = false;  // a later plain OK is a plain OK
    const WordEntry entry = Entry();
    if (!Accepted(entry)) return;
    // Nothing closes unless the command reports 1. Otherwise CommandDone has shown the reason and
    // the user can correct the fields.
    if (!CommandDone(AddWordCommand(services_.Engine, view_.Slot, entry))) return;

    if (next) {
        // After Next Word the opener gets an empty NewWord and kNextWordResult. A plain OK hands
        // back the word, cut to kNewWordLength characters.
        newWord_.clear();
        CloseWindow(kNextWordResult);
    } else {
        newWord_ = Cut(word_.GetText(), kNewWordLength);
        CloseWindow(IDOK);
    }
}

void TAddWordDialog::CmOkNext() {
    nextWord_ = true;
    CmOk();
}

// --- Change word ---------------------------------------------------------------------

TChangeWordDialog::TChangeWordDialog(wl::Window* parent, WordDialogServices services, WordDialogView view)
    : TAddWordDialog(parent, std::move(services), std::move(view)) {}

void TChangeWordDialog::SetupWindow() {
    // The add dialog's set-up runs first; only the caption and translations differ here.
    TAddWordDialog::SetupWindow();
    SetText(services_.Texts.LoadText(kTextCorrectWordCaption));
    // The translations come from the entry's chain in the files: the
    // translation box may show only the first part of a long entry.
    if (!ReadEntryTranslations(oldTranslations_)) {
        // Clears whatever a failed read left. The lines shown in the main view, without separator
        // lines, then become the old translations.
        oldTranslations_.clear();
        for (const std::string& line : view_.TranslationLines)
            if (!IsSeparatorLine(line)) oldTranslations_.push_back(Cut(line, kMaxTextLength));
    }
    // The same old translations are later passed to ChangeWordCommand, so the field starts from
    // exactly what the command treats as the old state.
    AppendLines(translations_, oldTranslations_);
    // A change has no next word, so the Next Word button is removed.
    if (HWND next = GetItem(IDC_WE_NEXT_WORD)) ::DestroyWindow(next);
}

void TChangeWordDialog::CmOk() {
    const WordEntry entry = Entry();
    if (!Accepted(entry)) return;
    // The old word is the one captured at opening, and oldTranslations_ is the state read in
    // SetupWindow.
    if (!CommandDone(ChangeWordCommand(services_.Engine, view_.Slot, entry, view_.Word, oldTranslations_))) return;
    newWord_ = Cut(word_.GetText(), kNewWordLength);
    CloseWindow(IDOK);
}

// --- Delete word -------------------------------------------------------------------

WL_BEGIN_MESSAGE_TABLE(TDeleteWordDialog, WordDialogBase)
    WL_COMMAND(IDC_WD_TAKE_OVER, CmTakeOver)
    WL_COMMAND(IDC_WD_CLEAN_UP, CmClear)
    WL_COMMAND(IDOK, CmOk)
WL_END_MESSAGE_TABLE()

TDeleteWordDialog::TDeleteWordDialog(wl::Window* parent, WordDialogServices services, WordDialogView view)
    : WordDialogBase(parent, IDD_DELETE_WORD, std::move(services), std::move(view)),
      word_(this, IDC_WD_WORD),
      translations_(this, IDC_WD_TRANSLATIONS),
      reverseWords_(this, IDC_WD_REVERSE_WORDS),
      reverseTranslation_(this, IDC_WD_REVERSE_TRANSLATION) {}

void TDeleteWordDialog::SetupWindow() {
    WordDialogBase::SetupWindow();
    SetupDeleteFields(kTextDeleteEntryCaption, word_, translations_, reverseWords_, reverseTranslation_);
    word_.SetText(Cut(view_.Word, kMaxTextLength));
    std::vector<std::string> lines;
    for (const std::string& line : view_.TranslationLines)
        if (!IsSeparatorLine(line)) lines.push_back(Cut(line, kMaxTextLength));
    AppendLines(translations_, lines);
    // The delete dialogs set the keyboard once, to the counterpart's original text; they have no
    // focus poll.
    services_.Coupling.SelectSlotKeyboard(counterpart_, kOriginalField, false);
}

void TDeleteWordDialog::CmTakeOver() {
    CmClear();
    reverseTranslation_.SetText(FieldText(word_));
    AppendLines(reverseWords_, Lines(translations_));
}

void TDeleteWordDialog::CmClear() {
    reverseTranslation_.Clear();
    reverseWords_.Clear();
}

void TDeleteWordDialog::CmOk() {
    // The single-line texts are cut at one character more than kMaxTextLength. A text over the
    // limit therefore still arrives longer than kMaxTextLength, while the reverse words pass
    // through Lines at the normal limit.
    const int result = DeleteWordCommand(services_.Engine, view_.Slot, FieldText(word_, kMaxTextLength + 1),
                                         Lines(reverseWords_), FieldText(reverseTranslation_, kMaxTextLength + 1));
    if (CommandDone(result)) CloseWindow(IDOK);
}

// --- Delete translation ------------------------------------------------------------

WL_BEGIN_MESSAGE_TABLE(TDeleteTranslationDialog, WordDialogBase)
    WL_COMMAND(IDC_WD_TAKE_OVER, CmTakeOver)
    WL_COMMAND(IDC_WD_CLEAN_UP, CmClear)
    WL_COMMAND(IDOK, CmOk)
WL_END_MESSAGE_TABLE()

TDeleteTranslationDialog::TDeleteTranslationDialog(wl::Window* parent, WordDialogServices services,
                                                   WordDialogView view)
    : WordDialogBase(parent, IDD_DELETE_TRANSLATION, std::move(services), std::move(view)),
      word_(this, IDC_WD_WORD),
      translation_(this, IDC_WD_TRANSLATIONS),
      reverseWord_(this, IDC_WD_REVERSE_WORDS),
      reverseTranslation_(this, IDC_WD_REVERSE_TRANSLATION) {}

void TDeleteTranslationDialog::SetupWindow() {
    WordDialogBase::SetupWindow();
    SetupDeleteFields(kTextDeleteTranslationCaption, word_, translation_, reverseWord_, reverseTranslation_);
    word_.SetText(Cut(view_.Word, kMaxTextLength));
    // Only the translation line that held the caret in the main view is offered for deletion.
    translation_.SetText(Cut(view_.CaretLine, kMaxTextLength));
}

void TDeleteTranslationDialog::CmTakeOver() {
    CmClear();
    // The take-over swaps the pair for the counterpart: the word becomes the reverse translation
    // and the translation becomes the reverse word.
    reverseTranslation_.SetText(FieldText(word_));
    reverseWord_.SetText(FieldText(translation_));
}

void TDeleteTranslationDialog::CmClear() {
    reverseTranslation_.Clear();
    reverseWord_.Clear();
}

void TDeleteTranslationDialog::CmOk() {
    // The four texts use the same one-over limit as the delete-word command.
    const size_t limit = kMaxTextLength + 1;
    const int result = DeleteTranslationCommand(services_.Engine, view_.Slot, FieldText(word_, limit),
                                                FieldText(translation_, limit), FieldText(reverseWord_, limit),
                                                FieldText(reverseTranslation_, limit));
    if (CommandDone(result)) CloseWindow(IDOK);
}

}  // namespace lex
