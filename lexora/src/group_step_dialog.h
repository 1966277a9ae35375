// The progress of an Undo or a Redo that takes longer than a moment: the
// group goes on on this dialog's timer, a budget of work per tick, its text
// showing how far it is, while the windows beneath paint. It closes itself
// at the group's end; there is no cancel (an Undo is one command).
#pragma once

#include "core/ui/job_dialog.h"
#include "lexora_program.h"
#include "lexora/wordtools/group_step_job.h"

namespace lexora {

class GroupStepDialog : public lex::JobDialog {
public:
    // `job`: running already (the frame took its first steps).
    GroupStepDialog(wl::Window* parent, Program& program, GroupStepJob& job, bool undo);
    void SetupWindow() override;

    // Work of one timer tick.
    static constexpr int kTickBudgetMs = 8;

protected:
    bool ConfirmCancel() override { return false; }
    void JobEnded(lex::Stepper& job) override;

private:
    Program& program_;
    GroupStepJob& job_;
    bool undo_;
};

}  // namespace lexora
