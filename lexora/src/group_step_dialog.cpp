/*
 * Shows a running Undo or Redo group job in a progress dialog. The constructor sets timer 1, a 10
 * ms period and the per-tick budget. SetupWindow titles the dialog with the command's menu text
 * and hands the job to the timer loop. JobEnded closes it with IDOK.
 */
#include "group_step_dialog.h"

#include "tools_ids.h"

namespace lexora {

namespace {
constexpr UINT_PTR kGroupStepTimer = 1;
constexpr UINT kGroupStepPeriod = 10;
}  // namespace

GroupStepDialog::GroupStepDialog(wl::Window* parent, Program& program, GroupStepJob& job, bool undo)
    : lex::JobDialog(parent, IDD_GROUP_STEP, program.Instance), program_(program), job_(job), undo_(undo) {
    SetProgressControls(IDC_GROUP_STEP_PROGRESS);
    SetTiming(kGroupStepTimer, kGroupStepPeriod, std::chrono::milliseconds(kTickBudgetMs));
}

void GroupStepDialog::SetupWindow() {
    lex::JobDialog::SetupWindow();
    SetCodePage(program_.UiCodePage());
    // The command's menu text without its mnemonic.
    std::string caption = program_.Texts.LoadText(undo_ ? lex::kTextMenuUndo : lex::kTextMenuRedo);
    // Only the first '&' is removed, so a caption holding "Un&do" becomes "Undo".
    const size_t mnemonic = caption.find('&');
    if (mnemonic != std::string::npos) caption.erase(mnemonic, 1);
    SetText(caption);
    StartJob(job_);
}

void GroupStepDialog::JobEnded(lex::Stepper&) {
    if (Handle()) CloseWindow(IDOK);
}

}  // namespace lexora
