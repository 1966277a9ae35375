/*
 * Drives a Stepper from a dialog, one budgeted Step at a time. StartJob arms a window timer whose
 * procedure calls Tick, and it posts kStepMessage, whose handler calls Tick too. Tick runs one
 * Step under the stepping_ flag, then either shows progress and posts the next step or finishes.
 * Close and cancel requests that arrive from a message loop inside a unit only set
 * cancelRequested_ and closeRequested_, and Tick acts on them once Step returns. EvDestroy and
 * EndAfterFailure drop the job without calling JobEnded.
 */
#include "core/ui/job_dialog.h"

#include <commctrl.h>

#include "winlib/exception_barrier.h"

namespace lex {

namespace {

// Registers the progress bar class on the first construction only, so templates holding a
// msctls_progress32 control can be created.
void InitProgressClass() {
    static bool done = false;
    if (done) return;
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    done = true;
}

// Sets a flag for a scope, and puts the old value back on every way out.
class FlagScope {
public:
    // A nested scope on a flag that is already set restores true, not false, so only the outermost
    // scope clears the flag.
    explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = saved_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool saved_;
};

}  // namespace

WL_BEGIN_MESSAGE_TABLE(JobDialog, wl::Dialog)
    WL_COMMAND(IDOK, CmOk)
    WL_COMMAND(IDCANCEL, CmCancel)
    WL_MESSAGE(WM_DESTROY, EvDestroy)
    WL_MESSAGE(kStepMessage, EvStep)
WL_END_MESSAGE_TABLE()

JobDialog::JobDialog(wl::Window* parent, int templateId, HINSTANCE module)
    : wl::Dialog(parent, templateId, module), clock_(&SystemClock()) {
    InitProgressClass();
}

JobDialog::JobDialog(wl::Window* parent, const wchar_t* templateName, HINSTANCE module)
    : wl::Dialog(parent, templateName, module), clock_(&SystemClock()) {
    InitProgressClass();
}

JobDialog::~JobDialog() {
    if (job_) job_->Cancel();
}

void JobDialog::SetProgressControls(int textId, int barId) {
    textId_ = textId;
    barId_ = barId;
}

void JobDialog::SetTiming(UINT_PTR timerId, UINT periodMs, std::chrono::milliseconds budget) {
    timerId_ = timerId;
    periodMs_ = periodMs;
    budget_ = budget;
}

bool JobDialog::StartJob(Stepper& job) {
    // Only one job per dialog, and the timer and posted steps need a window.
    if (job_ || !Handle()) return false;
    // A job the caller already started is adopted without Start. A job that fails to start gets
    // its progress and JobEnded, but job_ stays null.
    if (!job.Running() && !job.Start()) {
        ShowProgress(job.Progress());
        JobEnded(job);
        return false;
    }
    job_ = &job;
    cancelRequested_ = false;
    closeRequested_ = false;
    ShowProgress(job.Progress());
    ::SetTimer(Handle(), timerId_, periodMs_, &JobDialog::TickProc);
    PostNextStep();
    return true;
}

void CALLBACK JobDialog::TickProc(HWND hwnd, UINT, UINT_PTR, DWORD) {
    wl::CallGuarded(hwnd, WM_TIMER, [hwnd] {
        if (auto* dialog = dynamic_cast<JobDialog*>(wl::Window::FromHandle(hwnd))) dialog->Tick();
        return LRESULT(0);
    });
}

LRESULT JobDialog::EvStep(WPARAM, LPARAM) {
    // Cleared before Tick, so that PostNextStep inside Tick may post the following step.
    stepPosted_ = false;
    Tick();
    return 0;
}

void JobDialog::PostNextStep() {
    if (stepPosted_ || !job_ || !Handle()) return;
    // The progress is painted now: a posted step would come before the paint.
    UpdateWindow(Handle());
    // HIWORD holds the kinds of messages now waiting. If input or paint waits, nothing is posted,
    // and the lower-ranked timer message brings the next step after them.
    if (HIWORD(GetQueueStatus(QS_INPUT | QS_PAINT)) != 0) return;
    stepPosted_ = PostMessageW(Handle(), kStepMessage, 0, 0) != 0;
}

void JobDialog::Tick() {
    // A tick from a message loop inside Step or inside ConfirmCancel returns here, so units never
    // nest.
    if (!job_ || stepping_ || asking_) return;
    Stepper& job = *job_;
    if (!cancelRequested_) {
        FlagScope busy(stepping_);
        job.Step(*clock_, budget_);
    }
    // Also applies a request made during the previous step's nested loop, before this tick.
    if (cancelRequested_) job.Cancel();
    if (job.Running()) {
        ShowProgress(job.Progress());
        PostNextStep();
        return;
    }
    // Read before Finish, which clears closeRequested_.
    const bool close = closeRequested_;
    Finish(job);
    // JobEnded may already have closed the window.
    if (close && Handle()) wl::Dialog::CmCancel();
}

void JobDialog::Finish(Stepper& job) {
    KillTimer(timerId_);
    job_ = nullptr;
    cancelRequested_ = false;
    closeRequested_ = false;
    // Once the window is gone the run ends silently.
    if (!Handle()) return;
    ShowProgress(job.Progress());
    JobEnded(job);
}

void JobDialog::CancelJob() {
    if (!job_) return;
    // The job cannot be cancelled inside its own Step; Tick cancels it after the unit returns.
    if (stepping_) {
        cancelRequested_ = true;
        return;
    }
    Stepper& job = *job_;
    job.Cancel();
    Finish(job);
}

bool JobDialog::CanClose() {
    if (!job_) return wl::Dialog::CanClose();
    bool confirmed = false;
    {
        FlagScope asking(asking_);
        confirmed = ConfirmCancel();
    }
    if (!confirmed) return false;
    if (!job_) return true;  // it ended while the question was open
    if (stepping_) {
        // Inside a unit's message loop: the tick cancels and closes when the unit returns.
        cancelRequested_ = true;
        closeRequested_ = true;
        return false;
    }
    // CancelJob reaches JobEnded with the job Cancelled before the dialog closes.
    CancelJob();
    return true;
}

void JobDialog::EndAfterFailure() {
    // An exception from Step unwinds the FlagScope in Tick, so stepping_ is already false and the
    // job is cancelled here.
    if (job_ && !stepping_) {
        Stepper* job = job_;
        KillTimer(timerId_);
        job_ = nullptr;
        job->Cancel();
    }
    wl::Dialog::EndAfterFailure();
}

void JobDialog::CmOk() {
    if (!job_) wl::Dialog::CmOk();
}

void JobDialog::CmCancel() {
    if (CanClose()) wl::Dialog::CmCancel();
}

void JobDialog::ShowProgress(const JobProgress& progress) {
    if (!Handle()) return;
    if (textId_) SetItemText(textId_, progress.text);
    if (barId_) {
        HWND bar = GetItem(barId_);
        // The range is set on every call, so the bar needs no setup of its own.
        SendMessageW(bar, PBM_SETRANGE32, 0, 100);
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(progress.Percent()), 0);
    }
}

void JobDialog::JobEnded(Stepper&) {}

LRESULT JobDialog::EvDestroy(WPARAM, LPARAM) {
    // The window goes: the job stops with it, without an end message.
    if (job_) {
        // The timer goes first, so no further tick reaches a window that is being destroyed.
        KillTimer(timerId_);
        if (stepping_) {
            cancelRequested_ = true;  // the tick cancels it when the unit in progress returns
        } else {
            // job_ is cleared before Cancel, so anything reached from Cancel sees no running job.
            Stepper* job = job_;
            job_ = nullptr;
            job->Cancel();
        }
    }
    return DefaultProcessing();
}

}  // namespace lex
