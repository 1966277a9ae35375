// The settings dialogs as lexora's frame opens them: each test sends the
// frame's command, drives the real dialog with real messages from inside its
// loop and checks lx2000.ini and the settings in memory.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "lexora/src/app.h"
#include "core/dialogs/settings_dialogs.h"
#include "core/dialogs/word_dialog_ids.h"
#include "dialog_command_testing.h"
#include "core/engine/slots.h"
#include "core/ui/lexcoreui_ids.h"
#include "lexora/src/lexora_frame.h"
#include "frame_fixture.h"
#include "lexora/src/lexora_ids.h"
#include "lexora/src/messages.h"
#include "lexora/src/tools_ids.h"
#include "test_data.h"
#include "winlib/common_dialogs.h"
#include "winlib/testing.h"
#include "winlib/testing/dialog_script.h"
#include "winlib/text.h"

using namespace lexora;
using namespace lexora_test;
using wl::testing::ClickButton;
using wl::testing::DialogScript;

namespace {

// Each test gets a fresh dictionary and settings file under its own folder, then opens lexora with
// Open. Command sends a frame command and drives the dialog it opens, so every step runs inside
// that dialog's own loop. Assertions are made on lx2000.ini, through Read, and on the program's
// settings in memory.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        folders_ = MakeFolders("lexora dialogs test");
        std::vector<int> slots = StandardSlots();
        // Slot 12 is a user slot with no entries, so its sort type may change. Slot 14 holds the
        // entry "kat", so the sort order test expects its type to be refused.
        slots.push_back(12);  // an empty user slot
        slots.push_back(14);  // a user slot with an entry
        std::vector<Entry> entries = StandardEntries();
        entries.push_back({14, "kat", "cat", ""});
        ASSERT_TRUE(MakeDictionary(folders_, slots, entries));
        ini_ = folders_.Base + "lx2000.ini";
    }
    void TearDown() override {
        // The hook is cleared first, so a step left armed by a test that stopped early cannot
        // answer any dialog that comes up while the frame is torn down.
        wl::Dialog::SetTestHook(nullptr);
        if (app_ && app_->Frame() && app_->Frame()->Handle()) ::DestroyWindow(app_->Frame()->Handle());
        // Messages posted by the destruction are handled while the app and program still exist.
        // The folder is removed last, after both are released.
        wl::testing::PumpMessages();
        app_.reset();
        program_.reset();
        RemoveFolder(folders_.Base);
    }

    // Writes straight into the test's lx2000.ini. Tests call it before Open to seed the keys the
    // program will read.
    void Write(const char* section, const char* key, const std::string& value) {
        ::WritePrivateProfileStringA(section, key, value.c_str(), ini_.c_str());
    }
    std::string Read(const std::string& section, const std::string& key) {
        // The default "<missing>" tells an absent key apart from a key written empty. Values
        // longer than the 511 characters this buffer holds come back cut.
        char text[512] = {};
        ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", text, sizeof text, ini_.c_str());
        return text;
    }

    // The UI language index is passed through to OpenLexora. The tests use 0 for English and 3 for
    // German, as their comments say.
    void Open(int uiLanguage) { ASSERT_TRUE(OpenLexora(folders_, ini_, uiLanguage, program_, app_)); }

    HWND FrameHandle() const { return app_->Frame()->Handle(); }
    // The UI code page, used to widen expected texts before comparing them with list rows.
    UINT CodePage() const { return program_->UiCodePage(); }
    // A string-table text in the current UI language, for comparing with what a dialog shows.
    std::string Text(int id) { return program_->Texts.LoadText(id); }

    // Sends frame command `id`; `act` drives the dialog it opens. True when
    // the dialog came.
    bool Command(unsigned id, std::function<void(wl::Dialog&)> act) {
        // FrameCommand sends the command with SendMessageW, so this returns only after the
        // command's whole chain of dialogs has closed. The watchdog timer cancels them if a step
        // never does.
        return FrameCommand(FrameHandle(), id, std::move(act));
    }

    // Answers the message and question dialogs that come next: messages with
    // OK (their texts kept in messages_), the restart question with No.
    void AnswerFollowUps(bool& asked) {
        // This is recursive. A message box records its text, re-arms this same answer, and only
        // then clicks OK, so whatever dialog follows the message is answered as well. A question
        // box ends the chain: it arms nothing new, and `asked` is set only when its text is the
        // restart question.
        Next([&](wl::Dialog& q) {
            // A question box is told apart from a message box by whether it has the question text
            // control.
            if (::GetDlgItem(q.Handle(), IDC_QUESTION_TEXT)) {
                asked = q.GetItemText(IDC_QUESTION_TEXT) == Text(lex::kTextRestartQuestion);
                ClickButton(q.Handle(), IDC_QUESTION_NO);
            } else {
                messages_.push_back(q.GetItemText(IDC_MESSAGE_TEXT));
                // Re-armed before OK, because the next dialog can open only once OK has ended this
                // one.
                AnswerFollowUps(asked);
                ClickButton(q.Handle(), IDC_MESSAGE_OK);
            }
        });
    }

    // The configuration command; true when the frame then asked for the
    // restart (answered No).
    bool Configure(std::function<void(wl::Dialog&)> act) {
        // Stays false when no question comes, for example after Cancel or after changes that need
        // no restart.
        bool asked = false;
        EXPECT_TRUE(Command(CM_DICTIONARY_CONFIG, [&](wl::Dialog& d) {
            act(d);
            // The restart question comes after the dialog, if at all.
            AnswerFollowUps(asked);
        }));
        // Cleared so that a follow-up answer that never ran cannot catch a dialog of the next
        // command.
        wl::Dialog::SetTestHook(nullptr);
        // Whether the question was answered No or never asked, the restart flag must be clear
        // afterwards.
        EXPECT_FALSE(program_->Config.ConfigFlags.RestartNeeded);  // No clears it
        // The program's open-dialog flag must be back to closed once the whole chain has ended.
        EXPECT_FALSE(program_->DialogOpen());
        return asked;
    }

    // Clicks `button` of `dialog` expecting a message dialog; its text.
    std::string MessageAfter(wl::Dialog& dialog, int button) {
        // The placeholder is kept when no message came, so a failed comparison shows why.
        std::string text = "<no message>";
        Next([&](wl::Dialog& m) {
            text = m.GetItemText(IDC_MESSAGE_TEXT);
            ClickButton(m.Handle(), IDC_MESSAGE_OK);
        });
        // The message opens and is answered within this click, so `text` already holds its text
        // when the click returns.
        ClickButton(dialog.Handle(), button);
        // Cleared in case the click opened no message and the armed answer is still waiting.
        wl::Dialog::SetTestHook(nullptr);
        return text;
    }

    // MakeFolders gives Base, Program, Disk and Cd folders; ini_ lies in Base.
    TestFolders folders_;
    std::string ini_;
    // Started and Shows stay empty until a test calls Install. Result sets what each start
    // reports.
    StartRecorder starts_;  // the programs the frame starts, once put in place
    std::unique_ptr<Program> program_;
    std::unique_ptr<TDrawApp> app_;
    // Collected across every Configure call of a test. A test that expects no message checks that
    // it is empty.
    std::vector<std::string> messages_;  // answered by AnswerFollowUps
};

// Shorthand used in the dialog steps.
void SetItem(wl::Dialog& d, int id, const std::string& text) { d.SetItemText(id, text); }

// --- Configuration -----------------------------------------------------------------------

TEST_F(Dialogs, ConfigurationOkWritesEveryKeyAndRegistersTheNewFolder) {
    // English UI, so the UI language list is expected to open on entry 0.
    Open(0);
    // The user's files moved to another folder.
    const std::string newDisk = folders_.Base + "other disk";
    ::CreateDirectoryA(newDisk.c_str(), nullptr);
    // Only the files of the disk folder are copied, not its subfolders. After the folder changes,
    // the lookup must still find the user's files, which is why no message is expected afterwards.
    WIN32_FIND_DATAA found;
    HANDLE find = ::FindFirstFileA((folders_.Disk + "*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            ::CopyFileA((folders_.Disk + found.cFileName).c_str(), (newDisk + "\\" + found.cFileName).c_str(), FALSE);
    } while (::FindNextFileA(find, &found));
    ::FindClose(find);
    // Two history entries with "newest" added last, to see which ones survive when the history
    // size is lowered.
    program_->History.AddToHistory("older", 0);
    program_->History.AddToHistory("newest", 1);

    const bool asked = Configure([&](wl::Dialog& d) {
        // The fields open on the current settings: history size 10, separator ".", the disk
        // folder, the letter N of pair 1, and a list of 9 UI languages.
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_HISTORY), "10");
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_SEPARATOR), ".");
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_DISK_FOLDER), folders_.Disk);
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_LETTER_FIRST + 1), "N");
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_TITLE_FIRST), program_->Config.DictionaryTitles[0]);
        EXPECT_EQ(::SendMessageW(d.GetItem(IDC_CONFIG_UI_LANGUAGE), CB_GETCURSEL, 0, 0), 0);
        EXPECT_EQ(::SendMessageW(d.GetItem(IDC_CONFIG_UI_LANGUAGE), CB_GETCOUNT, 0, 0), 9);
        SetItem(d, IDC_CONFIG_HISTORY, "3");
        SetItem(d, IDC_CONFIG_SEPARATOR, ";");
        // Typed with spaces around it and without the trailing backslash. It is read back from the
        // file trimmed, with the backslash added.
        SetItem(d, IDC_CONFIG_CD_FOLDER, "  " + folders_.Cd.substr(0, folders_.Cd.size() - 1) + " ");
        SetItem(d, IDC_CONFIG_DISK_FOLDER, newDisk);
        // Pair 6 had no letter before. The key keeps the whole text "klingon", while memory keeps
        // only 'K'; this new letter is what makes the restart question come.
        SetItem(d, IDC_CONFIG_LETTER_FIRST + 6, "klingon");
        // Every user slot, from 12 up to kSlotCount, gets its own original name, translation name
        // and title, so each key can be checked one by one.
        for (int slot = 12; slot < lex::kSlotCount; ++slot) {
            SetItem(d, IDC_CONFIG_ORIGINAL_NAME_FIRST + slot, "from" + std::to_string(slot));
            SetItem(d, IDC_CONFIG_TRANSLATION_NAME_FIRST + slot, "to" + std::to_string(slot));
            SetItem(d, IDC_CONFIG_TITLE_FIRST + slot, "title" + std::to_string(slot));
        }
        // Toggles the exit confirmation on, so that Konec reads "1" afterwards.
        ClickButton(d.Handle(), IDC_CONFIG_CONFIRM_EXIT);
        ClickButton(d.Handle(), IDOK);
    });
    EXPECT_TRUE(asked);  // a new letter
    EXPECT_TRUE(messages_.empty());  // the lookup found the files in the new folder

    const lex::ProgramSettings& c = program_->Config;
    EXPECT_EQ(Read("HISTORIE", "Maximalni pocet pamatovanych slov"), "3");
    // The file keeps the typed 3, but memory holds 5 and the history is cut to 5 entries, the
    // newest first.
    EXPECT_EQ(c.Dictionary.HistorySize, 5);
    ASSERT_EQ(program_->History.Size(), 5);
    EXPECT_EQ(program_->History.Text(0), "newest");  // the newest entries stay
    EXPECT_EQ(program_->History.Text(1), "older");
    EXPECT_EQ(Read("GRAMATIKA", "Znak oddelujici gramaticke poznamky"), ";");
    EXPECT_EQ(c.Dictionary.GrammarSeparator, ';');
    EXPECT_EQ(Read("CESTY", "Umisteni slovni zasoby CD"), folders_.Cd);
    // The disk folder is stored with a trailing backslash added.
    EXPECT_EQ(Read("CESTY", "Umisteni slovni zasoby Disk"), newDisk + "\\");
    // Each slot's paths are derived again from the new folders: CD word files from Cd, node and
    // user-translation files from the new disk folder. Slots 3 and 19 are checked as samples.
    EXPECT_EQ(c.Dictionary.CdWordsPaths[3].rfind(folders_.Cd, 0), 0u);
    EXPECT_EQ(c.Dictionary.NodePaths[3].rfind(newDisk + "\\", 0), 0u);
    EXPECT_EQ(c.Dictionary.UserTranslationsPaths[19].rfind(newDisk + "\\", 0), 0u);
    // The new disk folder is registered under akce1.idx in [INDEX], while the log file itself
    // stays in the program folder.
    EXPECT_EQ(Read("INDEX", "akce1.idx"), newDisk + "\\");
    EXPECT_EQ(c.Dictionary.ActionLogPath, folders_.Program + "akce1.idx");
    EXPECT_EQ(FileSize(folders_.Program + "akce1.idx"), 18);
    // The letter keys hold the typed texts. Pairs 7 to 9 had no letter and stay empty.
    const char* letters[] = {"A", "N", "R", "F", "S", "I", "klingon", "", "", ""};
    for (int pair = 0; pair < lex::kPairCount; ++pair)
        EXPECT_EQ(Read("JAZYKY", "Tlacitko" + std::to_string(pair)), letters[pair]) << pair;
    EXPECT_EQ(c.LanguageLetters[6], 'K');
    for (int slot = 0; slot < lex::kSlotCount; ++slot) {
        // The key suffix is "<pair>_<direction>". For example, slot 13 gives 13/2 = 6 and 13%2 =
        // 1, so "6_1". Slots below 12 must keep their existing names.
        const std::string pd = std::to_string(slot / 2) + "_" + std::to_string(slot % 2);
        const std::string n = std::to_string(slot);
        EXPECT_EQ(Read("JAZYKY", "JmenoOriginalu" + pd), slot < 12 ? c.OriginalNames[slot] : "from" + n);
        EXPECT_EQ(Read("JAZYKY", "JmenoPrekladu" + pd), slot < 12 ? c.TranslationNames[slot] : "to" + n);
        EXPECT_EQ(Read("JAZYKY", "NadpisSlovniku" + pd), slot < 12 ? c.DictionaryTitles[slot] : "title" + n);
    }
    EXPECT_EQ(c.DictionaryTitles[15], "title15");
    EXPECT_EQ(Read("POZICE", "Konec"), "1");
    EXPECT_EQ(Read("POZICE", "Schranka"), "0");
    EXPECT_TRUE(c.ConfigFlags.ConfirmExit);
    EXPECT_EQ(Read("KOMM", "JAZ"), "0");

    // A second OK with the same folder: no second key, the log is kept.
    WriteFile(folders_.Program + "akce1.idx", std::string(40, 'L'));
    // Returns false: with no new letter, language or toolbar, no restart question comes.
    EXPECT_FALSE(Configure([&](wl::Dialog& d) {
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_DISK_FOLDER), newDisk + "\\");
        ClickButton(d.Handle(), IDOK);
    }));
    EXPECT_EQ(Read("INDEX", "akce2.idx"), "<missing>");
    EXPECT_EQ(FileBytes(folders_.Program + "akce1.idx"), std::string(40, 'L'));
    // [INDEX] still has exactly the two keys it had after the first OK.
    EXPECT_EQ(SectionKeys(ini_, "INDEX").size(), 2u);
}

// Every label, check box and button of the configuration dialog, and every
// entry of its language list, shows its text whole in every UI language.
TEST_F(Dialogs, ConfigurationShowsEveryTextWholeInEveryLanguage) {
    // Opened once in English; SetUiLanguage then swaps only the texts for each language, with no
    // restart.
    Open(0);
    for (int language = 0; language < 9; ++language) {
        SCOPED_TRACE(language);
        program_->Texts.SetUiLanguage(language);  // the texts of that language, as after a restart in it
        // The placeholder stays if the dialog never opened, so a missing dialog also ends up
        // reported as a failure.
        std::vector<std::wstring> clipped = {L"<not opened>"};
        EXPECT_TRUE(Command(CM_DICTIONARY_CONFIG, [&](wl::Dialog& d) {
            clipped = wl::testing::ClippedTexts(d.Handle());
            ClickButton(d.Handle(), IDCANCEL);
        }));
        for (const std::wstring& text : clipped) ADD_FAILURE() << "clipped: " << wl::FromWide(text, CP_UTF8);
    }
}

// Every dialog that lexora opens, those that open from inside another and
// the message and question boxes (a search's hit included), shows every text
// whole in every UI language: its caption, its labels and buttons, and the
// items of its lists, the titles of the language pairs in that language.
TEST_F(Dialogs, EveryDialogShowsEveryTextWholeInEveryLanguage) {
    // English at start; the walk switches the UI language per pass.
    Open(0);
    starts_.Install();
    // A start result that the frame treats as a failure, so CM_UTILITY shows its message box,
    // which the message step then checks.
    starts_.Result = 2;  // the utility cannot start: its message
    HWND client = ::FindWindowExW(FrameHandle(), nullptr, L"#32770", nullptr);
    HWND box = ::GetDlgItem(client, IDC_WORD_BOX);
    HWND edit = ::FindWindowExW(box, nullptr, L"Edit", nullptr);
    HWND translation = ::GetDlgItem(client, IDC_TRANSLATION_BOX);
    ASSERT_TRUE(edit && translation);
    // The system's font chooser takes the font it was offered.
    wl::ScopedFontDialogRunner fonts([](CHOOSEFONTW&) { return true; });

    // The walk collects clipped texts across all languages and reports them when it is destroyed
    // at the end of the test.
    ClippedTextsWalk walk;
    struct Step {
        unsigned command;
        const char* name;
        std::function<void(wl::Dialog&)> act;
    };
    // The order matters. CM_GERMAN switches the pair so that the German verbs can open, and
    // CM_ENGLISH switches back, so every language pass starts from pair 0. Steps with no act are
    // sent as plain commands that open no dialog.
    const Step steps[] = {
        {CM_HISTORY, "history", walk.Plain("history")},
        {CM_IRREGULAR_VERBS, "English verbs", walk.Plain("English verbs")},
        {CM_TRANSLATOR, "translator", [&](wl::Dialog& d) {
             // The slot choice comes first. The translator itself opens only after OK has closed
             // the choice, so its answer is armed before that click.
             walk.Check(d, "translator slots");
             Next([&](wl::Dialog& t) {  // opens once the choice of slots has closed
                 walk.Check(t, "translator");
                 ClickButton(t.Handle(), IDCANCEL);
             });
             ClickButton(d.Handle(), IDOK);
         }},
        {CM_KEYBOARD_CONFIG, "keyboard", walk.Plain("keyboard")},
        {CM_SORTING_SETUP, "sort order", walk.Plain("sort order")},
        {CM_OTHER_LANGUAGES, "languages", walk.Plain("languages")},
        {CM_CORRECT_WORD, "change word", walk.Plain("change word")},
        {CM_NEW_ENTRY, "add word", walk.Plain("add word")},
        {CM_DELETE_ENTRY, "delete word", walk.Plain("delete word")},
        {CM_DELETE_TRANSLATION, "delete translation", walk.Plain("delete translation")},
        {CM_DICTIONARY_CONFIG, "configuration",
         walk.WithInner("configuration", IDC_CONFIG_TOOLBAR, "toolbar", IDCANCEL, IDCANCEL)},
        {CM_FONT_SETUP, "fonts", walk.WithInner("fonts", IDC_FONTS_ORIGINAL, "script", IDCANCEL, IDOK)},
        {CM_ABOUT, "about", walk.WithInner("about", IDC_ABOUT_LICENCE, "licence", IDOK, IDOK)},
        {CM_UTILITY, "message", [&](wl::Dialog& d) {
             walk.Check(d, "message");
             // The message box's text area is also filled with every text of the string table in
             // turn.
             walk.CheckEveryText(d, "message", IDC_MESSAGE_TEXT, program_->Texts);
             ClickButton(d.Handle(), IDC_MESSAGE_OK);
         }},
        {CM_GERMAN, "", nullptr},
        {CM_IRREGULAR_VERBS, "German verbs", walk.Plain("German verbs")},
        {CM_ENGLISH, "", nullptr},
    };
    // Nine UI languages, the same count as the configuration dialog's language list.
    for (int language = 0; language < 9; ++language) {
        walk.SetLanguage(language, *program_);
        for (const Step& step : steps) {
            // A plain switch of the language pair, with no dialog to drive.
            if (!step.act) {
                ::SendMessageW(FrameHandle(), WM_COMMAND, step.command, 0);
                continue;
            }
            // "dog" looked up, its list line and a translation selected.
            ::SendMessageW(edit, EM_SETSEL, 0, -1);
            for (wchar_t ch : std::wstring(L"dog")) ::SendMessageW(edit, WM_CHAR, ch, 1);
            ::SendMessageW(box, CB_SETCURSEL, 0, 0);
            ::SendMessageW(translation, EM_SETSEL, 0, 3);
            EXPECT_TRUE(Command(step.command, step.act)) << language << " " << step.name;
        }
        // A search to its first hit and the question there (No ends it), then
        // the continued search, which goes on by itself, to its next hit.
        struct Search {
            unsigned command;
            const char* name;
        } searches[] = {{CM_LOCATE, "search"}, {CM_LOCATE_NEXT, "continue search"}};
        // Two dialogs each: the search dialog, then the question at the hit. The continued search
        // starts on its own, so its first step only checks the dialog and clicks nothing.
        for (const Search& search : searches) {
            DialogScript script;
            script.Then([&](wl::Dialog& d) {
                walk.Check(d, search.name);
                if (search.command == CM_LOCATE_NEXT) return;
                ::SetDlgItemTextW(d.Handle(), IDC_SEARCH_TEXT, L"do");
                ClickButton(d.Handle(), IDOK);
            });
            script.Then([&](wl::Dialog& q) {
                walk.Check(q, "search hit");
                ClickButton(q.Handle(), IDC_QUESTION_NO);
            });
            // Installs the script's steps as the dialog hook, answered in order.
            script.Arm();
            ::SendMessageW(FrameHandle(), WM_COMMAND, search.command, 0);
            wl::Dialog::SetTestHook(nullptr);
            // True only when both steps ran, meaning the hit was reached.
            EXPECT_TRUE(script.Done()) << language << " " << search.name;
        }
        // The longest question.
        Next([&](wl::Dialog& d) {
            // The question box, with every text of the table tried in its text area.
            walk.Check(d, "question");
            walk.CheckEveryText(d, "question", IDC_QUESTION_TEXT, program_->Texts);
            ClickButton(d.Handle(), IDC_QUESTION_NO);
        });
        // No is clicked, so AskYesNo must return false.
        EXPECT_FALSE(AskYesNo(*program_, app_->Frame(), lex::kTextModificationCaption, lex::kTextRestartQuestion));
        wl::Dialog::SetTestHook(nullptr);
    }
}

// Czech UI, which starts with history size 10 and letter A for pair 0.
TEST_F(Dialogs, ConfigurationCancelLeavesTheFileByteIdentical) {
    Open(1);
    const std::string before = FileBytes(ini_);
    // Several fields are changed, including the UI language, then the dialog is cancelled. No
    // restart is asked, and the file must keep every byte.
    EXPECT_FALSE(Configure([&](wl::Dialog& d) {
        SetItem(d, IDC_CONFIG_HISTORY, "50");
        SetItem(d, IDC_CONFIG_LETTER_FIRST, "Q");
        SetItem(d, IDC_CONFIG_DISK_FOLDER, folders_.Base);
        ::SendMessageW(d.GetItem(IDC_CONFIG_UI_LANGUAGE), CB_SETCURSEL, 4, 0);
        ClickButton(d.Handle(), IDCANCEL);
    }));
    EXPECT_EQ(FileBytes(ini_), before);
    // Memory keeps the old values too, not just the file.
    EXPECT_EQ(program_->Config.Dictionary.HistorySize, 10);
    EXPECT_EQ(program_->Config.LanguageLetters[0], 'A');
}

// Which changes need a restart: a new letter, UI language or toolbar.
TEST_F(Dialogs, ConfigurationRestartOnlyForLettersLanguageAndToolbar) {
    Open(0);
    // Opens the toolbar dialog and confirms it unchanged. That alone is enough for the restart
    // question, even when the configuration is cancelled afterwards.
    auto toolbarOk = [](wl::Dialog& d) {
        Next([](wl::Dialog& t) { ClickButton(t.Handle(), IDOK); });
        ClickButton(d.Handle(), IDC_CONFIG_TOOLBAR);
    };
    struct Case {
        const char* what;
        std::function<void(wl::Dialog&)> act;
        int closeWith;
        bool restart;
    };
    // The cases share one program and run in order. "letter case" retypes N as n, which counts as
    // no change; a UI language list with nothing selected is not a change either.
    const Case cases[] = {
        {"nothing", [](wl::Dialog&) {}, IDOK, false},
        {"names only", [](wl::Dialog& d) {
             SetItem(d, IDC_CONFIG_TITLE_FIRST + 13, "Elvish");
             SetItem(d, IDC_CONFIG_ORIGINAL_NAME_FIRST + 13, "Sindarin");
         }, IDOK, false},
        {"letter case", [](wl::Dialog& d) { SetItem(d, IDC_CONFIG_LETTER_FIRST + 1, "n"); }, IDOK, false},
        {"no language selected", [](wl::Dialog& d) {
             ::SendMessageW(d.GetItem(IDC_CONFIG_UI_LANGUAGE), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
         }, IDOK, false},
        {"another letter", [](wl::Dialog& d) { SetItem(d, IDC_CONFIG_LETTER_FIRST + 2, "U"); }, IDOK, true},
        {"UI language", [](wl::Dialog& d) {
             ::SendMessageW(d.GetItem(IDC_CONFIG_UI_LANGUAGE), CB_SETCURSEL, 3, 0);
         }, IDOK, true},
        {"toolbar then OK", toolbarOk, IDOK, true},
        {"toolbar then Cancel", toolbarOk, IDCANCEL, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Configure([&](wl::Dialog& d) {
                      c.act(d);
                      ClickButton(d.Handle(), c.closeWith);
                  }),
                  c.restart);
        ::WritePrivateProfileStringA("KOMM", "JAZ", "0", ini_.c_str());  // the language stays English
        // Undoes, in memory, the letter U that "another letter" typed for pair 2, so later cases
        // compare against R again.
        program_->Config.LanguageLetters[2] = 'R';
    }
    // The names case needed no restart, but its title was still written to file and memory: slot
    // 13 is key 6_1.
    EXPECT_EQ(Read("JAZYKY", "NadpisSlovniku6_1"), "Elvish");
    EXPECT_EQ(program_->Config.DictionaryTitles[13], "Elvish");
}

// The keyboard assignment's Configuration starts the keyboard program on the
// slot's file through the program's starter, shown normally (the restart and
// the utility are shown with SW_SHOW).
TEST_F(Dialogs, KeyboardConfigurationStartsTheKeyboardProgramShownNormally) {
    // Seeds the keyboard file path of slot 0, pair 0 direction 0, that the assignment dialog
    // shows.
    Write("TASTRIX", "TastrixO0_0", "C:\\k\\cs.tsb");
    Open(0);
    starts_.Install();
    EXPECT_TRUE(Command(CM_KEYBOARD_CONFIG, [&](wl::Dialog& d) {
        EXPECT_EQ(d.GetItemText(IDC_KA_ORIGINAL_PATH), "C:\\k\\cs.tsb");
        ClickButton(d.Handle(), IDC_KA_EDIT_ORIGINAL);
        ClickButton(d.Handle(), IDCANCEL);
    }));
    ASSERT_EQ(starts_.Started.size(), 1u);
    // The keyboard program is started with its path quoted and the slot's file quoted as its last
    // argument.
    EXPECT_EQ(starts_.Started[0], "\"" + folders_.Program + "ts.exe\" X 0 \"C:\\k\\cs.tsb\"");
    EXPECT_EQ(starts_.Shows, std::vector<int>{SW_SHOWNORMAL});
}

// Yes to the restart question starts the new copy and closes this one.
TEST_F(Dialogs, ConfigurationYesRestartsTheProgram) {
    Open(0);
    starts_.Install();
    HWND frame = FrameHandle();
    EXPECT_TRUE(Command(CM_DICTIONARY_CONFIG, [&](wl::Dialog& d) {
        // A new letter for pair 8, so the restart question follows OK.
        SetItem(d, IDC_CONFIG_LETTER_FIRST + 8, "W");
        ClickButton(d.Handle(), IDOK);
        // Armed after OK, which is still in time: the question opens only after the configuration
        // dialog's loop has returned.
        Next([&](wl::Dialog& q) { ClickButton(q.Handle(), IDC_QUESTION_YES); });
    }));
    ASSERT_EQ(starts_.Started.size(), 1u);
    EXPECT_EQ(starts_.Started[0], "\"" + folders_.Program + "lexora.exe\"");
    EXPECT_EQ(starts_.Shows, std::vector<int>{SW_SHOW});
    EXPECT_EQ(Read("JAZYKY", "Tlacitko8"), "W");
    // The frame's close runs from posted messages, so they are handled before checking that the
    // window is gone.
    wl::testing::PumpMessages();
    EXPECT_FALSE(::IsWindow(frame));
}

TEST_F(Dialogs, ConfigurationRefusesAnUnusableSeparator) {
    Open(0);
    // Each of these is refused: empty, a space, a letter in either case, and a digit.
    for (const char* typed : {"", " ", "a", "Q", "5"}) {
        SCOPED_TRACE(typed);
        EXPECT_FALSE(Configure([&](wl::Dialog& d) {
            SetItem(d, IDC_CONFIG_SEPARATOR, typed);
            // The history size is changed along with the separator, to show that a refused OK
            // writes nothing at all, not even the valid field.
            SetItem(d, IDC_CONFIG_HISTORY, "20");
            EXPECT_EQ(MessageAfter(d, IDOK), Text(lex::kTextSeparatorRefused));
            // The dialog stays open with the old separator put back, so the user can correct it.
            EXPECT_TRUE(::IsWindowVisible(d.Handle()));  // still open, the old separator back
            EXPECT_EQ(d.GetItemText(IDC_CONFIG_SEPARATOR), ".");
            ClickButton(d.Handle(), IDCANCEL);
        }));
        // The fixture's file has neither key, so "<missing>" proves nothing was written.
        EXPECT_EQ(Read("GRAMATIKA", "Znak oddelujici gramaticke poznamky"), "<missing>");
        EXPECT_EQ(Read("HISTORIE", "Maximalni pocet pamatovanych slov"), "<missing>");
        EXPECT_EQ(program_->Config.Dictionary.GrammarSeparator, '.');
    }
}

TEST_F(Dialogs, ConfigurationBrowsesForAFolderByAFileInIt) {
    Open(0);
    std::wstring initial;
    int shown = 0;
    // The first browse returns a file; the second is cancelled, to show that Cancel leaves the
    // field alone.
    wl::ScopedFileDialogRunner runner([&](OPENFILENAMEW& record, bool save) {
        ++shown;
        EXPECT_FALSE(save);
        initial = record.lpstrInitialDir ? record.lpstrInitialDir : L"";
        if (shown == 2) return false;  // Cancel
        wcscpy_s(record.lpstrFile, record.nMaxFile, L"C:\\data\\lexora files\\slo1.slo");
        return true;
    });
    EXPECT_FALSE(Configure([&](wl::Dialog& d) {
        SetItem(d, IDC_CONFIG_CD_FOLDER, " C:\\old ");
        ClickButton(d.Handle(), IDC_CONFIG_BROWSE_CD);
        // The initial folder comes from the field trimmed, with a backslash added.
        EXPECT_EQ(initial, L"C:\\old\\");
        // The field gets the chosen file's folder, including the trailing backslash.
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_CD_FOLDER), "C:\\data\\lexora files\\");
        SetItem(d, IDC_CONFIG_DISK_FOLDER, "D:\\kept\\");
        ClickButton(d.Handle(), IDC_CONFIG_BROWSE_DISK);
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_DISK_FOLDER), "D:\\kept\\");
        ClickButton(d.Handle(), IDCANCEL);
    }));
    // Exactly one chooser for each browse button.
    EXPECT_EQ(shown, 2);
}

// --- Toolbar icons --------------------------------------------------------------------------------

TEST_F(Dialogs, ToolbarIconsEditedAndWrittenTopToBottom) {
    Open(0);
    // Seeds the icon letters. Z, which has no icon, is dropped from the list, leaving 18 rows.
    std::string dropped = "AXCDXQRXGBXIJKLXOPZ";  // Z has no icon
    Write("TLAC", "RYCHLOIKONY", dropped);
    auto count = [](HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)); };
    auto selected = [](HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)); };
    // Reads the first character of each row, which is the icon's letter.
    auto letters = [](HWND list) {
        std::string out;
        const int n = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[128] = {};
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out += static_cast<char>(text[0]);
        }
        return out;
    };
    EXPECT_TRUE(Configure([&](wl::Dialog& d) {
        Next([&](wl::Dialog& t) {
            HWND left = t.GetItem(IDC_TOOLBAR_CATALOGUE), right = t.GetItem(IDC_TOOLBAR_ICONS);
            EXPECT_EQ(count(left), 19);
            // The catalogue shows each icon once, A to R and then X: 19 rows.
            EXPECT_EQ(letters(left), "ABCDEFGHIJKLMNOPQRX");
            EXPECT_EQ(letters(right), "AXCDXQRXGBXIJKLXOP");
            // Delete the first, then the last: the selection stays in place.
            ::SendMessageW(right, LB_SETCURSEL, 0, 0);
            ClickButton(t.Handle(), IDC_TOOLBAR_DELETE);
            EXPECT_EQ(selected(right), 0);
            ::SendMessageW(right, LB_SETCURSEL, count(right) - 1, 0);
            ClickButton(t.Handle(), IDC_TOOLBAR_DELETE);
            // After deleting the last row, the selection moves to the new last row.
            EXPECT_EQ(selected(right), count(right) - 1);
            EXPECT_EQ(letters(right), "XCDXQRXGBXIJKLXO");
            // Up at the top and down at the bottom do nothing.
            ::SendMessageW(right, LB_SETCURSEL, 0, 0);
            ClickButton(t.Handle(), IDC_TOOLBAR_UP);
            ::SendMessageW(right, LB_SETCURSEL, count(right) - 1, 0);
            ClickButton(t.Handle(), IDC_TOOLBAR_DOWN);
            EXPECT_EQ(letters(right), "XCDXQRXGBXIJKLXO");
            ::SendMessageW(right, LB_SETCURSEL, 1, 0);
            // Down moves the selected icon and the selection with it: C goes from row 1 to 2, then
            // to 3; Up brings it back to 2.
            ClickButton(t.Handle(), IDC_TOOLBAR_DOWN);
            EXPECT_EQ(selected(right), 2);
            ClickButton(t.Handle(), IDC_TOOLBAR_DOWN);
            EXPECT_EQ(letters(right), "XDXCQRXGBXIJKLXO");
            ClickButton(t.Handle(), IDC_TOOLBAR_UP);
            EXPECT_EQ(selected(right), 2);
            EXPECT_EQ(letters(right), "XDCXQRXGBXIJKLXO");
            // Copy: nothing without a catalogue selection; before the
            // selection, or at the end without one; the same icon twice.
            ClickButton(t.Handle(), IDC_TOOLBAR_COPY);
            EXPECT_EQ(count(right), 16);
            ::SendMessageW(left, LB_SETCURSEL, 4, 0);  // E
            ::SendMessageW(right, LB_SETCURSEL, 1, 0);
            // The icon is inserted before the selected row: E lands at row 1 and becomes the
            // selection.
            ClickButton(t.Handle(), IDC_TOOLBAR_COPY);
            EXPECT_EQ(selected(right), 1);
            ::SendMessageW(right, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            // With no row selected, the icon is added at the end: row 17, giving 18 rows.
            ClickButton(t.Handle(), IDC_TOOLBAR_COPY);
            EXPECT_EQ(selected(right), 17);
            EXPECT_EQ(letters(right), "XEDCXQRXGBXIJKLXOE");
            // At most 99 icons.
            for (int i = 0; i < 100; ++i) ClickButton(t.Handle(), IDC_TOOLBAR_COPY);
            EXPECT_EQ(count(right), 99);
            // Deleting 81 times at row 18 brings the list back to 99 - 81 = 18 rows, the list
            // expected in the file.
            for (int i = 0; i < 81; ++i) {
                ::SendMessageW(right, LB_SETCURSEL, 18, 0);
                ClickButton(t.Handle(), IDC_TOOLBAR_DELETE);
            }
            ClickButton(t.Handle(), IDOK);
        });
        ClickButton(d.Handle(), IDC_CONFIG_TOOLBAR);
        // The toolbar dialog's OK writes the key by itself: the key is written even though the
        // configuration is cancelled, and the restart question still comes.
        ClickButton(d.Handle(), IDCANCEL);
    }));
    EXPECT_EQ(Read("TLAC", "RYCHLOIKONY"), "XEDCXQRXGBXIJKLXOE");

    // Cancel writes nothing; an empty list stores an empty string.
    EXPECT_TRUE(Configure([&](wl::Dialog& d) {
        Next([&](wl::Dialog& t) {
            ::SendMessageW(t.GetItem(IDC_TOOLBAR_ICONS), LB_SETCURSEL, 0, 0);
            ClickButton(t.Handle(), IDC_TOOLBAR_DELETE);
            ClickButton(t.Handle(), IDCANCEL);
        });
        ClickButton(d.Handle(), IDC_CONFIG_TOOLBAR);
        // Read while the configuration is still open: the toolbar dialog's Cancel wrote nothing.
        EXPECT_EQ(Read("TLAC", "RYCHLOIKONY"), "XEDCXQRXGBXIJKLXOE");
        Next([&](wl::Dialog& t) {
            while (count(t.GetItem(IDC_TOOLBAR_ICONS)) > 0) {
                ::SendMessageW(t.GetItem(IDC_TOOLBAR_ICONS), LB_SETCURSEL, 0, 0);
                ClickButton(t.Handle(), IDC_TOOLBAR_DELETE);
            }
            ClickButton(t.Handle(), IDOK);
        });
        ClickButton(d.Handle(), IDC_CONFIG_TOOLBAR);
        ClickButton(d.Handle(), IDOK);
    }));
    // Once every row is deleted and OK is clicked, the key is stored as an empty string rather
    // than removed.
    EXPECT_EQ(Read("TLAC", "RYCHLOIKONY"), "");
}

// --- Sort order -----------------------------------------------------------------------------------

TEST_F(Dialogs, SortOrderWritesAllKeysAndRefusesASlotWithEntries) {
    // German UI, to check that sort type names come in the UI language.
    Open(3);  // German
    // One sort type list per slot, starting at IDC_SORT_TYPE_FIRST.
    auto sortList = [](wl::Dialog& d, int slot) { return d.GetItem(IDC_SORT_TYPE_FIRST + slot); };

    // Cancel writes nothing.
    const std::string before = FileBytes(ini_);
    EXPECT_TRUE(Command(CM_SORTING_SETUP, [&](wl::Dialog& d) {
        ::SendMessageW(sortList(d, 12), CB_SETCURSEL, 7, 0);
        ClickButton(d.Handle(), IDCANCEL);
    }));
    EXPECT_EQ(FileBytes(ini_), before);

    // A slot with entries keeps its type: a message, nothing written.
    EXPECT_TRUE(Command(CM_SORTING_SETUP, [&](wl::Dialog& d) {
        ::SendMessageW(sortList(d, 14), CB_SETCURSEL, 3, 0);
        // The dialog stays open, and slot 14's list goes back to its stored type 0.
        EXPECT_EQ(MessageAfter(d, IDOK), Text(lex::kTextSortTypeLocked));
        EXPECT_TRUE(::IsWindowVisible(d.Handle()));
        EXPECT_EQ(::SendMessageW(sortList(d, 14), CB_GETCURSEL, 0, 0), 0);
        ClickButton(d.Handle(), IDCANCEL);
    }));
    EXPECT_EQ(FileBytes(ini_), before);
    EXPECT_EQ(program_->Config.Dictionary.SortType[14], 0);

    // The names in the UI language; the fixed pairs cannot change; an empty
    // user slot can, at once; every key is written in order.
    EXPECT_TRUE(Command(CM_SORTING_SETUP, [&](wl::Dialog& d) {
        HWND list12 = sortList(d, 12);
        // Eleven sort types are listed. Entry 1 must show the Czech sorting name, as the German UI
        // texts give it.
        EXPECT_EQ(::SendMessageW(list12, CB_GETCOUNT, 0, 0), 11);
        wchar_t name[64] = {};
        ::SendMessageW(list12, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(name));
        EXPECT_EQ(std::wstring(name), wl::ToWide(Text(lex::kTextSortingCzech), CodePage()));
        EXPECT_EQ(::SendMessageW(sortList(d, 4), CB_GETCURSEL, 0, 0), 3);
        // Slot 11 belongs to a fixed pair and is disabled; user slot 12 is enabled.
        EXPECT_FALSE(::IsWindowEnabled(sortList(d, 11)));
        EXPECT_TRUE(::IsWindowEnabled(sortList(d, 12)));
        EXPECT_EQ(d.GetItemText(IDC_SORT_TITLE_FIRST + 2), program_->Config.DictionaryTitles[2]);
        ::SendMessageW(list12, CB_SETCURSEL, 10, 0);
        ::SendMessageW(sortList(d, 17), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);  // no selection: unchanged
        ClickButton(d.Handle(), IDOK);
    }));
    EXPECT_EQ(program_->Config.Dictionary.SortType[12], 10);
    // All keys are written, in slot order, including those whose type did not change.
    EXPECT_EQ(WrittenSortKeys(ini_), SortKeysInSlotOrder());
    // Slot 12 is pair 6, direction 0.
    EXPECT_EQ(Read("JAZYKY", "Razeni6_0"), "10");
    EXPECT_EQ(Read("JAZYKY", "Razeni8_1"), "1");
    EXPECT_EQ(Read("JAZYKY", "Razeni2_0"), "3");
    // The settings layer reads the new value back from the file.
    EXPECT_EQ(program_->Settings.ReadSortType(12), 10);
}

// --- Fonts ---------------------------------------------------------------------------------------------

TEST_F(Dialogs, FontChoiceSavesTheFourteenKeysAndReplacesTheHandle) {
    Open(0);
    // The chooser always returns this font with the ANSI character set. The case table then shows
    // that the script chosen afterwards decides the stored set.
    LOGFONTW chosen{};
    chosen.lfHeight = -16;
    chosen.lfWeight = 400;
    chosen.lfCharSet = ANSI_CHARSET;
    chosen.lfPitchAndFamily = 34;
    wcscpy_s(chosen.lfFaceName, L"Tahoma");
    bool answer = true;
    int choosers = 0;
    wl::ScopedFontDialogRunner runner([&](CHOOSEFONTW& record) {
        ++choosers;
        // The chooser is limited to sizes 8 to 18.
        EXPECT_EQ(record.nSizeMin, 8);
        EXPECT_EQ(record.nSizeMax, 18);
        if (answer) *record.lpLogFont = chosen;
        return answer;
    });

    // Per slot and field the script list opens on its own entry; OK there
    // stores that script.
    struct Case { int slot; int button; int type; int preselected; BYTE stored; };
    // Type 0 is the original, 1 the translation and 2 the pronunciation; they match sections TTFO,
    // TTFT and TTFV. "preselected" is the script list entry it opens on, and "stored" is the set
    // found in the file and in the font afterwards.
    const Case cases[] = {
        {4, IDC_FONTS_ORIGINAL, 0, 5, 204},       {4, IDC_FONTS_PRONUNCIATION, 2, 5, 204},
        {5, IDC_FONTS_TRANSLATION, 1, 5, 204},    {5, IDC_FONTS_ORIGINAL, 0, 4, 238},
        {0, IDC_FONTS_ORIGINAL, 0, 0, 0},         {1, IDC_FONTS_TRANSLATION, 1, 0, 0},
        {12, IDC_FONTS_ORIGINAL, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " type " << c.type);
        HFONT old = program_->Fonts[c.type][c.slot];
        int preselected = -1;
        EXPECT_TRUE(Command(CM_FONT_SETUP, [&](wl::Dialog& d) {
            HWND slots = d.GetItem(IDC_FONTS_SLOTS);
            EXPECT_EQ(::SendMessageW(slots, LB_GETCOUNT, 0, 0), 20);
            EXPECT_EQ(::SendMessageW(slots, LB_GETCURSEL, 0, 0), program_->CurrentSlot());
            ::SendMessageW(slots, LB_SETCURSEL, c.slot, 0);
            // The script list opens after the chooser, inside the field button's click, so its
            // answer is armed before that click.
            Next([&](wl::Dialog& s) {
                preselected = static_cast<int>(::SendMessageW(s.GetItem(IDC_SCRIPT_LIST), CB_GETCURSEL, 0, 0));
                ClickButton(s.Handle(), IDOK);
            });
            ClickButton(d.Handle(), c.button);
            ClickButton(d.Handle(), IDOK);
        }));
        EXPECT_EQ(preselected, c.preselected);
        const char* sections[] = {"TTFO", "TTFT", "TTFV"};
        const std::string section = sections[c.type] + std::to_string(c.slot);
        // All 14 LOGFONT fields are written, in this order.
        EXPECT_EQ(SectionKeys(ini_, section),
                  (std::vector<std::string>{"lfHeight", "lfWidth", "lfEscapement", "lfOrientation", "lfWeight",
                                            "lfItalic", "lfUnderline", "lfStrikeOut", "lfCharSet", "lfOutPrecision",
                                            "lfClipPrecision", "lfQuality", "lfPitchAndFamily", "lfFaceName"}));
        EXPECT_EQ(Read(section, "lfCharSet"), std::to_string(c.stored));
        EXPECT_EQ(Read(section, "lfFaceName"), "Tahoma");
        EXPECT_EQ(Read(section, "lfHeight"), "-16");
        HFONT now = program_->Fonts[c.type][c.slot];
        EXPECT_NE(now, old);
        LOGFONTA font{};
        ASSERT_EQ(::GetObjectA(now, sizeof font, &font), static_cast<int>(sizeof font));
        EXPECT_EQ(font.lfCharSet, c.stored);
        EXPECT_EQ(program_->FontCharSets[c.type][c.slot], c.stored);
        // A deleted GDI handle has no object type, so this shows that the old font was released.
        EXPECT_EQ(::GetObjectType(old), 0u);  // the replaced handle is gone
    }

    // The views of the current slot draw with the new handle at once.
    EXPECT_TRUE(Command(CM_FONT_SETUP, [&](wl::Dialog& d) {
        Next([&](wl::Dialog& s) { ClickButton(s.Handle(), IDOK); });
        ClickButton(d.Handle(), IDC_FONTS_TRANSLATION);  // slot 0, the current one
        ClickButton(d.Handle(), IDOK);
    }));
    HWND client = ::FindWindowExW(FrameHandle(), nullptr, L"#32770", nullptr);
    // The current slot's views take the new handle at once, with no restart.
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageW(::GetDlgItem(client, IDC_TRANSLATION_BOX), WM_GETFONT, 0, 0)),
              program_->Fonts[1][0]);
    EXPECT_EQ(Read("TTFT0", "lfCharSet"), "238");

    // Cancel of the script list keeps the created font's script.
    EXPECT_TRUE(Command(CM_FONT_SETUP, [&](wl::Dialog& d) {
        ::SendMessageW(d.GetItem(IDC_FONTS_SLOTS), LB_SETCURSEL, 6, 0);
        Next([&](wl::Dialog& s) { ClickButton(s.Handle(), IDCANCEL); });
        ClickButton(d.Handle(), IDC_FONTS_TRANSLATION);
        ClickButton(d.Handle(), IDOK);
    }));
    // With the script list cancelled, the chooser's ANSI set is kept.
    EXPECT_EQ(Read("TTFT6", "lfCharSet"), "0");

    // Cancelling the chooser changes nothing.
    answer = false;
    // Taken before the last case: a cancelled chooser must leave the file untouched.
    const std::string before = FileBytes(ini_);
    HFONT kept = program_->Fonts[1][7];
    EXPECT_TRUE(Command(CM_FONT_SETUP, [&](wl::Dialog& d) {
        ::SendMessageW(d.GetItem(IDC_FONTS_SLOTS), LB_SETCURSEL, 7, 0);
        ClickButton(d.Handle(), IDC_FONTS_TRANSLATION);
        ::SendMessageW(d.Handle(), WM_CLOSE, 0, 0);  // the close box
    }));
    EXPECT_EQ(FileBytes(ini_), before);
    EXPECT_EQ(program_->Fonts[1][7], kept);
    // Ten choosers in all: the 7 cases plus the 3 commands after them.
    EXPECT_EQ(choosers, 10);
}

// --- Direction -------------------------------------------------------------------------------------

TEST_F(Dialogs, OtherLanguagesChooseTheCurrentSlot) {
    Open(0);
    ::SetWindowPos(FrameHandle(), nullptr, 40, 30, 700, 500, SWP_NOZORDER);
    struct Case {
        const char* what;
        int select;  // -1: none
        int how;     // 0 double click, 1 OK, 2 close box
        int slot;    // afterwards
    };
    // The slot carries over from case to case. OK with no selection and the close box both leave
    // the 12 chosen before, even though the close box case selects 1.
    const Case cases[] = {
        {"double click", 3, 0, 3}, {"OK", 12, 1, 12}, {"OK without selection", -1, 1, 12},
        {"close box", 1, 2, 12},   {"unnamed user pair", 14, 0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Command(CM_OTHER_LANGUAGES, [&](wl::Dialog& d) {
            RECT frame{}, dialog{};
            ::GetWindowRect(FrameHandle(), &frame);
            ::GetWindowRect(d.Handle(), &dialog);
            EXPECT_EQ(dialog.right, frame.right);
            EXPECT_EQ(dialog.top, frame.top);
            HWND list = d.GetItem(IDC_LANGUAGES_LIST);
            EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 20);
            EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), program_->CurrentSlot());
            wchar_t title[128] = {};
            ::SendMessageW(list, LB_GETTEXT, 14, reinterpret_cast<LPARAM>(title));
            EXPECT_EQ(std::wstring(title), L"X");
            ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(c.select), 0);
            // A double click is sent as the list's LBN_DBLCLK notification.
            if (c.how == 0)
                ::SendMessageW(d.Handle(), WM_COMMAND, MAKEWPARAM(IDC_LANGUAGES_LIST, LBN_DBLCLK),
                               reinterpret_cast<LPARAM>(list));
            else if (c.how == 1)
                ClickButton(d.Handle(), IDOK);
            else
                ::SendMessageW(d.Handle(), WM_CLOSE, 0, 0);
        }));
        EXPECT_EQ(program_->CurrentSlot(), c.slot);
    }
}

// --- About ---------------------------------------------------------------------------------------------

TEST_F(Dialogs, AboutListsTitlesAndCountsAndShowsTheLicence) {
    Open(0);
    const lex::DictionarySettings& d = program_->Config.Dictionary;
    // The count field of a slot's translations file; a field of fewer than
    // four bytes ends the file.
    auto setCount = [&](int slot, const std::string& countBytes) {
        // The count field is the four bytes at offset 40. A field of exactly four bytes keeps the
        // rest of the file behind it; a shorter one cuts the file right after it.
        std::string bytes = FileBytes(d.UserTranslationsPaths[slot]);
        const std::string rest = countBytes.size() == 4 && bytes.size() > 44 ? bytes.substr(44) : "";
        WriteFile(d.UserTranslationsPaths[slot], bytes.substr(0, 40) + countBytes + rest);
    };
    // 1234 in little-endian order.
    setCount(0, std::string("\xD2\x04\x00\x00", 4));  // 1234
    setCount(3, std::string("\x05\x00", 2));          // too short
    // Each count line begins with 27 spaces, 16 dots and a space.
    const std::string dots = std::string(27, ' ') + std::string(16, '.') + " ";
    auto lines = [&](wl::Dialog& about) {
        std::vector<std::string> out;
        HWND list = about.GetItem(IDC_ABOUT_CONTENTS);
        const int n = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            wchar_t text[256] = {};
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            out.push_back(wl::FromWide(text, 1252));
        }
        return out;
    };
    EXPECT_TRUE(Command(CM_ABOUT, [&](wl::Dialog& about) {
        const std::vector<std::string> shown = lines(about);
        ASSERT_EQ(shown.size(), 40u);
        EXPECT_EQ(shown[0], program_->Config.DictionaryTitles[0]);
        EXPECT_EQ(shown[1], dots + "1234");
        EXPECT_EQ(shown[7], dots + "0");   // slot 3: too short
        EXPECT_EQ(shown[38], "X");
        EXPECT_EQ(shown[39], dots + "0");  // slot 19: no file
        EXPECT_EQ(about.GetItemText(IDC_ABOUT_VERSION), Text(lex::kTextAboutVersion));
        // The licence: missing first.
        Next([&](wl::Dialog& licence) {
            // With no licence file, the licence dialog still opens and shows this text.
            EXPECT_EQ(licence.GetItemText(IDC_LICENCE_TEXT), "error opening file");
            EXPECT_EQ(licence.GetText(), "Licence Agreement...");
            ClickButton(licence.Handle(), IDOK);
        });
        ClickButton(about.Handle(), IDC_ABOUT_LICENCE);
        // One long line, shown whole: longer than a line buffer of a few
        // thousand bytes, short enough for the word-wrapping edit to show at once.
        std::string longLine(5000, 'w');
        WriteFile(folders_.Program + "licence.txt", "Terms\r\n\r\n" + longLine + "\nlast line");
        Next([&](wl::Dialog& licence) {
            // The bare "\n" before "last line" is shown as "\r\n", and the last line gets a "\r\n"
            // added at its end.
            EXPECT_EQ(licence.GetItemText(IDC_LICENCE_TEXT), "Terms\r\n\r\n" + longLine + "\r\nlast line\r\n");
            ClickButton(licence.Handle(), IDOK);
        });
        ClickButton(about.Handle(), IDC_ABOUT_LICENCE);
        ClickButton(about.Handle(), IDOK);
    }));
    // The counts are read again at every opening.
    setCount(0, std::string("\x07\x00\x00\x00", 4));
    EXPECT_TRUE(Command(CM_ABOUT, [&](wl::Dialog& about) {
        // A new count after the first opening shows that the file is read again each time.
        EXPECT_EQ(lines(about)[1], dots + "7");
        ClickButton(about.Handle(), IDOK);
    }));
}

// --- Focus after the dialogs -------------------------------------------------------------

// Keys pressed as a user presses them: through the system's input, to the
// window in front (`shift` held down with them when set).
void PressKeys(std::initializer_list<UINT> keys, UINT modifier = 0) {
    // SendInput delivers keys to whatever window is in front, which is why the focus test first
    // brings the frame to the front.
    std::vector<INPUT> input;
    auto add = [&](UINT vk, bool up) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = static_cast<WORD>(vk);
        // The scan code is filled in as well, so the input looks like a real key press.
        in.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        input.push_back(in);
    };
    // The modifier goes down before all the keys and comes up after them.
    if (modifier) add(modifier, false);
    for (UINT vk : keys) {
        add(vk, false);
        add(vk, true);
    }
    if (modifier) add(modifier, true);
    ::SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

// Handles this thread's messages until `done` holds; false after a generous
// deadline.
bool PumpUntil(const std::function<bool()>& done) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        wl::testing::PumpMessages();
        if (done()) return true;
        // The unsigned subtraction still gives the right elapsed time when the tick count wraps.
        if (::GetTickCount() - start >= wl::testing::kWatchdogMs) return false;
        ::Sleep(10);
    }
}

// Every dialog that a command of the frame opens, closed with Esc: the next
// key the user presses goes where keys went before the command, to the word
// box, or to the translation box when that had the focus.
TEST_F(Dialogs, TypingGoesOnInTheBoxThatHadTheFocusAfterEveryDialog) {
    Open(0);
    starts_.Install();
    HWND frame = FrameHandle();
    HWND client = ::FindWindowExW(frame, nullptr, L"#32770", nullptr);
    HWND box = ::GetDlgItem(client, IDC_WORD_BOX);
    HWND edit = ::FindWindowExW(box, nullptr, L"Edit", nullptr);
    HWND translation = ::GetDlgItem(client, IDC_TRANSLATION_BOX);
    ASSERT_TRUE(edit && translation);
    ::SetForegroundWindow(frame);
    // Pressed keys reach only the foreground window, so the test cannot go on until the frame is
    // in front.
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == frame; }));

    const struct {
        unsigned id;
        const char* name;
    } commands[] = {
        {CM_HISTORY, "history"},           {CM_IRREGULAR_VERBS, "verbs"},
        {CM_TRANSLATOR, "translator"},     {CM_LOCATE, "locate"},
        {CM_LOCATE_NEXT, "locate next"},   {CM_KEYBOARD_CONFIG, "keyboard"},
        {CM_SORTING_SETUP, "sorting"},     {CM_OTHER_LANGUAGES, "other languages"},
        {CM_CORRECT_WORD, "change word"},  {CM_NEW_ENTRY, "new entry"},
        {CM_DELETE_ENTRY, "delete entry"}, {CM_DELETE_TRANSLATION, "delete translation"},
        {CM_DICTIONARY_CONFIG, "configuration"}, {CM_FONT_SETUP, "fonts"},
        {CM_ABOUT, "about"},
    };
    // Each command is run twice: once with the focus in the word box, once with it in the
    // translation box.
    for (bool inTranslation : {false, true}) {
        for (const auto& c : commands) {
            SCOPED_TRACE(testing::Message() << c.name << (inTranslation ? " from the translation box" : ""));
            // "dog" looked up, its list line and a translation selected, for
            // the commands that need them.
            ::SendMessageW(edit, EM_SETSEL, 0, -1);
            for (wchar_t ch : std::wstring(L"dog")) ::SendMessageW(edit, WM_CHAR, ch, 1);
            ::SendMessageW(box, CB_SETCURSEL, 0, 0);
            ::SendMessageW(translation, EM_SETSEL, 0, 3);
            ::SetFocus(inTranslation ? translation : edit);
            // Shows that the lookup text is in place before the dialog opens.
            ASSERT_EQ(wl::testing::WideText(edit), L"dog");

            // Esc for the dialog and for each one that comes after it (the
            // messages of a search that goes on at once).
            bool opened = false;
            // The hook re-arms itself before pressing Esc, so every dialog that follows in the
            // same chain also gets Esc. Esc is queued input, handled by the dialog's own loop
            // after this step returns.
            std::function<void(wl::Dialog&)> escape = [&](wl::Dialog&) {
                opened = true;
                // The std::function refers to itself, so it must stay alive until the command
                // returns.
                wl::Dialog::SetTestHook(escape);
                PressKeys({VK_ESCAPE});
            };
            wl::Dialog::SetTestHook(escape);
            ::SetTimer(frame, kWatchdogTimer, kWatchdogMs, Watchdog);
            ::SendMessageW(frame, WM_COMMAND, c.id, 0);
            ::KillTimer(frame, kWatchdogTimer);
            wl::Dialog::SetTestHook(nullptr);
            EXPECT_TRUE(opened);
            EXPECT_FALSE(program_->DialogOpen());

            if (inTranslation) {
                // Ctrl+Home, then Shift+Right selects the first letter of the translations.
                PressKeys({VK_HOME}, VK_CONTROL);
                PressKeys({VK_RIGHT}, VK_SHIFT);
                // Set to 99 so that the failure message shows when the selection was never read.
                DWORD start = 99, end = 99;
                EXPECT_TRUE(PumpUntil([&] {
                    ::SendMessageW(translation, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                   reinterpret_cast<LPARAM>(&end));
                    return start == 0 && end == 1;
                })) << "translation selection " << start << ".." << end << ", focus " << ::GetFocus();
                EXPECT_EQ(wl::testing::WideText(edit), L"dog");
            } else {
                // End then X (typed as lowercase x) gives "dogx" only if the word box has the
                // focus.
                PressKeys({VK_END, 'X'});
                EXPECT_TRUE(PumpUntil([&] { return wl::testing::WideText(edit) == L"dogx"; }))
                    << wl::FromWide(wl::testing::WideText(edit), CP_UTF8) << ", focus " << ::GetFocus();
            }
            wl::testing::PumpMessages();
        }
    }
    // None of these dialogs, closed with Esc, starts another program, the keyboard assignment
    // included.
    EXPECT_TRUE(starts_.Started.empty());
}

}  // namespace
