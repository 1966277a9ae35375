// The job dialog with a stepper of the test's own and real WM_TIMER ticks.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/jobs/stepper.h"
#include "core/ui/job_dialog.h"
#include "winlib/exception_barrier.h"
#include "winlib/testing.h"
#include "winlib/winlib.h"

namespace {

using wl::testing::ClickButton;
using wl::testing::ExecuteWith;
using wl::testing::PostKey;

// Ids of the progress text and bar. 77 is the code that JobEnded closes with on Done, so it cannot
// be confused with IDOK or IDCANCEL.
constexpr int kProgressText = 201;
constexpr int kProgressBar = 202;
constexpr INT_PTR kEndedCode = 77;

// `units` units; `onUnit(n)` runs inside unit n. It notes what the progress
// control showed when each unit began.
class FakeJob : public lex::Stepper {
public:
    explicit FakeJob(int units) : units_(units) {}
    std::function<void(int)> onUnit;
    // The window whose text control DoUnit reads. While it is null, units note an empty text.
    HWND dialog = nullptr;
    bool refuseStart = false;
    int done = 0;
    int cancels = 0;
    // maxDepth above 1 would mean a tick started a unit inside another unit.
    int depth = 0;
    int maxDepth = 0;
    std::vector<std::string> shownAtUnit;

    // For example, after 2 of 5 units the progress is 2/5 with the text "2 of 5".
    lex::JobProgress Progress() const override {
        return {static_cast<std::uint64_t>(done), static_cast<std::uint64_t>(units_),
                std::to_string(done) + " of " + std::to_string(units_)};
    }

protected:
    bool OnStart() override {
        done = 0;
        // Fails with code 3, so Start returns false and the state becomes Failed.
        if (refuseStart) Fail(3, "no source file");
        return !refuseStart;
    }
    bool DoUnit() override {
        ++depth;
        if (depth > maxDepth) maxDepth = depth;
        // Records what the dialog displayed before this unit, which is the progress shown after
        // the previous step.
        shownAtUnit.push_back(wl::GetItemText(dialog, kProgressText, 1252));
        // The unit index is the count before the increment. The unit that makes done equal units_
        // sets the result and returns false, ending the run as Done.
        const int unit = done;
        if (onUnit) onUnit(unit);
        ++done;
        --depth;
        if (done < units_) return true;
        SetResult(1, "finished");
        return false;
    }
    // Every run in these tests expects at most one cancel.
    void OnCancel() override { ++cancels; }

private:
    int units_;
};

// The state, result text, progress text and bar position captured inside JobEnded, while the
// dialog still exists.
struct Ending {
    lex::JobState state;
    std::string resultText;
    std::string shown;
    int bar;
};

class TestJobDialog : public lex::JobDialog {
public:
    TestJobDialog() : lex::JobDialog(nullptr, L"JOB") {
        SetProgressControls(kProgressText, kProgressBar);
        // With a zero budget each Step runs exactly one unit, so unit counts can be predicted.
        SetTiming(1, 1, std::chrono::milliseconds(0));  // one unit per tick
    }
    bool confirm = true;
    int questions = 0;
    int unitsDuringQuestion = -1;
    FakeJob* watched = nullptr;
    std::vector<Ending> endings;

protected:
    // Runs a message loop like a message box does. unitsDuringQuestion should stay 0 because
    // asking_ makes every tick return early.
    bool ConfirmCancel() override {
        ++questions;
        // As a message box would: a message loop runs while the user decides.
        const int before = watched ? watched->done : 0;
        for (int i = 0; i < 5; ++i) {
            Sleep(10);
            wl::testing::PumpMessages();
        }
        unitsDuringQuestion = (watched ? watched->done : 0) - before;
        return confirm;
    }
    void JobEnded(lex::Stepper& job) override {
        endings.push_back({job.State(), job.Result().text, GetItemText(kProgressText),
                           static_cast<int>(SendMessageW(GetItem(kProgressBar), PBM_GETPOS, 0, 0))});
        // Only a finished job closes here; cancelled runs close through IDCANCEL.
        if (job.State() == lex::JobState::Done) CloseWindow(kEndedCode);
    }
};

// A job whose first units the caller took itself carries on where it is.
TEST(JobDialog, CarriesOnWithAJobAlreadyRunning) {
    TestJobDialog dlg;
    FakeJob job(5);
    ASSERT_TRUE(job.Start());
    // One unit per Step. job.dialog is still null, so units 0 and 1 note an empty text.
    for (int i = 0; i < 2; ++i) job.Step(lex::SystemClock(), std::chrono::microseconds(0));
    ASSERT_EQ(job.done, 2);
    bool started = false;
    INT_PTR code = ExecuteWith(dlg, [&](wl::Dialog& d) {
        job.dialog = d.Handle();
        started = dlg.StartJob(job);
    });
    EXPECT_TRUE(started);
    EXPECT_EQ(code, kEndedCode);
    EXPECT_EQ(job.done, 5);
    // From unit 2 on, the text set by StartJob and each later step is visible.
    EXPECT_EQ(job.shownAtUnit, (std::vector<std::string>{"", "", "2 of 5", "3 of 5", "4 of 5"}));
    ASSERT_EQ(dlg.endings.size(), 1u);
    EXPECT_EQ(dlg.endings[0].state, lex::JobState::Done);
}

TEST(JobDialog, RunsOneUnitPerTickShowsProgressAndEndsWithTheResult) {
    TestJobDialog dlg;
    FakeJob job(5);
    bool startedAgain = true;
    INT_PTR code = ExecuteWith(dlg, [&](wl::Dialog& d) {
        job.dialog = d.Handle();
        EXPECT_TRUE(dlg.StartJob(job));
        // A second start while the job runs is refused and leaves the first run alone.
        startedAgain = dlg.StartJob(job);
    });
    EXPECT_FALSE(startedAgain);
    EXPECT_EQ(code, kEndedCode);
    EXPECT_EQ(job.done, 5);
    EXPECT_EQ(job.shownAtUnit, (std::vector<std::string>{"0 of 5", "1 of 5", "2 of 5", "3 of 5", "4 of 5"}));
    ASSERT_EQ(dlg.endings.size(), 1u);
    EXPECT_EQ(dlg.endings[0].state, lex::JobState::Done);
    EXPECT_EQ(dlg.endings[0].resultText, "finished");
    // Finish shows the last progress before JobEnded, so the full count and 100 percent are seen
    // there.
    EXPECT_EQ(dlg.endings[0].shown, "5 of 5");
    EXPECT_EQ(dlg.endings[0].bar, 100);
    EXPECT_EQ(dlg.questions, 0);
    EXPECT_FALSE(dlg.JobRunning());
}

TEST(JobDialog, CancelEscapeAndTheCloseBoxStopTheJobWithinATick) {
    struct Case {
        const char* what;
        void (*request)(HWND dialog);  // runs inside unit 2
        bool confirm;
        INT_PTR code;
        lex::JobState state;
        int maxDone;
        int questions;
    };
    // Cancel clicked inside unit 2 finds stepping_ set, so Tick cancels after that unit and done
    // is 3. Posted Escape or WM_CLOSE may let one more unit run first, so up to 4. Answering no,
    // or pressing Enter, lets all 10 run.
    const Case cases[] = {
        // Clicked inside the unit: the unit ends, no unit follows.
        {"Cancel button", [](HWND h) { ClickButton(h, IDCANCEL); }, true, IDCANCEL, lex::JobState::Cancelled, 3, 1},
        // Posted: handled before the next tick.
        {"Escape", [](HWND h) { PostKey(GetDlgItem(h, IDOK), VK_ESCAPE); }, true, IDCANCEL,
         lex::JobState::Cancelled, 4, 1},
        {"close box", [](HWND h) { PostMessageW(h, WM_CLOSE, 0, 0); }, true, IDCANCEL, lex::JobState::Cancelled, 4,
         1},
        {"Escape, then no", [](HWND h) { PostKey(GetDlgItem(h, IDOK), VK_ESCAPE); }, false, kEndedCode,
         lex::JobState::Done, 10, 1},
        {"Enter", [](HWND h) { PostKey(GetDlgItem(h, IDCANCEL), VK_RETURN); }, true, kEndedCode,
         lex::JobState::Done, 10, 0},
    };
    for (const Case& c : cases) {
        TestJobDialog dlg;
        dlg.confirm = c.confirm;
        FakeJob job(10);
        dlg.watched = &job;
        job.onUnit = [&](int unit) {
            if (unit == 2) c.request(job.dialog);
        };
        INT_PTR code = ExecuteWith(dlg, [&](wl::Dialog& d) {
            job.dialog = d.Handle();
            dlg.StartJob(job);
        });
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(job.State(), c.state) << c.what;
        // The request fires inside unit 2, so units 0 to 2 always complete.
        EXPECT_GE(job.done, 3) << c.what;
        EXPECT_LE(job.done, c.maxDone) << c.what;
        EXPECT_EQ(job.cancels, c.state == lex::JobState::Cancelled ? 1 : 0) << c.what;
        EXPECT_EQ(dlg.questions, c.questions) << c.what;
        if (c.questions) {
            EXPECT_EQ(dlg.unitsDuringQuestion, 0) << c.what;  // no tick worked while asking
        }
        ASSERT_EQ(dlg.endings.size(), 1u) << c.what;
        EXPECT_EQ(dlg.endings[0].state, c.state) << c.what;
        // Even ClickButton, which runs the handlers inside a unit, never starts a unit within
        // another.
        EXPECT_EQ(job.maxDepth, 1) << c.what;
    }
}

// The steps follow one another without waiting for the timer, and each
// still shows and paints the progress and lets a waiting Escape act first:
// the timer here would not tick before the test's deadline.
TEST(JobDialog, StepsFollowAtOnceWithTheCounterPaintedAndEscapeActingBetweenThem) {
    struct Case {
        const char* what;
        int escapeAtUnit;  // -1: none
        INT_PTR code;
        lex::JobState state;
        int done;
    };
    const Case cases[] = {
        {"to its end", -1, kEndedCode, lex::JobState::Done, 40},
        {"Escape", 5, IDCANCEL, lex::JobState::Cancelled, 6},
    };
    // Timer 7 ends the dialog after 60 s. The job's own timer period is 600000 ms, so only posted
    // steps can drive the job in time.
    constexpr INT_PTR kTimedOut = 99;
    for (const Case& c : cases) {
        TestJobDialog dlg;
        dlg.SetTiming(1, 600000, std::chrono::milliseconds(0));
        FakeJob job(40);
        std::vector<int> unpainted;  // units at whose start the counter was not painted
        job.onUnit = [&](int unit) {
            // A nonzero update rect means the text control was not repainted since the last
            // ShowProgress; PostNextStep's UpdateWindow should leave none.
            if (GetUpdateRect(GetDlgItem(job.dialog, kProgressText), nullptr, FALSE)) unpainted.push_back(unit);
            // With Escape waiting, PostNextStep posts nothing and the slow timer does not tick.
            // Escape is handled first, so units 0 to 5 run: done is 6.
            if (unit == c.escapeAtUnit) PostKey(GetDlgItem(job.dialog, IDOK), VK_ESCAPE);
        };
        INT_PTR code = ExecuteWith(dlg, [&](wl::Dialog& d) {
            job.dialog = d.Handle();
            SetTimer(d.Handle(), 7, 60000, [](HWND h, UINT, UINT_PTR, DWORD) { EndDialog(h, kTimedOut); });
            dlg.StartJob(job);
        });
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(job.State(), c.state) << c.what;
        EXPECT_EQ(job.done, c.done) << c.what;
        std::vector<std::string> counted;
        // For example, with done 6 the expected texts are "0 of 40" through "5 of 40".
        for (int i = 0; i < job.done; ++i) counted.push_back(std::to_string(i) + " of 40");
        EXPECT_EQ(job.shownAtUnit, counted) << c.what;
        EXPECT_EQ(unpainted, std::vector<int>()) << c.what;
    }
}

TEST(JobDialog, TicksWaitWhileAUnitRunsADialogAndACancelThereWaitsForTheUnit) {
    TestJobDialog dlg;
    FakeJob job(10);
    dlg.watched = &job;
    INT_PTR nested = 0;
    job.onUnit = [&](int unit) {
        // Only unit 1 opens the nested dialog.
        if (unit != 1) return;
        wl::Dialog preview(&dlg, L"PREVIEW");  // as a preview or question inside one unit
        nested = ExecuteWith(preview, [&](wl::Dialog& p) {
            // Ticks that arrive here find stepping_ set and do nothing.
            for (int i = 0; i < 5; ++i) {  // ticks come meanwhile
                Sleep(10);
                wl::testing::PumpMessages();
            }
            // CanClose asks, gets yes, and finds stepping_ set, so it only records the cancel and
            // the close. After unit 1 returns, Tick cancels the job and closes the dialog with
            // IDCANCEL.
            ClickButton(job.dialog, IDCANCEL);  // the user cancels the job meanwhile
            p.CloseWindow(IDOK);
        });
    };
    INT_PTR code = ExecuteWith(dlg, [&](wl::Dialog& d) {
        job.dialog = d.Handle();
        dlg.StartJob(job);
    });
    EXPECT_EQ(nested, IDOK);
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(job.maxDepth, 1);
    EXPECT_EQ(job.done, 2);  // unit 1 finished, none after it
    EXPECT_EQ(job.State(), lex::JobState::Cancelled);
    EXPECT_EQ(job.cancels, 1);
}

TEST(JobDialog, AFailedStartEndsAtOnceAndAFailingUnitEndsTheDialog) {
    TestJobDialog refused;
    FakeJob noStart(3);
    noStart.refuseStart = true;
    bool started = true;
    ExecuteWith(refused, [&](wl::Dialog& d) {
        noStart.dialog = d.Handle();
        // StartJob has already called JobEnded with Failed. JobEnded closes only on Done, so the
        // dialog is closed by hand.
        started = refused.StartJob(noStart);
        EXPECT_FALSE(refused.JobRunning());
        d.CloseWindow(IDOK);
    });
    EXPECT_FALSE(started);
    EXPECT_EQ(noStart.done, 0);
    ASSERT_EQ(refused.endings.size(), 1u);
    EXPECT_EQ(refused.endings[0].state, lex::JobState::Failed);
    EXPECT_EQ(refused.endings[0].resultText, "no source file");

    std::vector<std::string> reports;
    // Captures the text of each reported failure, so the throw below can be checked.
    wl::ScopedFailureReporter recorder([&](HWND, const std::string& text, UINT) { reports.push_back(text); });
    TestJobDialog failing;
    FakeJob job(10);
    job.onUnit = [](int unit) {
        // The throw comes before ++done, so done stays 3.
        if (unit == 3) throw std::runtime_error("bad record");
    };
    INT_PTR code = ExecuteWith(failing, [&](wl::Dialog& d) {
        job.dialog = d.Handle();
        failing.StartJob(job);
    });
    // The failure ends the dialog with IDCANCEL, with the job cancelled once and no JobEnded.
    EXPECT_EQ(code, IDCANCEL);
    EXPECT_EQ(reports, (std::vector<std::string>{"bad record"}));
    EXPECT_EQ(job.State(), lex::JobState::Cancelled);
    EXPECT_EQ(job.cancels, 1);
    EXPECT_EQ(job.done, 3);
}

TEST(JobDialog, DestroyingTheDialogCancelsTheJob) {
    TestJobDialog dlg;
    // A modeless window, so messages are dispatched by hand below.
    ASSERT_TRUE(dlg.Create());
    FakeJob job(1000);
    job.dialog = dlg.Handle();
    ASSERT_TRUE(dlg.StartJob(job));
    // One message at a time: the steps follow one another while work remains.
    while (job.done < 3) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG msg;
        if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    // EvDestroy cancels the job, with stepping_ false, without calling JobEnded.
    dlg.Destroy();
    EXPECT_EQ(job.State(), lex::JobState::Cancelled);
    EXPECT_EQ(job.cancels, 1);
    EXPECT_FALSE(dlg.JobRunning());
    EXPECT_TRUE(dlg.endings.empty());
    const int done = job.done;
    // A step posted before the destroy must not run any further unit.
    for (int i = 0; i < 3; ++i) {
        Sleep(5);
        wl::testing::PumpMessages();
    }
    EXPECT_EQ(job.done, done);
}

}  // namespace
