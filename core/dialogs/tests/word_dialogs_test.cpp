// The word dialogs with real messages against their real controls; what they
// write is read back from the slot files with the engine.
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>

#include "core/dialogs/tests/add_refusal_cases.h"
#include "core/dialogs/word_dialogs.h"
#include "core/engine/tests/engine_fixture.h"
#include "winlib/testing.h"

namespace {

using wl::testing::ClickButton;
using wl::testing::ExecuteWith;
using Lines = std::vector<std::string>;

// Stands in for the keyboard switching and records each request the dialog makes, in order; a
// switch to the standard keyboard is recorded as slot -1, field -1, so any such call would also
// show up in the count the keyboard test checks.
class RecordingCoupling : public lex::KeyboardCoupling {
public:
    struct Call { int slot, field; bool pronunciation; };
    std::vector<Call> Calls;
    void SelectSlotKeyboard(int slot, int field, bool pronunciation) override {
        Calls.push_back({slot, field, pronunciation});
    }
    void SelectStandardKeyboard() override { Calls.push_back({-1, -1, false}); }
};

// Sets a control's whole text at once, with no typing, so the dialog sees the text only through
// its own reads of the control when a button is pressed.
void SetWide(HWND dialog, int id, const wchar_t* text) { ::SetDlgItemTextW(dialog, id, text); }
std::wstring Wide(HWND dialog, int id) { return wl::testing::WideText(::GetDlgItem(dialog, id)); }

// Each test drives a real dialog through ExecuteWith and then checks the slots through the
// fixture's Dump and Snapshot, the action log's record count and the messages recorded here.
class WordDialogTest : public lextest::EngineTest {
protected:
    lex::TextLoader texts{::GetModuleHandleW(nullptr)};
    RecordingCoupling coupling;
    std::vector<std::pair<int, int>> messages;  // caption, text

    // The engine fixture's setup runs first; the UI language is then fixed to 0 so the message ids
    // the tests expect do not depend on the machine.
    void SetUp() override {
        lextest::EngineTest::SetUp();
        texts.SetUiLanguage(0);
    }

    // Slot names are built from the slot's number with O or T by kind, and every slot and field
    // reports code page 1250, which is what makes the Cyrillic and IPA refusal cases unstorable.
    // ShowMessage records the caption and text ids instead of opening a box, so a failing write
    // never blocks the test.
    lex::WordDialogServices Services() {
        lex::WordDialogServices s{ctx, texts, coupling, {}, {}, {}, {}};
        s.SlotName = [](int slot, int kind) { return (kind ? "T" : "O") + std::to_string(slot); };
        s.CodePage = [](int, int) { return 1250u; };
        s.ShowMessage = [this](wl::Window*, int caption, int text) { messages.emplace_back(caption, text); };
        return s;
    }

    // The record count is the 32-bit value at the start of the action log; the tests compare it
    // before and after to see how many records a command added.
    int32_t Records() {
        lextest::Bytes log = lextest::ReadFileBytes(settings.ActionLogPath);
        return lex::GetI32(reinterpret_cast<const uint8_t*>(log.data()));
    }

    // The node of a word in a slot (0 when it is not there).
    int32_t EntryOffset(const std::string& word, int slot = 0) {
        // LookupWord can return rows for other words as well, so only a row whose word matches
        // exactly gives the offset; a word that is not in the slot gives 0.
        std::vector<lex::ResultRow> rows;
        lex::LookupWord(ctx, word, rows, slot);
        for (const lex::ResultRow& row : rows)
            if (row.Word == word) return row.Offset;
        return 0;
    }

    // house [haus] = dům, domek, with the reverse entries, as one command.
    void AddHouse() {
        // The dialog opens on "house" with "[haus]"; "->" copies the two translations to the
        // reverse words and the word to the reverse translation, so OK writes both sides in one
        // command.
        lex::TAddWordDialog dialog(nullptr, Services(), lex::WordDialogView{0, "house", "[haus]", {}, "", 0});
        ASSERT_EQ(IDOK, ExecuteWith(dialog, [](wl::Dialog& d) {
                      SetWide(d.Handle(), IDC_WE_TRANSLATIONS, L"d\u016fm\r\ndomek");
                      ClickButton(d.Handle(), IDC_WE_TAKE_OVER);
                      ClickButton(d.Handle(), IDOK);
                  }));
    }

    // The view of an entry of slot 0 as the main window shows it.
    lex::WordDialogView View(const std::string& word, Lines box) {
        // EntryOffset is looked up now, so a view built before the word is written carries offset
        // 0.
        lex::WordDialogView v;
        v.Slot = 0;
        v.Word = word;
        v.Pronunciation = "[haus]";
        v.TranslationLines = std::move(box);
        // The caret sits on the first translation line, or on nothing when the box is empty.
        v.CaretLine = v.TranslationLines.empty() ? "" : v.TranslationLines[0];
        v.EntryOffset = EntryOffset(word);
        return v;
    }
};

// The left side keeps one entry with both translations, in the order typed, while the right side
// gets one entry per translation, sorted by byte: "domek" comes before "d\xf9m" because 'o' is
// below the code page 1250 byte 0xF9 for ů. Word counts grow by two on each side, and a single
// undo takes back the whole group.
TEST_F(WordDialogTest, AddWritesBothSidesAsOneGroup) {
    const int32_t before0 = WordCount(0), before1 = WordCount(1);
    lex::TAddWordDialog dialog(nullptr, Services(), lex::WordDialogView{0, "house", "[haus]", {}, "", 0});
    std::wstring reverseWords, reverseTranslation, pronunciation;
    ASSERT_EQ(IDOK, ExecuteWith(dialog, [&](wl::Dialog& d) {
                  pronunciation = Wide(d.Handle(), IDC_WE_PRONUNCIATION);
                  SetWide(d.Handle(), IDC_WE_TRANSLATIONS, L"d\u016fm\r\ndomek");
                  ClickButton(d.Handle(), IDC_WE_TAKE_OVER);
                  ClickButton(d.Handle(), IDC_WE_TAKE_OVER);  // twice gives the same right side
                  reverseWords = Wide(d.Handle(), IDC_WE_REVERSE_WORDS);
                  reverseTranslation = Wide(d.Handle(), IDC_WE_REVERSE_TRANSLATION);
                  ClickButton(d.Handle(), IDOK);
              }));
    // The pronunciation control shows the view's "[haus]" without its brackets.
    EXPECT_EQ(L"haus", pronunciation);
    EXPECT_EQ(L"d\u016fm\r\ndomek\r\n", reverseWords);
    EXPECT_EQ(L"house", reverseTranslation);
    EXPECT_EQ(Lines{"house|haus|d\xf9m|domek"}, Dump(0));
    EXPECT_EQ((Lines{"domek||house", "d\xf9m||house"}), Dump(1));
    EXPECT_EQ(before0 + 2, WordCount(0));
    EXPECT_EQ(before1 + 2, WordCount(1));
    EXPECT_EQ(4, Records());
    EXPECT_EQ("house", dialog.NewWord());
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(1, lex::UndoLastAction(ctx));
    EXPECT_TRUE(Dump(0).empty());
    EXPECT_TRUE(Dump(1).empty());
    EXPECT_EQ(0, lex::CanUndo(ctx));
}

// Next Word writes the entry and ends the dialog with its own result and an empty NewWord. In the
// second dialog the action log is held open exclusively only for the Next Word click, so that
// write fails with kTextEntryLocked and the dialog stays open; once the log is released, OK writes
// "tree" and closes as a plain OK.
TEST_F(WordDialogTest, NextWordThenAPlainOkAfterAnError) {
    {
        lex::TAddWordDialog dialog(nullptr, Services(), lex::WordDialogView{0, "house", "", {}, "", 0});
        EXPECT_EQ(lex::kNextWordResult, ExecuteWith(dialog, [](wl::Dialog& d) {
                      SetWide(d.Handle(), IDC_WE_TRANSLATIONS, L"d\u016fm");
                      ClickButton(d.Handle(), IDC_WE_NEXT_WORD);
                  }));
        EXPECT_EQ("", dialog.NewWord());
    }
    EXPECT_EQ(Lines{"house||d\xf9m"}, Dump(0));
    // Next Word fails (the log is held); then a plain OK closes as a plain OK.
    lex::TAddWordDialog dialog(nullptr, Services(), lex::WordDialogView{0, "", "", {}, "", 0});
    bool stayedOpen = false;
    EXPECT_EQ(IDOK, ExecuteWith(dialog, [&](wl::Dialog& d) {
                  SetWide(d.Handle(), IDC_WE_WORD, L"tree");
                  SetWide(d.Handle(), IDC_WE_TRANSLATIONS, L"strom");
                  lex::FileHandle held = files.Open(settings.ActionLogPath, lex::kOpenWriteExclusive);
                  ClickButton(d.Handle(), IDC_WE_NEXT_WORD);
                  files.Close(held);
                  stayedOpen = ::IsWindow(d.Handle()) != 0;
                  ClickButton(d.Handle(), IDOK);
              }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{lex::kTextVocabularyErrorCaption, lex::kTextEntryLocked}}), messages);
    EXPECT_EQ("tree", dialog.NewWord());
    EXPECT_EQ((Lines{"house||d\xf9m", "tree||strom"}), Dump(0));
}

// In every case the first OK fails, shows one error message and leaves the dialog open; the test
// then undoes its interference and cancels, so each case starts from the files the previous one
// left. The left side may keep only what c.left lists, and the action log grows by exactly that
// many records.
TEST_F(WordDialogTest, AddFailures) {
    struct Case {
        const char* what;
        const wchar_t* word;
        bool holdLog;
        bool holdCounterpart;
        int text;
        Lines left;
        const char* failWritesTo = "";  // the system refuses writes to these files (a full disk)
        bool damagedKeys = false;       // slot 0's key index names a node outside its node file
    };
    const Case cases[] = {
        {"log held", L"house", true, false, lex::kTextEntryLocked, {}},
        {"disk full", L"house", false, false, lex::kTextWriteFailed, {}, "disk"},
        {"damaged slot", L"house", false, false, lex::kTextDataFilesCorrupted, {}, "", true},
        {"counterpart held", L"house", false, true, lex::kTextEntryLocked, {"house||d\xf9m"}},
        {"grammar-note word", L".n.", false, false, lex::kTextWordIsGrammarNote, {}},
    };
    for (const Case& c : cases) {
        messages.clear();
        const lextest::Bytes keys = lextest::ReadFileBytes(settings.KeyIndexPaths[0]);
        // The snapshot is taken before the dialog opens, so any change the failed OK makes to the
        // right side's files shows up in the comparison after it.
        auto before1 = Snapshot(1);
        before1.pop_back();  // the log
        const int32_t records = Records();
        lex::TAddWordDialog dialog(nullptr, Services(), lex::WordDialogView{0, "", "", {}, "", 0});
        EXPECT_EQ(IDCANCEL, ExecuteWith(dialog, [&](wl::Dialog& d) {
                      SetWide(d.Handle(), IDC_WE_WORD, c.word);
                      SetWide(d.Handle(), IDC_WE_TRANSLATIONS, L"d\u016fm");
                      ClickButton(d.Handle(), IDC_WE_TAKE_OVER);
                      lex::FileHandle held = lex::kNoFile;
                      if (c.holdLog) held = files.Open(settings.ActionLogPath, lex::kOpenWriteExclusive);
                      if (c.holdCounterpart) held = files.Open(settings.NodePaths[1], lex::kOpenWriteExclusive);
                      files.FailWritesTo = c.failWritesTo;
                      // The key index is treated as 9-byte records, and the 32-bit field at offset
                      // 5 of each one is overwritten; the original bytes are read before the
                      // dialog and written back right after the failing OK.
                      for (size_t at = 0; c.damagedKeys && at + 9 <= keys.size(); at += 9)
                          lextest::PatchFile(settings.KeyIndexPaths[0], at + 5, lextest::I32(1000000));
                      ClickButton(d.Handle(), IDOK);
                      // The failure settings are cleared before the cancel and before the next
                      // case, so they affect only the one OK click.
                      files.FailWritesTo.clear();
                      lextest::WriteFileBytes(settings.KeyIndexPaths[0], keys);
                      if (held != lex::kNoFile) files.Close(held);
                      ClickButton(d.Handle(), IDCANCEL);
                  }))
            << c.what;
        EXPECT_EQ((std::vector<std::pair<int, int>>{{lex::kTextVocabularyErrorCaption, c.text}}), messages) << c.what;
        EXPECT_EQ(c.left, Dump(0)) << c.what;
        auto after1 = Snapshot(1);
        after1.pop_back();
        EXPECT_EQ(before1, after1) << c.what;  // the right side untouched
        EXPECT_EQ(records + static_cast<int32_t>(c.left.size()), Records()) << c.what;
        if (!c.left.empty()) {
            ASSERT_EQ(1, lex::UndoLastAction(ctx));
            EXPECT_TRUE(Dump(0).empty());
        }
    }
}

// Text that a slot's code page cannot hold would be stored as '?' (and
// different words would become the same "???"); a reverse word that begins
// with the grammar-note separator would be dropped. Both dialogs refuse them
// with a message, stay open and write nothing; a grammar note of the
// translations that "->" copies along is still passed over.
TEST_F(WordDialogTest, UnstorableTextAndGrammarNoteReverseWordsAreRefused) {
    // This array is indexed by the numeric value of lex::EntryField, so its order must follow that
    // enumeration.
    const int controls[] = {IDC_WE_WORD, IDC_WE_PRONUNCIATION, IDC_WE_TRANSLATIONS, IDC_WE_REVERSE_WORDS,
                            IDC_WE_REVERSE_PRONUNCIATIONS, IDC_WE_REVERSE_TRANSLATION};
    // Both the add dialog and the change dialog get the same table through the same base pointer,
    // so both must refuse each case the same way.
    for (bool change : {false, true}) {
        for (const lextest::AddRefusalCase& c : lextest::kAddRefusalCases) {
            SCOPED_TRACE(std::string(change ? "change: " : "add: ") + c.what);
            messages.clear();
            const auto left = Snapshot(0), right = Snapshot(1);
            // The word is never written in this test, so the view's entry offset is 0 for the
            // change dialog as well as the add dialog.
            const lex::WordDialogView view = View("house", {"d\xf9m"});
            std::unique_ptr<lex::TAddWordDialog> dialog =
                change ? std::make_unique<lex::TChangeWordDialog>(nullptr, Services(), view)
                       : std::make_unique<lex::TAddWordDialog>(nullptr, Services(), view);
            bool stayedOpen = false;
            // The translations hold "dům" and the grammar-note line ".n. noun"; "->" runs before
            // the case's text is set, so the text replaces what "->" copied into that field.
            const INT_PTR result = ExecuteWith(*dialog, [&](wl::Dialog& d) {
                SetWide(d.Handle(), IDC_WE_TRANSLATIONS, L"d\u016fm\r\n.n. noun");
                ClickButton(d.Handle(), IDC_WE_TAKE_OVER);
                if (c.field) SetWide(d.Handle(), controls[static_cast<int>(*c.field)], c.text);
                ClickButton(d.Handle(), IDOK);
                // A dialog that has ended may still be a window for a moment, so it counts as open
                // only if it is also visible; only then is it cancelled here.
                stayedOpen = ::IsWindow(d.Handle()) && ::IsWindowVisible(d.Handle());
                if (stayedOpen) ClickButton(d.Handle(), IDCANCEL);
            });
            // In the accepted case the grammar note stays on the left but gives no reverse word,
            // and the undo puts the slots back so the next case sees the same starting files.
            if (!c.message) {
                EXPECT_EQ(IDOK, result);
                EXPECT_TRUE(messages.empty());
                EXPECT_EQ(Lines{"house|haus|d\xf9m|.n. noun"}, Dump(0));
                EXPECT_EQ(Lines{"d\xf9m||house"}, Dump(1));
                ASSERT_EQ(1, lex::UndoLastAction(ctx));
                continue;
            }
            EXPECT_EQ(IDCANCEL, result);
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ((std::vector<std::pair<int, int>>{{lex::kTextVocabularyErrorCaption, c.message}}), messages);
            EXPECT_EQ(left, Snapshot(0));
            EXPECT_EQ(right, Snapshot(1));
        }
    }
}

// With ReversedEntry each typed character goes in front of the text, so a, b, c reads "cba". Each
// WM_TIMER asks the dialog to match the keyboard to the focused control: the word uses slot 4,
// while the reverse fields use slot 5, the slot after it.
TEST_F(WordDialogTest, RightToLeftTypingAndKeyboardOfTheFocusedField) {
    ctx.ReversedEntry = true;
    lex::TAddWordDialog dialog(nullptr, Services(), lex::WordDialogView{4, "", "", {}, "", 0});
    std::wstring typed;
    EXPECT_EQ(IDCANCEL, ExecuteWith(dialog, [&](wl::Dialog& d) {
                  HWND word = ::GetDlgItem(d.Handle(), IDC_WE_WORD);
                  ::SetFocus(word);
                  for (wchar_t c : {L'a', L'b', L'c'}) ::SendMessageW(word, WM_CHAR, c, 1);
                  typed = wl::testing::WideText(word);
                  d.Send(WM_TIMER, 0);
                  ::SetFocus(::GetDlgItem(d.Handle(), IDC_WE_REVERSE_PRONUNCIATIONS));
                  d.Send(WM_TIMER, 0);
                  ::SetFocus(::GetDlgItem(d.Handle(), IDC_WE_REVERSE_TRANSLATION));
                  d.Send(WM_TIMER, 0);
                  ::SetFocus(::GetDlgItem(d.Handle(), IDC_WE_TAKE_OVER));  // a button: no call
                  d.Send(WM_TIMER, 0);
                  ClickButton(d.Handle(), IDCANCEL);
              }));
    EXPECT_EQ(L"cba", typed);
    ASSERT_EQ(3u, coupling.Calls.size());
    EXPECT_EQ(4, coupling.Calls[0].slot);
    EXPECT_EQ(lex::kOriginalField, coupling.Calls[0].field);
    EXPECT_FALSE(coupling.Calls[0].pronunciation);
    EXPECT_EQ(5, coupling.Calls[1].slot);
    EXPECT_TRUE(coupling.Calls[1].pronunciation);
    EXPECT_EQ(5, coupling.Calls[2].slot);
    EXPECT_EQ(lex::kTranslationField, coupling.Calls[2].field);
}

// The change dialog has no Next Word button. Renaming the word and pressing "->" renames the
// reverse translation on every right-side entry, and a single undo brings both sides back.
TEST_F(WordDialogTest, ChangeRenamesBothSidesAndOneUndoRestores) {
    AddHouse();
    const Lines left = Dump(0), right = Dump(1);
    lex::TChangeWordDialog dialog(nullptr, Services(), View("house", {"d\xf9m", "domek"}));
    bool nextWordGone = false;
    ASSERT_EQ(IDOK, ExecuteWith(dialog, [&](wl::Dialog& d) {
                  nextWordGone = ::GetDlgItem(d.Handle(), IDC_WE_NEXT_WORD) == nullptr;
                  SetWide(d.Handle(), IDC_WE_WORD, L"home");
                  ClickButton(d.Handle(), IDC_WE_TAKE_OVER);
                  ClickButton(d.Handle(), IDOK);
              }));
    EXPECT_TRUE(nextWordGone);
    EXPECT_EQ(Lines{"home|haus|d\xf9m|domek"}, Dump(0));
    EXPECT_EQ((Lines{"domek||home", "d\xf9m||home"}), Dump(1));
    EXPECT_EQ("home", dialog.NewWord());
    ASSERT_EQ(1, lex::UndoLastAction(ctx));
    EXPECT_EQ(left, Dump(0));
    EXPECT_EQ(right, Dump(1));
}

// The view passes only the first translation line, yet OldTranslations holds all three, read from
// the files; an OK with nothing edited leaves the left side as it was.
TEST_F(WordDialogTest, ChangeTakesEveryTranslationFromTheFiles) {
    AddHouse();
    std::string grammar = ".n. noun";
    ASSERT_EQ(1, Add("house", grammar, "haus"));
    const Lines left = Dump(0);
    // The translation box shows only the first line (a long entry cut short).
    lex::TChangeWordDialog dialog(nullptr, Services(), View("house", {"d\xf9m"}));
    ASSERT_EQ(IDOK, ExecuteWith(dialog, [](wl::Dialog& d) { ClickButton(d.Handle(), IDOK); }));
    EXPECT_EQ(left, Dump(0));
    EXPECT_EQ((Lines{"d\xf9m", "domek", ".n. noun"}), dialog.OldTranslations());
}

// The separator line passed in the view is not shown in the dialog's text. Without "->" the
// right-side entries stay; with it they are deleted too. The undo after each round restores both
// sides, so the second round starts from the same files.
TEST_F(WordDialogTest, DeleteWordWithAndWithoutTheReverseSide) {
    AddHouse();
    const Lines left = Dump(0), right = Dump(1);
    for (bool takeOver : {false, true}) {
        lex::TDeleteWordDialog dialog(nullptr, Services(), View("house", {"d\xf9m", "domek", lex::kSeparatorLine}));
        std::wstring shown;
        ASSERT_EQ(IDOK, ExecuteWith(dialog, [&](wl::Dialog& d) {
                      shown = Wide(d.Handle(), IDC_WD_TRANSLATIONS);
                      if (takeOver) ClickButton(d.Handle(), IDC_WD_TAKE_OVER);
                      ClickButton(d.Handle(), IDOK);
                  }));
        EXPECT_EQ(L"d\u016fm\r\ndomek\r\n", shown);
        EXPECT_TRUE(Dump(0).empty());
        EXPECT_EQ(takeOver ? Lines{} : right, Dump(1));
        ASSERT_EQ(1, lex::UndoLastAction(ctx));
        EXPECT_EQ(left, Dump(0));
        EXPECT_EQ(right, Dump(1));
    }
}

// The first dialog deletes the caret's line, "dům", along with its reverse entry. The second
// deletes "domek" without "->", so the left entry goes entirely while "domek||house" stays on the
// right; two undos restore both commands.
TEST_F(WordDialogTest, DeleteTranslationOfTheFirstLineAndOfTheLast) {
    AddHouse();
    const Lines left = Dump(0), right = Dump(1);
    {
        lex::TDeleteTranslationDialog dialog(nullptr, Services(), View("house", {"d\xf9m", "domek"}));
        ASSERT_EQ(IDOK, ExecuteWith(dialog, [](wl::Dialog& d) {
                      ClickButton(d.Handle(), IDC_WD_TAKE_OVER);
                      ClickButton(d.Handle(), IDOK);
                  }));
    }
    EXPECT_EQ(Lines{"house|haus|domek"}, Dump(0));
    EXPECT_EQ(Lines{"domek||house"}, Dump(1));
    {
        lex::WordDialogView v = View("house", {"domek"});
        lex::TDeleteTranslationDialog dialog(nullptr, Services(), v);
        ASSERT_EQ(IDOK, ExecuteWith(dialog, [](wl::Dialog& d) { ClickButton(d.Handle(), IDOK); }));
    }
    EXPECT_TRUE(Dump(0).empty());  // the last translation went with the word
    EXPECT_EQ(Lines{"domek||house"}, Dump(1));
    ASSERT_EQ(1, lex::UndoLastAction(ctx));
    ASSERT_EQ(1, lex::UndoLastAction(ctx));
    EXPECT_EQ(left, Dump(0));
    EXPECT_EQ(right, Dump(1));
}

// The dialog writes to the slot of the view it was opened with, so changing the current slot or
// word while it is open moves nothing to slot 1.
TEST_F(WordDialogTest, ASlotSwitchWhileOpenDoesNotMoveTheWrite) {
    lex::WordDialogView view{0, "house", "", {}, "", 0};
    lex::TAddWordDialog dialog(nullptr, Services(), view);
    ASSERT_EQ(IDOK, ExecuteWith(dialog, [&](wl::Dialog& d) {
                  SetWide(d.Handle(), IDC_WE_TRANSLATIONS, L"d\u016fm");
                  settings.CurrentSlot = 1;  // what a poke or a language command does meanwhile
                  settings.CurrentWord = "other";
                  ClickButton(d.Handle(), IDOK);
              }));
    EXPECT_EQ(Lines{"house||d\xf9m"}, Dump(0));
    EXPECT_TRUE(Dump(1).empty());
}

}  // namespace
