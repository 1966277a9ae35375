// The keyboard session without windows: edit mode with its save question and
// the commands that leave it first, the current key and the shown state, and
// the activation and poll protocol with ts2000.ini, over a recording window,
// a fake hook library and ts2000.ini values in memory. The layouts are real
// files of a temporary folder.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/keyboard/tests/keyboard_fixture.h"
#include "ts/editor/keyboard_session.h"
#include "ts/editor/product_settings.h"

namespace {

using ts::ProductHook;
using ts::KeyboardStatus;
using ts::KeyboardView;
using Log = std::vector<std::string>;

// Returns the text after the last backslash or slash, or the whole path when it has neither:
// "C:\tmp/k4.tsb" gives "k4.tsb". The logs use it so that they never depend on the temporary
// folder.
std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The session's window. Every call is logged in call order, and the two questions are answered
// from public fields that Start resets before each case.
class RecordingWindow : public ts::KeyboardSessionWindow {
public:
    RecordingWindow(Log& log, lex::keyboard::KeyboardLayoutStore& store) : log_(log), store_(store) {}
    // Answer to the save question; false discards the edits.
    bool SaveAnswer = false;
    bool FinishAnswer = true;
    // Logged before the store loads the file, so the log shows a load even when the file itself
    // cannot be read.
    void LoadLayout(const std::string& path) override {
        log_.push_back("load " + FileName(path));
        store_.LoadKeyboardFile(path);
    }
    bool AskSaveChanges() override {
        log_.push_back("ask save");
        return SaveAnswer;
    }
    bool AskFinish() override {
        log_.push_back("ask finish");
        return FinishAnswer;
    }

private:
    Log& log_;
    lex::keyboard::KeyboardLayoutStore& store_;
};

// The session's hook. Install logs itself and returns `Next`, and it counts as installed only when
// `Next` is Installed, so the NoLibrary and NoProcedure cases leave the keyboard off.
class FakeHook : public ProductHook {
public:
    explicit FakeHook(Log& log) : log_(log) {}
    Result Next = Result::Installed;  // what the next installation gives
    Result Install() override {
        log_.push_back("install");
        installed_ = Next == Result::Installed;
        return Next;
    }
    void Remove() override {
        log_.push_back("remove");
        installed_ = false;
    }
    bool Installed() const override { return installed_; }
    // Start calls this for each case, because the cases of a table share one fixture and one hook.
    void Reset() {
        Next = Result::Installed;
        installed_ = false;
    }

private:
    Log& log_;
    bool installed_ = false;
};

// ts2000.ini in memory, by key name ("Ukladat", "Tlacitko 4 data"); every
// write is logged as "key=value".
class MemoryValues : public ts::ProductValues {
public:
    MemoryValues(Log& log, const std::string& folder) : log_(log), folder_(folder) {}
    std::map<std::string, std::string> Ini;
    // A missing key counts as 1, so SaveLast defaults to true; only exactly 1 is true.
    bool SaveLast() override { return Int("Ukladat", 1) == 1; }
    void WriteLastQuickButton(int index) override { Write("Posledni", std::to_string(index)); }
    // Defaults to asking, as with SaveLast.
    bool AskToFinish() override { return Int("Ukoncit", 1) == 1; }
    // Defaults to not hiding; only a stored 1 hides.
    bool HideAtStart() override { return Int("Minimalizovny", 0) == 1; }
    std::string ActiveKeyboard() override { return Text("Aktualni", ""); }
    // Only the file name is stored, so the logged write reads "Aktualni=k0.tsb" whatever the
    // folder.
    void WriteActiveKeyboard(const std::string& path) override { Write("Aktualni", FileName(path)); }
    int ActiveQuickButton(int missing) override { return Int("AktTlac", missing); }
    void WriteActiveQuickButton(int index) override {
        // A negative index writes an empty value, which Int reads back as missing.
        Write("AktTlac", index < 0 ? std::string() : std::to_string(index));
    }
    void WriteInstallCount(int count) override { Write("pocitadlo", std::to_string(count)); }
    // The path without its extension, in the temporary folder of the case; the logged loads of
    // k<index>.tsb name these files.
    std::string QuickButtonData(int index) override { return folder_ + "k" + std::to_string(index); }
    ts::QuickButtonNames QuickButtonNamesOf(int) override { return {}; }
    // -1 when the button has no "WindowsKlavesnice" key.
    int QuickButtonWindowsLayout(int index) override {
        return Int("Tlacitko " + std::to_string(index) + " WindowsKlavesnice", -1);
    }

private:
    std::string Text(const std::string& key, const std::string& missing) {
        auto it = Ini.find(key);
        return it == Ini.end() ? missing : it->second;
    }
    // A missing or empty value gives `missing`; any other text goes through std::stoi, which
    // throws on text that is not a number.
    int Int(const std::string& key, int missing) {
        auto it = Ini.find(key);
        return it == Ini.end() || it->second.empty() ? missing : std::stoi(it->second);
    }
    // Stores and logs in one step, so the log keeps the exact order of the session's writes.
    void Write(const std::string& key, const std::string& value) {
        Ini[key] = value;
        log_.push_back(key + "=" + value);
    }
    Log& log_;
    std::string folder_;
};

// A session in normal mode (or editor-only mode on `editedFile`, k0.tsb unless
// told) on ten layouts k0.tsb .. k9.tsb, started as the start-up does: button
// 0 shown. Each Start begins anew (the cases of a table share the fixture).
class SessionTest : public ::testing::Test {
protected:
    // Each call rebuilds what belongs to one case: zero-filled layout files, the command line, the
    // hook, the two answers, empty values and a new session. The store, the window and the log
    // object live on, but the log is emptied at the end, so expectations see only steps after the
    // start.
    void Start(bool editorOnly = false, const std::string& editedFile = "k0.tsb") {
        folder_ = dir_.Sub("") + "/";
        // Ten files of exactly the layout size, all zero bytes; SavedSinceStart compares k0.tsb
        // with these bytes.
        for (int i = 0; i < ts::kQuickButtonCount; ++i)
            keyboardtest::WriteFileBytes(folder_ + "k" + std::to_string(i) + ".tsb", std::string(lex::keyboard::kLayoutFileSize, '\0'));
        // With the default name this writes k0.tsb a second time; in editor-only mode it creates
        // the file the command line names.
        keyboardtest::WriteFileBytes(folder_ + editedFile, std::string(lex::keyboard::kLayoutFileSize, '\0'));
        // A leading '-' or '/' of an argument is an option mark, and goes.
        line_ = editorOnly ? ts::ParseCommandLine({"X", "0", "-" + folder_ + editedFile}) : ts::ParseCommandLine({});
        hook_.Reset();
        window_.SaveAnswer = false;
        window_.FinishAnswer = true;
        // A fresh map, so every key starts missing and each getter returns its default.
        values_ = std::make_unique<MemoryValues>(log_, folder_);
        session_ = std::make_unique<ts::KeyboardSession>(line_, store_, window_, hook_, *values_);
        if (editorOnly)
            session_->StartWithoutQuickButtons();
        else
            session_->StartQuickButtons(0);
        // Shows button 0, as the start-up does, whichever start was taken.
        session_->SelectQuickButton(0);
        log_.clear();
    }
    // Edit mode on with an edit of the layout.
    void EditSomething() {
        // Assumes edit mode is off. The changed byte makes a later save differ from the zero bytes
        // Start wrote.
        session_->ToggleEditMode();
        store_.Tables.MainKeys[3].Chars[0] = 'q';
        session_->MarkModified();
    }
    // Turns the keyboard on and drops the activation's log entries.
    void Activate() {
        session_->ToggleKeyboard();
        log_.clear();
    }
    // True only when k0.tsb no longer holds the zero bytes Start wrote, that is when a save wrote
    // the changed tables.
    bool SavedSinceStart() const {
        return keyboardtest::ReadFileBytes(folder_ + "k0.tsb") != std::string(lex::keyboard::kLayoutFileSize, '\0');
    }

    // The members are built in order of declaration: the store takes the file layer and the
    // messages, and the window and hook take the log and the store, so those must stay declared
    // first.
    keyboardtest::KeyboardTempDir dir_;
    std::string folder_;
    Log log_;
    // FailWritesTo on this layer makes the saves of the failing cases fail.
    keyboardtest::TrackingFileLayer files_;
    keyboardtest::RecordingMessages messages_;
    lex::keyboard::KeyboardLayoutStore store_{files_, messages_};
    RecordingWindow window_{log_, store_};
    FakeHook hook_{log_};
    std::unique_ptr<MemoryValues> values_;
    ts::CommandLine line_;
    std::unique_ptr<ts::KeyboardSession> session_;
};

// Leaving edit mode with the edit-mode button asks only when something changed. A refused save
// keeps edit mode and the changes, and the cancel button reloads without asking.
TEST_F(SessionTest, EditModeAsksBeforeLeavingAndCancelDiscardsWithoutAsking) {
    enum class Answer { NotAsked, Yes, YesButTheSaveFails, No };
    struct Case {
        const char* name;
        bool modified;
        bool cancel;  // the cancel button in place of the edit-mode button
        Answer answer;
        Log log;
        // The expected state after leaving: still in edit mode, still modified, and k0.tsb
        // written.
        bool editMode, modifiedAfter, saved;
    };
    const Case cases[] = {
        {"unmodified", false, false, Answer::NotAsked, {"load k0.tsb"}, false, false, false},
        {"yes", true, false, Answer::Yes, {"ask save"}, false, false, true},
        {"yes, save fails", true, false, Answer::YesButTheSaveFails, {"ask save"}, true, true, false},
        {"no", true, false, Answer::No, {"ask save", "load k0.tsb"}, false, false, false},
        // The cancel button leaves without asking, and reloads once more.
        {"cancel", true, true, Answer::NotAsked, {"load k0.tsb", "load k0.tsb"}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        const KeyboardView entered = session_->ToggleEditMode();
        EXPECT_EQ(entered.EditMode, std::optional<bool>(true));
        EXPECT_TRUE(session_->EditMode());
        if (c.modified) {
            store_.Tables.MainKeys[3].Chars[0] = 'q';
            session_->MarkModified();
        }
        // Both yes answers say yes; only the file layer makes the second one fail.
        window_.SaveAnswer = c.answer == Answer::Yes || c.answer == Answer::YesButTheSaveFails;
        // Only the failing case makes writes to k0 fail.
        files_.FailWritesTo = c.answer == Answer::YesButTheSaveFails ? "k0" : "";
        const KeyboardView left = c.cancel ? session_->CancelChanges() : session_->ToggleEditMode();
        // Cleared at once, because the next case's Start writes k0.tsb again.
        files_.FailWritesTo.clear();
        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(session_->EditMode(), c.editMode);
        EXPECT_EQ(left.EditMode, std::optional<bool>(c.editMode));
        EXPECT_EQ(session_->Modified(), c.modifiedAfter);
        EXPECT_EQ(SavedSinceStart(), c.saved);
        // No case leaves a cancel pending.
        EXPECT_FALSE(session_->CancelPending());
        // Edit mode alone never installs the hook.
        EXPECT_FALSE(hook_.Installed());
    }
}

// End, a quick-switch button, activation and the settings leave edit mode
// first, with the question; edits that could not be saved stop them.
TEST_F(SessionTest, CommandsLeaveEditModeFirst) {
    enum class Command { End, QuickButton4, Activate, Setup };
    enum class Answer { Yes, YesButTheSaveFails, No };
    struct Case {
        Command command;
        Answer answer;
        Log log;
        bool proceeds;  // closes, shows button 4, turns the keyboard on, opens the settings
    };
    // What a successful activation logs after leaving edit mode: the reload of button 0, the
    // layout name, the active button, an install count of 1, then the install.
    const Log activation = {"load k0.tsb", "Aktualni=k0.tsb", "AktTlac=0", "pocitadlo=1", "install"};
    // Returns `first` followed by `rest`.
    auto then = [](Log first, const Log& rest) {
        first.insert(first.end(), rest.begin(), rest.end());
        return first;
    };
    // After a "no" the discarded edits are reloaded from k0.tsb before the command runs. End
    // writes the shown button, 0, and asks nothing more because "Ukoncit" is 0.
    const Case cases[] = {
        {Command::End, Answer::Yes, {"ask save", "Posledni=0"}, true},
        {Command::End, Answer::No, {"ask save", "load k0.tsb", "Posledni=0"}, true},
        {Command::End, Answer::YesButTheSaveFails, {"ask save"}, false},
        {Command::QuickButton4, Answer::Yes, {"ask save", "load k4.tsb"}, true},
        {Command::QuickButton4, Answer::No, {"ask save", "load k0.tsb", "load k4.tsb"}, true},
        {Command::QuickButton4, Answer::YesButTheSaveFails, {"ask save"}, false},
        {Command::Activate, Answer::Yes, then({"ask save"}, activation), true},
        {Command::Activate, Answer::No, then({"ask save", "load k0.tsb"}, activation), true},
        {Command::Activate, Answer::YesButTheSaveFails, {"ask save"}, false},
        {Command::Setup, Answer::Yes, {"ask save"}, true},
        {Command::Setup, Answer::No, {"ask save", "load k0.tsb"}, true},
        {Command::Setup, Answer::YesButTheSaveFails, {"ask save"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.command)) + " " + std::to_string(static_cast<int>(c.answer)));
        Start();
        // With "Ukoncit" at 0, End does not ask to finish, so the logs hold only the save question
        // and what follows it.
        values_->Ini["Ukoncit"] = "0";
        EditSomething();
        // Drops the entries of entering edit mode.
        log_.clear();
        // Both yes answers say yes; the file layer decides whether the save works.
        window_.SaveAnswer = c.answer != Answer::No;
        files_.FailWritesTo = c.answer == Answer::YesButTheSaveFails ? "k0" : "";
        KeyboardView view;
        switch (c.command) {
            case Command::End: view = session_->End(); break;
            case Command::QuickButton4: view = session_->PressQuickButton(4); break;
            case Command::Activate: view = session_->ToggleKeyboard(); break;
            case Command::Setup: view = session_->BeginSetup(); break;
        }
        files_.FailWritesTo.clear();
        EXPECT_EQ(log_, c.log);
        // A command that proceeds has left edit mode and dropped the changes; a failed save keeps
        // both, and the command does nothing.
        EXPECT_EQ(session_->EditMode(), !c.proceeds);
        EXPECT_EQ(session_->Modified(), !c.proceeds);
        switch (c.command) {
            case Command::End: EXPECT_EQ(view.Close, c.proceeds); break;
            // Button 4 is shown only when the command went ahead; otherwise button 0 stays.
            case Command::QuickButton4: EXPECT_EQ(session_->ShownQuickButton(), c.proceeds ? 4 : 0); break;
            case Command::Activate: EXPECT_EQ(session_->KeyboardOn(), c.proceeds); break;
            case Command::Setup: EXPECT_EQ(view.Proceed, c.proceeds); break;
        }
    }
}

// Editing dialogs open only in edit mode. They take their key and state from what is shown at the
// moment they open, not from when the key was clicked.
TEST_F(SessionTest, TheEditingDialogsTakeTheKeyInTheShownState) {
    Start();
    // Outside edit mode no editing dialog opens.
    KeyboardView view = session_->BeginEdit();
    EXPECT_FALSE(view.Proceed);
    EXPECT_EQ(view.Status, KeyboardStatus::PermitChangesFirst);
    // The per-key dialog is refused too, even with a valid key.
    EXPECT_FALSE(session_->BeginEditOfKey(0, 16).Proceed);
    session_->ToggleEditMode();
    view = session_->BeginEdit();
    EXPECT_TRUE(view.Proceed);
    EXPECT_EQ(view.Status, KeyboardStatus::Blank);
    // New key and delete key need a selected key.
    view = session_->BeginEditOfSelectedKey();
    EXPECT_FALSE(view.Proceed);
    EXPECT_EQ(view.Status, KeyboardStatus::ChooseKeyFirst);
    // The key clicked with Shift off; the dialog opened after Shift, Ctrl and
    // prefix 2 went on works on the state shown then: 1 + 4 + 8 x 2.
    EXPECT_TRUE(session_->ClickKey(2, 4).Selection);
    EXPECT_EQ(session_->Current().State, 0);
    session_->ToggleShift();
    session_->ToggleCtrl();
    session_->TogglePrefix();
    session_->TogglePrefix();
    view = session_->BeginEditOfSelectedKey();
    EXPECT_TRUE(view.Proceed);
    EXPECT_EQ(session_->Current().Group, 2);
    EXPECT_EQ(session_->Current().Key, 4);
    EXPECT_EQ(session_->Current().State, 21);
    // The focused key (none: nothing opens, without a word).
    view = session_->BeginEditOfKey(-1, -1);
    EXPECT_FALSE(view.Proceed);
    EXPECT_EQ(view.Status, KeyboardStatus::Blank);
    ASSERT_TRUE(session_->BeginEditOfKey(1, 11).Proceed);
    EXPECT_EQ(session_->Current().Group, 1);
    EXPECT_EQ(session_->Current().Key, 11);
    EXPECT_EQ(session_->SelectedGroup(), 2);  // the selection stays
    // The prefix selector goes round: 3, 4, none, 1.
    std::vector<int> prefixes;
    // The comma operator toggles first and then reads, so each entry is the pending prefix after
    // one more toggle.
    for (int i = 0; i < 4; ++i) prefixes.push_back((session_->TogglePrefix(), session_->Shown().PendingPrefix));
    EXPECT_EQ(prefixes, (std::vector<int>{2, 3, 4, -1}));
    // A reload shows the plain state again; the selection stays.
    session_->CancelChanges();
    // The reload puts the shown state back to 0 and leaves edit mode.
    EXPECT_EQ(session_->Shown().KeyState(), 0);
    EXPECT_FALSE(session_->EditMode());
    EXPECT_EQ(session_->SelectedKey(), 4);
}

// Every hook result logs the same writes, and the install count is written before the install, so
// a failed install still counts. The view reports the icon only on success and the hook failure
// only on failure.
TEST_F(SessionTest, ActivationNamesTheLayoutAndCountsTheInstallations) {
    struct Case {
        const char* name;
        ProductHook::Result result;
        Log log;
        bool on;
    };
    const Case cases[] = {
        {"installed", ProductHook::Result::Installed,
         {"load k0.tsb", "Aktualni=k0.tsb", "AktTlac=0", "pocitadlo=1", "install"}, true},
        {"no library", ProductHook::Result::NoLibrary,
         {"load k0.tsb", "Aktualni=k0.tsb", "AktTlac=0", "pocitadlo=1", "install"}, false},
        {"no procedure", ProductHook::Result::NoProcedure,
         {"load k0.tsb", "Aktualni=k0.tsb", "AktTlac=0", "pocitadlo=1", "install"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        hook_.Next = c.result;
        const KeyboardView view = session_->ToggleKeyboard();
        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(session_->KeyboardOn(), c.on);
        EXPECT_EQ(view.KeyboardOn, std::optional<bool>(c.on));
        EXPECT_EQ(view.ActiveIcon, c.on ? std::optional<bool>(true) : std::nullopt);
        EXPECT_EQ(view.HookFailure, c.on ? std::nullopt : std::optional<ProductHook::Result>(c.result));
        // The title is that of button 0 in every case.
        EXPECT_EQ(view.Title, std::optional<int>(0));
        EXPECT_TRUE(view.TogglesOff);
    }
    // Off and on again: the count goes on. Off re-selects the button of the
    // start (or the last report), not the one pressed since.
    Start();
    session_->ToggleKeyboard();
    session_->PressQuickButton(4);
    log_.clear();
    KeyboardView view = session_->ToggleKeyboard();
    // Turning off reloads k0.tsb, the button active since the start, although button 4 was pressed
    // since, and then removes the hook.
    EXPECT_EQ(log_, (Log{"load k0.tsb", "remove"}));
    EXPECT_EQ(view.KeyboardOn, std::optional<bool>(false));
    EXPECT_EQ(view.ActiveIcon, std::optional<bool>(false));
    EXPECT_EQ(session_->ShownQuickButton(), 0);
    log_.clear();
    session_->ToggleKeyboard();
    // The same session keeps counting, so the second install writes 2.
    EXPECT_EQ(log_, (Log{"load k0.tsb", "Aktualni=k0.tsb", "AktTlac=0", "pocitadlo=2", "install"}));
    // Entering edit mode turns the keyboard off.
    log_.clear();
    view = session_->ToggleEditMode();
    // Entering edit mode while on does what turning off does: it reloads k0.tsb and removes the
    // hook.
    EXPECT_EQ(log_, (Log{"load k0.tsb", "remove"}));
    EXPECT_FALSE(session_->KeyboardOn());
    EXPECT_TRUE(session_->EditMode());
    EXPECT_EQ(view.KeyboardOn, std::optional<bool>(false));
    EXPECT_EQ(view.EditMode, std::optional<bool>(true));
}

// While the keyboard is off, a press only loads and shows the button; it writes nothing and does
// not make it current. While on, it writes the active button and layout and reports the button's
// Windows layout.
TEST_F(SessionTest, QuickButtonsNameTheLayoutOnlyWhileTheKeyboardIsOn) {
    Start();
    // Gives button 4 a Windows layout of 2; it should appear in the view only while the keyboard
    // is on.
    values_->Ini["Tlacitko 4 WindowsKlavesnice"] = "2";
    KeyboardView view = session_->PressQuickButton(4);
    EXPECT_EQ(log_, (Log{"load k4.tsb"}));
    EXPECT_EQ(view.Title, std::optional<int>(4));
    EXPECT_FALSE(view.TogglesOff);
    EXPECT_EQ(view.WindowsLayout, std::nullopt);
    EXPECT_EQ(session_->ShownQuickButton(), 4);
    // The current button stays 0: pressing while off changes only the shown one.
    EXPECT_EQ(session_->CurrentQuickButton(), 0);
    Activate();
    view = session_->PressQuickButton(4);
    // While on, the button index is written before the layout name, in the reverse order of the
    // activation.
    EXPECT_EQ(log_, (Log{"load k4.tsb", "AktTlac=4", "Aktualni=k4.tsb"}));
    EXPECT_EQ(view.WindowsLayout, std::optional<int>(2));
    // Out of range, and in editor-only mode: nothing.
    log_.clear();
    // Both lie outside buttons 0 to 9, so nothing is loaded or written.
    session_->PressQuickButton(10);
    session_->PressQuickButton(-1);
    EXPECT_EQ(log_, Log());
    // In editor-only mode the buttons, the activation and the settings all do nothing.
    Start(true);
    session_->PressQuickButton(4);
    session_->ToggleKeyboard();
    EXPECT_FALSE(session_->BeginSetup().Proceed);
    EXPECT_EQ(log_, Log());
    EXPECT_FALSE(hook_.Installed());
}

// End writes the shown button only when SaveLast holds, and it asks only when AskToFinish holds. A
// refused question keeps the program open, and editor-only mode closes at once without either
// step.
TEST_F(SessionTest, EndRemembersTheButtonAndMayAsk) {
    struct Case {
        const char* name;
        bool editorOnly;
        const char* saveLast;  // "Ukladat", nullptr missing
        const char* askToFinish;
        bool finish;  // the answer
        Log log;
        bool closes;
    };
    // "defaults" has both keys missing, so both default to 1; 4 is the button pressed before End.
    // "editor only" closes although its answer would be no, because it never asks.
    const Case cases[] = {
        {"defaults", false, nullptr, nullptr, true, {"Posledni=4", "ask finish"}, true},
        {"not finished", false, "1", "1", false, {"Posledni=4", "ask finish"}, false},
        {"neither", false, "0", "0", true, {}, true},
        {"editor only", true, nullptr, nullptr, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.editorOnly);
        if (c.saveLast) values_->Ini["Ukladat"] = c.saveLast;
        if (c.askToFinish) values_->Ini["Ukoncit"] = c.askToFinish;
        window_.FinishAnswer = c.finish;
        session_->PressQuickButton(4);
        log_.clear();
        EXPECT_EQ(session_->End().Close, c.closes);
        EXPECT_EQ(log_, c.log);
    }
}

// While the keyboard is on, each tick follows what the resident program
// reports: "ne_exs" says temporarily off; a button index other than the
// current one (or any after "ne_exs") is shown; edits not yet saved stay.
TEST_F(SessionTest, ThePollFollowsTheReports) {
    // The pair is the text for "Aktualni" and the text for "AktTlac"; nullptr removes "AktTlac"
    // for that tick.
    struct Case {
        const char* name;
        bool on;
        bool modified;
        std::vector<std::pair<const char*, const char*>> reports;  // Aktualni, AktTlac per tick
        Log log;
        int current;
        bool temporarilyOff;
    };
    // A missing "AktTlac" reads as button 0. Indexes 12 and -1 are ignored. After "ne_exs", even
    // the current button 0 is loaded again. Unsaved changes stop any load, and with the keyboard
    // off the reports are not followed at all.
    const Case cases[] = {
        {"another button", true, false, {{"k3.tsb", "3"}}, {"load k3.tsb"}, 3, false},
        {"the same button", true, false, {{"k0.tsb", "0"}}, {}, 0, false},
        {"no report is button 0", true, false, {{"k3.tsb", "3"}, {"", nullptr}}, {"load k3.tsb", "load k0.tsb"}, 0,
         false},
        {"out of range", true, false, {{"k3.tsb", "12"}, {"k3.tsb", "-1"}}, {}, 0, false},
        {"temporarily off", true, false, {{"ne_exs", "3"}}, {}, 0, true},
        {"back after temporarily off", true, false, {{"ne_exs", "3"}, {"k0.tsb", "0"}}, {"load k0.tsb"}, 0, false},
        {"edits stay", true, true, {{"k3.tsb", "3"}}, {}, 0, false},
        {"keyboard off", false, false, {{"k3.tsb", "3"}, {"ne_exs", "3"}}, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        if (c.on) Activate();
        // Changes are marked without edit mode, which is enough to keep the poll from loading.
        if (c.modified) session_->MarkModified();
        log_.clear();
        for (const auto& report : c.reports) {
            // The reports go into the map directly, as the resident program would write them, so
            // they are not logged; only the session's own steps appear.
            values_->Ini["Aktualni"] = report.first;
            if (report.second)
                values_->Ini["AktTlac"] = report.second;
            else
                values_->Ini.erase("AktTlac");
            const KeyboardView view = session_->Tick();
            // Only the "ne_exs" text, and only while on, reports temporarily off in the view.
            EXPECT_EQ(view.TemporarilyOff, std::string(report.first) == ts::kTemporarilyOff && c.on);
            EXPECT_FALSE(view.Close);
        }
        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(session_->CurrentQuickButton(), c.current);
        EXPECT_EQ(session_->ShownQuickButton(), c.current);
        EXPECT_EQ(session_->TemporarilyOff(), c.temporarilyOff);
    }
}

// In editor-only mode every load and save is of the file of the command line,
// whatever file a quick-switch button names.
TEST_F(SessionTest, EditorOnlyModeLoadsAndSavesTheFileOfTheCommandLine) {
    const std::string zeros(lex::keyboard::kLayoutFileSize, '\0');
    Start(true, "edited.tsb");
    // The work file is named after the edited file, with the extension "in_".
    EXPECT_EQ(store_.WorkIniName(), folder_ + "edited.in_");
    EditSomething();
    window_.SaveAnswer = true;
    session_->ToggleEditMode();  // saved on leaving edit mode
    EXPECT_TRUE(keyboardtest::ReadFileBytes(folder_ + "edited.tsb") != zeros);
    // Button 3 is selected, yet the reload that follows loads edited.tsb, not k3.tsb.
    session_->SelectQuickButton(3);
    session_->CancelChanges();
    EditSomething();
    store_.Tables.MainKeys[4].Chars[0] = 'w';
    // Saves the second edit, 'w' in key 4, which the file read back below must hold.
    session_->Save();
    // Every logged load is of edited.tsb; none names a button's file.
    EXPECT_EQ(log_, (Log{"ask save", "load edited.tsb", "load edited.tsb"}));
    lex::keyboard::LayoutTables saved;
    ASSERT_EQ(lex::keyboard::ReadKeyboardFile(files_, folder_ + "edited.tsb", saved),
              lex::keyboard::KeyboardFileResult::Done);
    EXPECT_EQ(saved.MainKeys[4].Chars[0], 'w');
    // None of the ten button files was written; each still holds the zero bytes of Start.
    for (int i = 0; i < ts::kQuickButtonCount; ++i)
        EXPECT_TRUE(keyboardtest::ReadFileBytes(folder_ + "k" + std::to_string(i) + ".tsb") == zeros) << i;
}

TEST_F(SessionTest, TheFirstTickHidesAndARefusedStartEnds) {
    for (bool editorOnly : {false, true}) {
        SCOPED_TRACE(editorOnly);
        Start(editorOnly);
        // Set after Start but before the first tick, so the value is read at that tick.
        values_->Ini["Minimalizovny"] = "1";
        // Only the first tick hides, and only in normal mode.
        EXPECT_EQ(session_->Tick().Hide, !editorOnly);
        EXPECT_FALSE(session_->Tick().Hide);
        // After a refused start the next tick closes the program and does not hide it.
        session_->RefuseStart();
        const KeyboardView view = session_->Tick();
        EXPECT_TRUE(view.Close);
        EXPECT_FALSE(view.Hide);
    }
}

TEST_F(SessionTest, TheSettingsTurnTheKeyboardOffAndReloadAfterwards) {
    Start();
    Activate();
    session_->PressQuickButton(6);
    log_.clear();
    // With the keyboard on, the settings turn it off as toggling would: reload of k0.tsb, then
    // remove.
    KeyboardView view = session_->BeginSetup();
    EXPECT_TRUE(view.Proceed);
    EXPECT_EQ(view.KeyboardOn, std::optional<bool>(false));
    EXPECT_EQ(log_, (Log{"load k0.tsb", "remove"}));
    log_.clear();
    // Button 6 is pressed again while the settings are open, with the keyboard off.
    session_->PressQuickButton(6);
    log_.clear();
    // When the settings are done, the shown button 6 is reloaded and becomes the current path.
    view = session_->SetupDone();
    EXPECT_EQ(log_, (Log{"load k6.tsb"}));
    EXPECT_EQ(session_->CurrentPath(), folder_ + "k6.tsb");
}

}  // namespace
