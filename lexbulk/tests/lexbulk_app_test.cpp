// lexbulk in this process: the start gate and restart command line, the
// menus and bars of the UI languages, and the dialogs of the menu commands
// driven with real messages against their real controls.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "lexbulk/src/bulk_dialogs.h"
#include "core/dialogs/settings_dialogs.h"
#include "core/dialogs/tests/add_refusal_cases.h"
#include "core/files/testing/faulty_file_system.h"
#include "core/texts/text_ids.h"
#include "core/ui/lexcoreui_ids.h"
#include "lexora/tests/dialog_command_testing.h"
#include "lexbulk/src/lexbulk_frame.h"
#include "lexbulk/src/lexbulk_ids.h"
#include "lexora/tests/test_data.h"
#include "winlib/common_dialogs.h"
#include "winlib/testing.h"
#include "winlib/testing/dialog_script.h"
#include "winlib/testing/start_recorder.h"
#include "winlib/text.h"

using namespace lexbulk;
using namespace lexora_test;
using wl::testing::ClickButton;

namespace {

// Only exactly one extra argument spelled start in lower case opens the utility. Upper case, a
// repeat or a trailing space are all refused.
TEST(StartGate, OnlyTheOneWordStart) {
    struct Case {
        std::vector<const wchar_t*> argv;
        bool start;
    } cases[] = {
        {{L"LEXBULK.exe"}, false},
        {{L"LEXBULK.exe", L"start"}, true},
        {{L"LEXBULK.exe", L"START"}, false},
        {{L"LEXBULK.exe", L"start", L"start"}, false},
        {{L"LEXBULK.exe", L"start "}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.start, IsStartCommand(static_cast<int>(c.argv.size()), c.argv.data())) << c.argv.size();
    // ProgramFolderOf keeps the trailing backslash, and StartCommandLine appends the executable
    // name to it and quotes the whole path before the start argument.
    EXPECT_EQ("C:\\Program Files\\Lex\\", ProgramFolderOf("C:\\Program Files\\Lex\\LEXBULK.exe"));
    EXPECT_EQ("\"C:\\Program Files\\Lex\\LEXBULK.exe\" start", StartCommandLine("C:\\Program Files\\Lex\\"));
}

// Answers the dialogs that open one after another (message boxes included),
// each by the next step, and keeps the texts of the message boxes.
class DialogScript : public wl::testing::DialogScript {
public:
    // A message box: keeps its text and answers with `button`.
    void Answer(int button) {
        // The text control is looked up first as a message box and then as a question, so both
        // kinds of box can be answered the same way.
        Then([this, button](wl::Dialog& d) {
            HWND text = ::GetDlgItem(d.Handle(), IDC_MESSAGE_TEXT);
            if (!text) text = ::GetDlgItem(d.Handle(), IDC_QUESTION_TEXT);
            messages.push_back(wl::testing::WideText(text));
            ClickButton(d.Handle(), button);
        });
    }
    std::vector<std::wstring> messages;
};

// Converts a UI text to wide characters with the program's UI code page, so it can be compared
// with what a control shows.
std::wstring English(Program& p, int id) {
    return wl::ToWide(p.Texts.LoadText(id), p.UiCodePage());
}

class Lexbulk : public ::testing::Test {
protected:
    // Each test gets fresh folders and a dictionary with files for slots 0, 1, 12 and 13. Three
    // entries are written into it: tea and milk in slot 0, and hus in slot 12.
    void SetUp() override {
        folders_ = MakeFolders("lexbulk app test");
        ASSERT_TRUE(MakeDictionary(folders_, {0, 1, 12, 13},
                                   {{0, "tea", "caj", "ti:"}, {0, "milk", "mleko", ""}, {12, "hus", "goose", ""}}));
        ini_ = folders_.Base + "lx2000.ini";
    }
    // The frame window is destroyed and pending messages pumped before the app and program go, so
    // no message reaches a deleted frame.
    void TearDown() override {
        if (app_ && app_->Frame() && app_->Frame()->Handle()) ::DestroyWindow(app_->Frame()->Handle());
        wl::testing::PumpMessages();
        app_.reset();
        program_.reset();
        RemoveFolder(folders_.Base);
    }

    void Open(int uiLanguage) {
        // The settings file is written with the chosen language before Program reads it, and the
        // program folder is overridden so restart command lines point into the test folders.
        WriteStartSettings(folders_, ini_, uiLanguage);
        HINSTANCE instance = ::GetModuleHandleW(nullptr);
        program_ = std::make_unique<Program>(instance, ini_);
        program_->Config.ProgramFolder = folders_.Program;
        app_ = std::make_unique<TDrawApp>(instance, *program_);
        app_->InitMainWindow();
        ASSERT_TRUE(app_->Frame() && app_->Frame()->Handle());
    }
    HWND FrameHandle() const { return app_->Frame()->Handle(); }
    std::wstring MenuText(int position) const {
        wchar_t text[128] = {};
        ::GetMenuStringW(::GetMenu(FrameHandle()), position, text, 128, MF_BYPOSITION);
        return text;
    }
    wl::CommandEnabler Enabler(unsigned id) {
        // The frame fills the enabler through its message table, so the result shows what its Ce
        // handler set for that command.
        wl::CommandEnabler ce(id, program_->UiCodePage());
        app_->Frame()->EnableCommand(ce);
        return ce;
    }
    // Whether the slot holds the word (a whole-word match).
    bool Holds(int slot, const std::string& word) {
        // LookupWord may return nearby words, so the first row must equal the word exactly for it
        // to count as held.
        std::vector<lex::ResultRow> rows;
        lex::LookupWord(*program_->Engine, word, rows, slot);
        return !rows.empty() && rows[0].Word == word;
    }
    void WriteText(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::string ReadText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Runs a dialog with the script; true when every step ran.
    bool Run(wl::Dialog& dialog, DialogScript& script) {
        // The script hooks the next dialogs before Execute blocks. The hook is cleared after
        // Execute so later dialogs run unscripted.
        script.Arm();
        dialog.Execute();
        wl::Dialog::SetTestHook(nullptr);
        return script.Done();
    }
    // Control texts are written in code page 1250.
    void SetItem(HWND dialog, int id, const std::string& text) { wl::SetItemText(dialog, id, text, 1250); }

    TestFolders folders_;
    std::string ini_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<TDrawApp> app_;
};

// Language 0 gives the English menu, 1 the Czech menu with a status bar, and 9 no menu at all. The
// toolbar exists in every case.
TEST_F(Lexbulk, MenusAndBarsOfTheUiLanguages) {
    struct Case {
        int language;
        const wchar_t* firstMenu;  // null: no menu
        bool statusBar;
    } cases[] = {{0, L"&Entries", false}, {1, L"&Hesla", true}, {9, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Open(c.language);
        if (c.firstMenu) {
            EXPECT_EQ(c.firstMenu, MenuText(0));
            // Each language's menu has four top-level items.
            EXPECT_EQ(4, ::GetMenuItemCount(::GetMenu(FrameHandle())));
        } else {
            EXPECT_EQ(nullptr, ::GetMenu(FrameHandle()));
        }
        EXPECT_EQ(c.statusBar, ::FindWindowExW(FrameHandle(), nullptr, STATUSCLASSNAMEW, nullptr) != nullptr);
        HWND toolbar = ::FindWindowExW(FrameHandle(), nullptr, TOOLBARCLASSNAMEW, nullptr);
        ASSERT_NE(nullptr, toolbar);
        // 13 counts the separators too.
        EXPECT_EQ(13, ::SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
        // Each language needs a fresh program. SetUp after TearDown leaves new folders, so the
        // framework's own TearDown still has something to remove.
        TearDown();
        SetUp();
    }
}

TEST_F(Lexbulk, CommandEnablers) {
    Open(0);
    // Every command is available, the shared settings dialogs included.
    for (unsigned id : {CM_BULK_EXPORT, CM_BULK_IMPORT, CM_BULK_LOAD_WORDS, CM_BULK_ARCHIVE_LOAD,
                        CM_BULK_ARCHIVE_SAVE, CM_BULK_INITIALISATION, CM_BULK_HELP, CM_BULK_CONFIGURATION,
                        CM_BULK_FONT_SETUP, CM_BULK_SORT_SETUP, CM_BULK_ABOUT})
        EXPECT_TRUE(Enabler(id).Enabled()) << id;
    // The enablers load their texts at the time they run, so they match the texts of the open UI
    // language.
    EXPECT_EQ(program_->Texts.LoadText(lex::kTextMenuExport), Enabler(CM_BULK_EXPORT).Text());
    EXPECT_EQ(program_->Texts.LoadText(lex::kTextMenuArchive), Enabler(CM_BULK_ARCHIVE_SAVE).Text());
    EXPECT_EQ(program_->Texts.LoadText(lex::kTextMenuSortingSetup), Enabler(CM_BULK_SORT_SETUP).Text());
    // The about button of the control bar as the frame leaves it.
    app_->Frame()->UpdateCommands();
    HWND toolbar = ::FindWindowExW(FrameHandle(), nullptr, TOOLBARCLASSNAMEW, nullptr);
    EXPECT_NE(0, ::SendMessageW(toolbar, TB_ISBUTTONENABLED, CM_BULK_ABOUT, 0));
}

TEST_F(Lexbulk, RestartStartsAQuotedStartCommandAndCloses) {
    Open(0);
    wl::testing::StartRecorder starts;
    starts.Install();
    // The recorder takes the start in place of a real process, so exactly one command line is
    // seen.
    app_->Frame()->Restart();
    ASSERT_EQ(starts.Started.size(), 1u);
    EXPECT_EQ("\"" + folders_.Program + "LEXBULK.exe\" start", starts.Started[0]);
    EXPECT_EQ(starts.Shows, std::vector<int>{SW_SHOW});
    MSG msg;
    // PM_NOREMOVE leaves the posted WM_CLOSE in the queue, so TearDown still finds the frame.
    EXPECT_TRUE(::PeekMessageW(&msg, FrameHandle(), WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
}

// The first question is answered No with only slot 12 chosen, and slot 12 keeps its word. A second
// OK is answered Yes and empties slot 12, while slot 13's file and slot 0's words stay.
TEST_F(Lexbulk, InitialisationEmptiesTheChosenUserSlotsAndTheLogs) {
    Open(0);
    ASSERT_TRUE(Holds(12, "hus"));
    const std::string slot13 = ReadText(program_->Config.Dictionary.NodePaths[13]);
    DialogScript script;
    // No: nothing changes, the dialog stays.
    script.Then([&](wl::Dialog& d) {
        // The list opens with eight items, all selected.
        EXPECT_EQ(8, ::SendDlgItemMessageW(d.Handle(), IDC_BULK_SLOT_LIST, LB_GETSELCOUNT, 0, 0));
        ClickButton(d.Handle(), IDC_BULK_DESELECT_ALL);
        EXPECT_EQ(0, ::SendDlgItemMessageW(d.Handle(), IDC_BULK_SLOT_LIST, LB_GETSELCOUNT, 0, 0));
        ::SendDlgItemMessageW(d.Handle(), IDC_BULK_SLOT_LIST, LB_SETSEL, TRUE, 0);  // slot 12
        ClickButton(d.Handle(), IDOK);
        EXPECT_TRUE(Holds(12, "hus"));
        // The same OK runs again, this time meeting the Yes answer queued after the No.
        ClickButton(d.Handle(), IDOK);
    });
    script.Answer(IDC_QUESTION_NO);
    script.Answer(IDC_QUESTION_YES);
    TInicializaceWindow dialog(app_->Frame(), *program_);
    ASSERT_TRUE(Run(dialog, script));
    // Only the first of the two recorded texts is checked against the erase question.
    ASSERT_EQ(2u, script.messages.size());
    EXPECT_EQ(English(*program_, lex::kTextEraseQuestion), script.messages[0]);
    EXPECT_FALSE(Holds(12, "hus"));
    EXPECT_EQ(slot13, ReadText(program_->Config.Dictionary.NodePaths[13]));
    EXPECT_TRUE(Holds(0, "tea"));
    // The action log has a fixed expected size after the erase.
    EXPECT_EQ(18, FileSize(folders_.ActionLog));
}

TEST_F(Lexbulk, ArchiveSaveThenLoadIntoEmptiedSlots) {
    Open(0);
    const std::string archive = folders_.Base + "user words.ars";
    DialogScript script;
    // The slots whose files exist (a missing slot stops the save).
    auto chooseSlots = [&](wl::Dialog& d) {
        SetItem(d.Handle(), IDC_BULK_PATH, archive);
        ClickButton(d.Handle(), IDC_BULK_DESELECT_ALL);
        for (int s : {0, 1, 12, 13}) ::SendDlgItemMessageW(d.Handle(), IDC_BULK_SLOT_LIST, LB_SETSEL, TRUE, s);
        ClickButton(d.Handle(), IDOK);
    };
    script.Then(chooseSlots);
    // After the done box the dialog stays open, so IDCANCEL is posted to its owner to end Execute.
    script.Then([&](wl::Dialog& box) {
        script.messages.push_back(wl::testing::WideText(::GetDlgItem(box.Handle(), IDC_MESSAGE_TEXT)));
        HWND owner = ::GetParent(box.Handle());
        ClickButton(box.Handle(), IDOK);
        ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
    });
    ArchiveDialog save(app_->Frame(), *program_, ArchiveDialog::kSave);
    ASSERT_TRUE(Run(save, script));
    ASSERT_EQ(1u, script.messages.size());
    EXPECT_EQ(English(*program_, lex::kTextArchiveDone), script.messages[0]);
    // 3 is the three entries written in SetUp.
    EXPECT_EQ(3, save.SaveJob().Count());

    // CreateSlotFiles empties slots 0 and 12 before the load.
    for (int s : {0, 12}) ASSERT_EQ(1, lex::CreateSlotFiles(*program_->Engine, s));
    ASSERT_FALSE(Holds(0, "tea"));
    script.messages.clear();
    script.Then(chooseSlots);
    script.Then([&](wl::Dialog& box) {
        script.messages.push_back(wl::testing::WideText(::GetDlgItem(box.Handle(), IDC_MESSAGE_TEXT)));
        HWND owner = ::GetParent(box.Handle());
        // The count control shows how many entries the load put back.
        EXPECT_EQ(L"3", wl::testing::WideText(::GetDlgItem(owner, IDC_BULK_COUNT)));
        ClickButton(box.Handle(), IDOK);
        ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
    });
    ArchiveDialog load(app_->Frame(), *program_, ArchiveDialog::kLoad);
    ASSERT_TRUE(Run(load, script));
    EXPECT_EQ(English(*program_, lex::kTextArchiveLoadDone), script.messages.at(0));
    EXPECT_TRUE(Holds(0, "tea"));
    EXPECT_TRUE(Holds(0, "milk"));
    EXPECT_TRUE(Holds(12, "hus"));
}

TEST_F(Lexbulk, ImportWithPreviewThenExportQuick) {
    Open(0);
    const std::string source = folders_.Base + "words.txt";
    // Each entry is three lines: word, pronunciation (empty for dog and cat) and translation. tea
    // already exists in slot 0.
    WriteText(source, "dog\r\n\r\npes\r\ncat\r\n\r\nkocka\r\ntea\r\nti:\r\ncaj\r\n");
    DialogScript script;
    script.Then([&](wl::Dialog& d) {
        SetItem(d.Handle(), IDC_BULK_PATH, source);
        ClickButton(d.Handle(), IDOK);
    });
    // The first preview: do not show again, Yes.
    script.Then([&](wl::Dialog& preview) {
        // The preview shows each field with a leading space.
        EXPECT_EQ(L" dog", wl::testing::WideText(::GetDlgItem(preview.Handle(), IDC_PREVIEW_WORD)));
        EXPECT_EQ(L" pes", wl::testing::WideText(::GetDlgItem(preview.Handle(), IDC_PREVIEW_TRANSLATION)));
        ::CheckDlgButton(preview.Handle(), IDC_PREVIEW_NO_MORE, BST_CHECKED);
        // With no-more checked, later entries are imported without a preview, so the script goes
        // straight to the done box.
        ClickButton(preview.Handle(), IDOK);
    });
    script.Then([&](wl::Dialog& box) {
        script.messages.push_back(wl::testing::WideText(::GetDlgItem(box.Handle(), IDC_MESSAGE_TEXT)));
        HWND owner = ::GetParent(box.Handle());
        // Two new entries; the existing tea/caj is not counted.
        EXPECT_EQ(L"2", wl::testing::WideText(::GetDlgItem(owner, IDC_BULK_COUNT)));
        ClickButton(box.Handle(), IDOK);
        ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
    });
    TextJobDialog import(app_->Frame(), *program_, TextJobDialog::kImport);
    ASSERT_TRUE(Run(import, script));
    EXPECT_EQ(English(*program_, lex::kTextImportDone), script.messages.at(0));
    EXPECT_TRUE(Holds(0, "dog"));
    EXPECT_TRUE(Holds(0, "cat"));
    // One Undo takes the whole import back.
    ASSERT_EQ(1, lex::UndoLastAction(*program_->Engine));
    EXPECT_FALSE(Holds(0, "dog"));
    EXPECT_FALSE(Holds(0, "cat"));

    const std::string target = folders_.Base + "export.txt";
    script.messages.clear();
    script.Then([&](wl::Dialog& d) {
        SetItem(d.Handle(), IDC_BULK_PATH, target);
        ::CheckDlgButton(d.Handle(), IDC_TEXT_CODE_1250, BST_UNCHECKED);
        ::CheckDlgButton(d.Handle(), IDC_TEXT_CODE_852, BST_CHECKED);
        ClickButton(d.Handle(), IDOK);
    });
    // The question before the export is answered Yes for the quick export. Its text is recorded
    // first, so the done text is the second message.
    script.Answer(IDC_QUESTION_YES);  // quick
    script.Then([&](wl::Dialog& box) {
        script.messages.push_back(wl::testing::WideText(::GetDlgItem(box.Handle(), IDC_MESSAGE_TEXT)));
        HWND owner = ::GetParent(box.Handle());
        ClickButton(box.Handle(), IDOK);
        ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
    });
    TextJobDialog exportDialog(app_->Frame(), *program_, TextJobDialog::kExport);
    ASSERT_TRUE(Run(exportDialog, script));
    EXPECT_EQ(English(*program_, lex::kTextExportDone), script.messages.at(1));
    // The export writes the same three-line entry format, with slot 0's words in order and an
    // empty line where milk has no pronunciation.
    EXPECT_EQ("tea\r\nti:\r\ncaj\r\nmilk\r\n\r\nmleko\r\n", ReadText(target));
}

// A full disk stops an import with the write-failure text that says what
// was added before stays (not the damaged dictionary one, nor one that says
// the files stayed as they were), and the import dialog closes as after
// every failed change.
TEST_F(Lexbulk, AFullDiskStopsTheImportWithTheWriteFailureText) {
    Open(0);
    // Every write under the Disk folder fails, and the engine is rebuilt on this file system so
    // that the import's writes meet the failure.
    lex::testing::FaultyFileSystem disk;
    disk.FailWritesTo = folders_.Disk;
    program_->Engine = std::make_unique<lex::EngineContext>(program_->Config.Dictionary, disk, program_->Display,
                                                            *program_);
    const std::string source = folders_.Base + "words.txt";
    WriteText(source, "dog\r\n\r\npes\r\n");
    DialogScript script;
    script.Then([&](wl::Dialog& d) {
        SetItem(d.Handle(), IDC_BULK_PATH, source);
        ClickButton(d.Handle(), IDOK);
    });
    script.Then([&](wl::Dialog& preview) { ClickButton(preview.Handle(), IDOK); });
    script.Then([&](wl::Dialog& box) {
        script.messages.push_back(wl::testing::WideText(::GetDlgItem(box.Handle(), IDC_MESSAGE_TEXT)));
        HWND owner = ::GetParent(box.Handle());
        ClickButton(box.Handle(), IDOK);
        // Closes the dialog only if the failure left it open.
        ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
    });
    TextJobDialog import(app_->Frame(), *program_, TextJobDialog::kImport);
    script.Arm();
    // The return value of Execute is kept to check how the dialog closed.
    const INT_PTR closedWith = import.Execute();
    wl::Dialog::SetTestHook(nullptr);
    ASSERT_TRUE(script.Done());
    EXPECT_EQ(English(*program_, lex::kTextAddedEntriesStay), script.messages.at(0));
    // The import dialog closes with IDOK after the failure, so the posted IDCANCEL finds no dialog
    // to close.
    EXPECT_EQ(IDOK, closedWith);
    disk.FailWritesTo.clear();
    EXPECT_FALSE(Holds(0, "dog"));
    // After the failure no file of the engine remains open.
    EXPECT_EQ(0, disk.OpenCount());
}

// tea is already in slot 0 and is not offered. coffee is added with two translations, and
// take-over fills the reverse side, so slot 1 gets kava and kafe.
TEST_F(Lexbulk, LoadWordsOffersMissingWordsAndAddsBothSides) {
    Open(0);
    const std::string text = folders_.Base + "text.txt";
    WriteText(text, "tea, coffee and juice");
    DialogScript script;
    script.Then([&](wl::Dialog& d) {
        SetItem(d.Handle(), IDC_LOAD_PATH, text);
        ClickButton(d.Handle(), IDOK);
    });
    // coffee: translations, take-over to the other side, OK.
    script.Then([&](wl::Dialog& add) {
        EXPECT_EQ(L"coffee", wl::testing::WideText(::GetDlgItem(add.Handle(), IDC_ADD_WORD)));
        // Each line of the translations box is one translation.
        SetItem(add.Handle(), IDC_ADD_TRANSLATIONS, "kava\r\nkafe");
        ClickButton(add.Handle(), IDC_ADD_TAKE_OVER);
        // Take-over copies the word into the reverse translation of the other side.
        EXPECT_EQ(L"coffee", wl::testing::WideText(::GetDlgItem(add.Handle(), IDC_ADD_REVERSE_TRANSLATION)));
        ClickButton(add.Handle(), IDOK);
    });
    // and: skipped. juice: Cancel ends the run.
    script.Then([&](wl::Dialog& add) {
        EXPECT_EQ(L"and", wl::testing::WideText(::GetDlgItem(add.Handle(), IDC_ADD_WORD)));
        ClickButton(add.Handle(), IDC_ADD_SKIP);
    });
    script.Then([&](wl::Dialog& add) {
        EXPECT_EQ(L"juice", wl::testing::WideText(::GetDlgItem(add.Handle(), IDC_ADD_WORD)));
        // Cancel on an offered word ends the run, but the done message still comes.
        ClickButton(add.Handle(), IDCANCEL);
    });
    script.Then([&](wl::Dialog& box) {
        script.messages.push_back(wl::testing::WideText(::GetDlgItem(box.Handle(), IDC_MESSAGE_TEXT)));
        HWND owner = ::GetParent(box.Handle());
        ClickButton(box.Handle(), IDOK);
        ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
    });
    TLoadWordDialog dialog(app_->Frame(), *program_);
    ASSERT_TRUE(Run(dialog, script));
    EXPECT_EQ(English(*program_, lex::kTextLoadWordsDone), script.messages.at(0));
    EXPECT_TRUE(Holds(0, "coffee"));
    EXPECT_TRUE(Holds(1, "kava"));
    EXPECT_TRUE(Holds(1, "kafe"));
    EXPECT_FALSE(Holds(0, "and"));
    // Both sides are one undo group.
    ASSERT_EQ(1, lex::UndoLastAction(*program_->Engine));
    EXPECT_FALSE(Holds(0, "coffee"));
    EXPECT_FALSE(Holds(1, "kava"));
}

// The add dialog of a load refuses what lexora's add refuses (the same table
// as lexora's word dialogs): text that a slot's code page cannot hold, which
// would be stored as '?', and grammar-note words. It says why, stays open and
// writes nothing.
TEST_F(Lexbulk, TheAddOfALoadRefusesWhatLexorasAddRefuses) {
    Open(0);
    const int controls[] = {IDC_ADD_WORD, IDC_ADD_PRONUNCIATION, IDC_ADD_TRANSLATIONS, IDC_ADD_REVERSE_WORDS,
                            IDC_ADD_REVERSE_PRONUNCIATIONS, IDC_ADD_REVERSE_TRANSLATION};
    // The writable files of both slots and the action log.
    auto contents = [&] {
        const lex::DictionarySettings& d = program_->Engine->Settings;
        std::vector<std::string> all;
        for (int slot : {0, 1})
            for (const auto* paths : {&d.KeyIndexPaths, &d.NodePaths, &d.UserWordsPaths, &d.UserTranslationsPaths})
                all.push_back(ReadText((*paths)[slot]));
        all.push_back(ReadText(d.ActionLogPath));
        return all;
    };
    // Each case either names a field and a text to put in it, or only a refusal message. Cases
    // without a message must be accepted.
    for (const lextest::AddRefusalCase& c : lextest::kAddRefusalCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> before = contents();
        DialogScript script;
        bool stayedOpen = false;
        script.Then([&](wl::Dialog& add) {
            ::SetDlgItemTextW(add.Handle(), IDC_ADD_TRANSLATIONS, L"d\u016fm\r\n.n. noun");
            ClickButton(add.Handle(), IDC_ADD_TAKE_OVER);
            // c.field indexes the controls array declared above, which follows the order of the
            // case table's fields.
            if (c.field) {
                // Wine's gdi32 here crashes drawing the IPA letters in the slot's
                // pronunciation font; the refusal reads the text, not the font.
                HWND field = ::GetDlgItem(add.Handle(), controls[static_cast<int>(*c.field)]);
                ::SendMessageW(field, WM_SETFONT, 0, FALSE);
                ::SetWindowTextW(field, c.text);
            }
            ClickButton(add.Handle(), IDOK);
            stayedOpen = ::IsWindow(add.Handle()) && ::IsWindowVisible(add.Handle());
            if (stayedOpen) ClickButton(add.Handle(), IDCANCEL);
        });
        std::vector<std::wstring> captions;
        if (c.message) {
            script.Then([&](wl::Dialog& box) {
                captions.push_back(wl::testing::WideText(box.Handle()));
                script.messages.push_back(wl::testing::WideText(::GetDlgItem(box.Handle(), IDC_MESSAGE_TEXT)));
                ClickButton(box.Handle(), IDOK);
            });
        }
        // The add dialog is opened directly for house in slot 0.
        TAddWordDialog add(app_->Frame(), *program_, 0, "house");
        ASSERT_TRUE(Run(add, script));
        if (!c.message) {
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(Holds(0, "house"));
            // In slot 1 the translation is stored in that slot's code page bytes, so it is looked
            // up as bytes and not as wide text.
            EXPECT_TRUE(Holds(1, "d\xf9m"));
            EXPECT_FALSE(Holds(1, ".n. noun"));
            // The undo removes the accepted add, so the next case starts from the same files.
            ASSERT_EQ(1, lex::UndoLastAction(*program_->Engine));
            continue;
        }
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(std::vector<std::wstring>{English(*program_, lex::kTextVocabularyErrorCaption)}, captions);
        EXPECT_EQ(std::vector<std::wstring>{English(*program_, c.message)}, script.messages);
        // The refused add wrote nothing to any of the ten files.
        EXPECT_EQ(before, contents());
    }
}

// Every dialog of lexbulk, those that open during a job and from inside
// another included, shows every text whole in every UI language.
TEST_F(Lexbulk, EveryDialogShowsEveryTextWholeInEveryLanguage) {
    Open(0);
    const std::string source = folders_.Base + "words.txt";
    WriteText(source, "owl\r\n\r\nsova\r\n");
    const std::string text = folders_.Base + "text.txt";
    WriteText(text, "coffee");
    // The font chooser is answered at once, so the fonts dialog's inner steps never show a real
    // chooser.
    wl::ScopedFontDialogRunner fonts([](CHOOSEFONTW&) { return true; });

    ClippedTextsWalk walk;
    // The job's closing message: checked, answered, and its dialog closed.
    auto message = [&](const char* name) {
        // The returned step checks the box and its message text, then answers OK and closes the
        // job dialog left open behind it.
        return [this, &walk, name](wl::Dialog& box) {
            walk.Check(box, name);
            walk.CheckEveryText(box, name, IDC_MESSAGE_TEXT, program_->Texts);
            HWND owner = ::GetParent(box.Handle());
            ClickButton(box.Handle(), IDOK);
            ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
        };
    };
    struct Step {
        unsigned command;
        const char* name;
        std::function<void(wl::Dialog&)> act;
    };
    const Step steps[] = {
        {CM_BULK_INITIALISATION, "initialisation", walk.Plain("initialisation")},
        {CM_BULK_ARCHIVE_SAVE, "archive save", walk.Plain("archive save")},
        {CM_BULK_ARCHIVE_LOAD, "archive load", walk.Plain("archive load")},
        {CM_BULK_EXPORT, "export", walk.Plain("export")},
        {CM_BULK_CONFIGURATION, "configuration",
         walk.WithInner("configuration", IDC_CONFIG_TOOLBAR, "toolbar", IDCANCEL, IDCANCEL)},
        {CM_BULK_FONT_SETUP, "fonts", walk.WithInner("fonts", IDC_FONTS_ORIGINAL, "script", IDCANCEL, IDOK)},
        {CM_BULK_SORT_SETUP, "sort order", walk.Plain("sort order")},
        {CM_BULK_ABOUT, "about", walk.WithInner("about", IDC_ABOUT_LICENCE, "licence", IDOK, IDOK)},
    };
    const UINT startCodePage = wl::Window::DefaultCodePage();
    // Languages 0 to 8 are those with a menu.
    for (int language = 0; language < 9; ++language) {
        walk.SetLanguage(language, *program_);
        // The default code page is switched to match each language's texts before its dialogs are
        // made.
        wl::Window::SetDefaultCodePage(program_->UiCodePage());  // the code page of its texts
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << language << " " << step.name);
            // FrameCommand sends the menu command to the frame and drives the dialog it opens with
            // the step's action.
            EXPECT_TRUE(FrameCommand(FrameHandle(), step.command, step.act)) << language << " " << step.name;
        }
        // The jobs: the import with its preview, the loading of words with
        // the add dialog of a missing word.
        struct Job {
            unsigned command;
            const char* name;
            int pathId;
            const std::string& path;
            const char* inner;
            int innerButton;
        } jobs[] = {{CM_BULK_IMPORT, "import", IDC_BULK_PATH, source, "preview", IDOK},
                    {CM_BULK_LOAD_WORDS, "load words", IDC_LOAD_PATH, text, "add word", IDCANCEL}};
        // The jobs are sent as frame commands, so the path, the inner dialog and the closing box
        // are all scripted.
        for (const Job& job : jobs) {
            DialogScript script;
            script.Then([&](wl::Dialog& d) {
                walk.Check(d, job.name);
                SetItem(d.Handle(), job.pathId, job.path);
                ClickButton(d.Handle(), IDOK);
            });
            script.Then([&](wl::Dialog& d) {
                walk.Check(d, job.inner);
                ClickButton(d.Handle(), job.innerButton);
            });
            script.Then(message(job.name));
            script.Arm();
            ::SendMessageW(FrameHandle(), WM_COMMAND, job.command, 0);
            wl::Dialog::SetTestHook(nullptr);
            EXPECT_TRUE(script.Done()) << language << " " << job.name;
        }
        // The imported entry goes again, so that the next import previews it.
        EXPECT_EQ(1, lex::UndoLastAction(*program_->Engine));
    }
    // The starting code page is restored, so later tests in the process see the one they started
    // with.
    wl::Window::SetDefaultCodePage(startCodePage);
}

TEST_F(Lexbulk, CancelStopsARunningImportAndAnotherWriterThenGetsTheFiles) {
    Open(0);
    const std::string source = folders_.Base + "many.txt";
    {
        std::ofstream out(source, std::ios::binary);
        // 20000 entries give the import enough work that it is still running when the cancel
        // arrives.
        for (int i = 0; i < 20000; ++i) out << "w" << i << "\r\n\r\nt" << i << "\r\n";
    }
    DialogScript script;
    script.Then([&](wl::Dialog& d) {
        SetItem(d.Handle(), IDC_BULK_PATH, source);
        ClickButton(d.Handle(), IDOK);
    });
    // In the first preview: Cancel on the import dialog (handled by this loop),
    // answered No first (the import goes on), then Yes.
    script.Then([&](wl::Dialog& preview) {
        // The IDCANCEL posted to the import dialog waits in its queue behind the preview's IDOK.
        HWND owner = ::GetParent(preview.Handle());
        ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
        ::CheckDlgButton(preview.Handle(), IDC_PREVIEW_NO_MORE, BST_CHECKED);
        ::PostMessageW(preview.Handle(), WM_COMMAND, IDOK, 0);
    });
    // The quit question comes from that cancel. Another cancel is posted before No is clicked, so
    // the question comes once more and is then answered Yes.
    script.Then([&](wl::Dialog& question) {
        script.messages.push_back(wl::testing::WideText(::GetDlgItem(question.Handle(), IDC_QUESTION_TEXT)));
        ::PostMessageW(::GetParent(question.Handle()), WM_COMMAND, IDCANCEL, 0);
        ClickButton(question.Handle(), IDC_QUESTION_NO);
    });
    script.Answer(IDC_QUESTION_YES);
    TextJobDialog import(app_->Frame(), *program_, TextJobDialog::kImport);
    ASSERT_TRUE(Run(import, script));
    EXPECT_EQ(English(*program_, lex::kTextImportQuitQuestion), script.messages.at(0));
    // The stop leaves the job Cancelled, with some entries read but not all 20000.
    EXPECT_EQ(lex::JobState::Cancelled, import.Import().State());
    EXPECT_GT(import.Import().Count(), 0);
    EXPECT_LT(import.Import().Count(), 20000);
    // The files and the log are free again: another command can write.
    EXPECT_TRUE(Holds(0, "w0"));
    std::string tr = "x";
    // RunSlotCommand returns 1 when another writer can add an entry, so the import has freed the
    // files and the log.
    EXPECT_EQ(1, lex::RunSlotCommand(*program_->Engine, 0,
                                     [&] { return lex::AddEntry(*program_->Engine, "another", "", tr, 1); }));
}

// Esc while the import searches a long stretch of the file for a separator
// ends the run as the end of the file does: the "Vocabulary Import OK." box,
// the entries read so far kept, the dialog open. (Cancel asks instead, above.)
TEST_F(Lexbulk, EscDuringASeparatorSearchEndsTheImportAsTheEndOfTheFile) {
    Open(0);
    const std::string source = folders_.Base + "long.txt";
    // 8 * 16 * 1024 = 131072 bytes without a separator follow the two entries, so the search for
    // the next separator runs for many ticks. lost comes after it.
    WriteText(source, "dog\r\n\r\npes\r\ncat\r\n\r\nkocka\r\n" + std::string(8 * 16 * 1024, 'x') +
                          "\r\n\r\nlost\r\n");
    TextJobDialog import(app_->Frame(), *program_, TextJobDialog::kImport);
    import.SetTiming(1, 10, std::chrono::milliseconds(0));  // one unit a tick: the search takes many ticks
    // Sets the key state of Escape in this thread's keyboard state, to pressed or released.
    auto escapeDown = [](bool down) {  // as the dialog manager sees a pressed Esc key
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        keys[VK_ESCAPE] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    };
    bool searching = false;
    std::wstring countAtEnd;
    DialogScript script;
    script.Then([&](wl::Dialog& d) {
        SetItem(d.Handle(), IDC_BULK_PATH, source);
        ClickButton(d.Handle(), IDOK);
        // The ticks run here (the first preview comes meanwhile) until the
        // search after the two entries waits for more of the file.
        const ImportJob& job = import.Import();
        // Messages are handled one at a time until two entries are counted and the job is
        // searching, or until the watchdog time runs out.
        for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < wl::testing::kWatchdogMs;) {
            if (job.Count() == 2 && job.Searching()) break;
            wl::testing::HandleOneMessage();
        }
        searching = job.Searching();
        escapeDown(true);
        // Esc is posted to the path field while the key state shows it pressed.
        wl::testing::PostKey(::GetDlgItem(d.Handle(), IDC_BULK_PATH), VK_ESCAPE);
    });
    script.Then([&](wl::Dialog& preview) {
        ::CheckDlgButton(preview.Handle(), IDC_PREVIEW_NO_MORE, BST_CHECKED);
        ClickButton(preview.Handle(), IDOK);
    });
    // The Esc key state is released here, before the done box is answered.
    script.Then([&](wl::Dialog& box) {
        escapeDown(false);
        script.messages.push_back(wl::testing::WideText(::GetDlgItem(box.Handle(), IDC_MESSAGE_TEXT)));
        HWND owner = ::GetParent(box.Handle());
        ClickButton(box.Handle(), IDOK);
        countAtEnd = wl::testing::WideText(::GetDlgItem(owner, IDC_BULK_COUNT));
        ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);  // no run now: closes
    });
    ASSERT_TRUE(Run(import, script));
    escapeDown(false);
    EXPECT_TRUE(searching);
    EXPECT_EQ(std::vector<std::wstring>{English(*program_, lex::kTextImportDone)}, script.messages);
    EXPECT_EQ(lex::JobState::Done, import.Import().State());
    // Only dog and cat are counted, and no last word is shown: the stretch after them and lost are
    // never read.
    EXPECT_EQ(L"2", countAtEnd);
    EXPECT_TRUE(import.Import().LastWord().empty());
    EXPECT_TRUE(Holds(0, "dog"));
    EXPECT_TRUE(Holds(0, "cat"));
}

TEST_F(Lexbulk, ALogHeldByAnotherWriterIsReportedAndNothingIsLoaded) {
    Open(0);
    const std::string archive = folders_.Base + "a.ars";
    WriteText(archive, std::string{0, 1, 3, 0} + "owl" + std::string{1, 4} + "sova");
    // Share mode 0 opens the action log exclusively, so any other open of it fails while the
    // handle is held.
    HANDLE held = ::CreateFileA(program_->Config.Dictionary.ActionLogPath.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    DialogScript script;
    script.Then([&](wl::Dialog& d) {
        SetItem(d.Handle(), IDC_BULK_PATH, archive);
        ClickButton(d.Handle(), IDOK);
    });
    script.Then([&](wl::Dialog& box) {
        script.messages.push_back(wl::testing::WideText(::GetDlgItem(box.Handle(), IDC_MESSAGE_TEXT)));
        HWND owner = ::GetParent(box.Handle());
        ClickButton(box.Handle(), IDOK);
        ::PostMessageW(owner, WM_COMMAND, IDCANCEL, 0);
    });
    ArchiveDialog load(app_->Frame(), *program_, ArchiveDialog::kLoad);
    ASSERT_TRUE(Run(load, script));
    ::CloseHandle(held);
    // The load reports the held log with the entry-locked text and adds no entries.
    EXPECT_EQ(English(*program_, lex::kTextEntryLocked), script.messages.at(0));
    EXPECT_FALSE(Holds(0, "owl"));
}


// --- The settings dialogs shared with lexora -------------------------------------

class BulkSettings : public Lexbulk {
protected:
    // Returns <missing> when the key is absent from the settings file.
    std::string Read(const std::string& section, const std::string& key) {
        char text[512] = {};
        ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "<missing>", text, sizeof text, ini_.c_str());
        return text;
    }
    // The configuration command: `act` drives the dialog; the restart
    // question, if it comes, is answered Yes or No. True when it came.
    bool Configure(std::function<void(wl::Dialog&)> act, bool yes) {
        bool asked = false;
        // Next hooks the restart question before act runs, because the question only comes once
        // the dialog's OK has been handled.
        EXPECT_TRUE(FrameCommand(FrameHandle(), CM_BULK_CONFIGURATION, [&](wl::Dialog& d) {
            Next([&](wl::Dialog& q) {
                // Counts as asked only when the question's text is the restart question.
                asked = q.GetItemText(IDC_QUESTION_TEXT) == program_->Texts.LoadText(lex::kTextRestartQuestion);
                ClickButton(q.Handle(), yes ? IDC_QUESTION_YES : IDC_QUESTION_NO);
            });
            act(d);
        }));
        return asked;
    }
};

TEST_F(BulkSettings, ConfigurationCancelKeepsTheFileOkWritesAndAskedRestartStartsAgain) {
    Open(0);
    wl::testing::StartRecorder starts;
    starts.Install();
    std::vector<std::string>& restarts = starts.Started;

    // Cancel: the file stays byte for byte as it was.
    const std::string before = FileBytes(ini_);
    EXPECT_FALSE(Configure([&](wl::Dialog& d) {
        d.SetItemText(IDC_CONFIG_HISTORY, "50");
        d.SetItemText(IDC_CONFIG_LETTER_FIRST, "Q");
        ClickButton(d.Handle(), IDCANCEL);
    }, true));
    EXPECT_EQ(FileBytes(ini_), before);
    // Cancel leaves the in-memory history size at its value read at start, 10.
    EXPECT_EQ(program_->Config.Dictionary.HistorySize, 10);

    // OK with a new history size and title: written and in memory, no restart.
    EXPECT_FALSE(Configure([&](wl::Dialog& d) {
        EXPECT_EQ(d.GetItemText(IDC_CONFIG_DISK_FOLDER), folders_.Disk);
        d.SetItemText(IDC_CONFIG_HISTORY, "20");
        // Title controls are numbered from IDC_CONFIG_TITLE_FIRST by slot, so + 13 is slot 13's
        // title.
        d.SetItemText(IDC_CONFIG_TITLE_FIRST + 13, "Geese");
        ClickButton(d.Handle(), IDOK);
    }, true));
    EXPECT_EQ(Read("HISTORIE", "Maximalni pocet pamatovanych slov"), "20");
    EXPECT_EQ(program_->Config.Dictionary.HistorySize, 20);
    // The history itself is resized, not only the setting.
    EXPECT_EQ(program_->History.Size(), 20);
    EXPECT_EQ(program_->Config.DictionaryTitles[13], "Geese");
    EXPECT_TRUE(restarts.empty());

    // A new letter asks for the restart; No keeps this copy.
    EXPECT_TRUE(Configure([&](wl::Dialog& d) {
        d.SetItemText(IDC_CONFIG_LETTER_FIRST + 7, "W");
        ClickButton(d.Handle(), IDOK);
    }, false));
    // The letter is written even when the restart is declined, and no restart is left pending.
    EXPECT_EQ(Read("JAZYKY", "Tlacitko7"), "W");
    EXPECT_FALSE(program_->Config.ConfigFlags.RestartNeeded);
    EXPECT_TRUE(restarts.empty());

    // Yes starts a new copy with "start" and closes this one.
    HWND frame = FrameHandle();
    EXPECT_TRUE(Configure([&](wl::Dialog& d) {
        d.SetItemText(IDC_CONFIG_LETTER_FIRST + 8, "V");
        ClickButton(d.Handle(), IDOK);
    }, true));
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0], "\"" + folders_.Program + "LEXBULK.exe\" start");
    // The restart posts WM_CLOSE, so the frame is gone only after the messages are pumped.
    wl::testing::PumpMessages();
    EXPECT_FALSE(::IsWindow(frame));
}

TEST_F(BulkSettings, SortOrderOkWritesTheTwentyKeysAndCancelNothing) {
    Open(0);
    const std::string before = FileBytes(ini_);
    // Selection 7 is chosen and then Cancel is pressed, and the file stays as it was.
    EXPECT_TRUE(FrameCommand(FrameHandle(), CM_BULK_SORT_SETUP, [&](wl::Dialog& d) {
        ::SendMessageW(d.GetItem(IDC_SORT_TYPE_FIRST + 13), CB_SETCURSEL, 7, 0);
        ClickButton(d.Handle(), IDCANCEL);
    }));
    EXPECT_EQ(FileBytes(ini_), before);

    EXPECT_TRUE(FrameCommand(FrameHandle(), CM_BULK_SORT_SETUP, [&](wl::Dialog& d) {
        EXPECT_EQ(d.GetItemText(IDC_SORT_TITLE_FIRST + 12), program_->Config.DictionaryTitles[12]);
        ::SendMessageW(d.GetItem(IDC_SORT_TYPE_FIRST + 13), CB_SETCURSEL, 10, 0);  // an empty user slot
        ClickButton(d.Handle(), IDOK);
    }));
    // OK writes a sort key for every slot in slot order, not only the changed one.
    EXPECT_EQ(WrittenSortKeys(ini_), SortKeysInSlotOrder());
    // Slot 13's key in the JAZYKY section holds 10, and the in-memory sort type matches it.
    EXPECT_EQ(Read("JAZYKY", "Razeni6_1"), "10");
    EXPECT_EQ(program_->Config.Dictionary.SortType[13], 10);
}

TEST_F(BulkSettings, FontChoiceReplacesTheSlotFontAndCancelChangesNothing) {
    Open(0);
    bool answer = false;
    // The chooser returns answer. When answer is true, it also fills in a -16 height and Tahoma.
    wl::ScopedFontDialogRunner runner([&](CHOOSEFONTW& record) {
        if (answer) {
            record.lpLogFont->lfHeight = -16;
            wcscpy_s(record.lpLogFont->lfFaceName, L"Tahoma");
        }
        return answer;
    });
    auto choose = [&](int slot) {
        return FrameCommand(FrameHandle(), CM_BULK_FONT_SETUP, [&](wl::Dialog& d) {
            EXPECT_EQ(::SendMessageW(d.GetItem(IDC_FONTS_SLOTS), LB_GETCOUNT, 0, 0), lex::kSlotCount);
            ::SendMessageW(d.GetItem(IDC_FONTS_SLOTS), LB_SETCURSEL, slot, 0);
            // The script dialog opened by the translation button is answered OK. The hook is
            // cleared before the fonts dialog's own OK.
            Next([](wl::Dialog& script) { ClickButton(script.Handle(), IDOK); });
            ClickButton(d.Handle(), IDC_FONTS_TRANSLATION);
            wl::Dialog::SetTestHook(nullptr);
            ClickButton(d.Handle(), IDOK);
        });
    };

    // The chooser cancelled: file and handle as they were.
    const std::string before = FileBytes(ini_);
    // The handle is kept to check whether it is replaced.
    HFONT kept = program_->Fonts[1][12];
    EXPECT_TRUE(choose(12));
    EXPECT_EQ(FileBytes(ini_), before);
    EXPECT_EQ(program_->Fonts[1][12], kept);

    // A font chosen: written, and the utility's handle replaced.
    answer = true;
    EXPECT_TRUE(choose(12));
    // The chosen font is written under slot 12's section of the settings file.
    EXPECT_EQ(Read("TTFT12", "lfFaceName"), "Tahoma");
    EXPECT_EQ(Read("TTFT12", "lfHeight"), "-16");
    EXPECT_NE(program_->Fonts[1][12], kept);
    LOGFONTA font{};
    ASSERT_EQ(::GetObjectA(program_->Fonts[1][12], sizeof font, &font), static_cast<int>(sizeof font));
    EXPECT_STREQ(font.lfFaceName, "Tahoma");
}

TEST_F(BulkSettings, AboutListsTheSlotsAndCloses) {
    Open(0);
    // The count lines start with 27 spaces, 16 dots and a space, followed by the number.
    const std::string dots = std::string(27, ' ') + std::string(16, '.') + " ";
    EXPECT_TRUE(FrameCommand(FrameHandle(), CM_BULK_ABOUT, [&](wl::Dialog& about) {
        HWND list = about.GetItem(IDC_ABOUT_CONTENTS);
        ASSERT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 2 * lex::kSlotCount);
        auto line = [&](int i) {
            wchar_t text[256] = {};
            ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
            return wl::FromWide(text, program_->UiCodePage());
        };
        EXPECT_EQ(line(24), program_->Config.DictionaryTitles[12]);
        EXPECT_EQ(line(25), dots + "1");   // slot 12: one translation
        EXPECT_EQ(line(39), dots + "0");   // slot 19: no files
        EXPECT_NE(nullptr, reinterpret_cast<HICON>(
                               ::SendMessageW(about.GetItem(IDC_ABOUT_ICON), STM_GETICON, 0, 0)));
        ClickButton(about.Handle(), IDOK);
    }));
    // The about dialog leaves the frame visible when it closes.
    EXPECT_TRUE(::IsWindowVisible(FrameHandle()));
}

}  // namespace
