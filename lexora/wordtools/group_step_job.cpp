/*
 * Runs one Undo or Redo group as a stepper: OnStart begins the group step, each DoUnit steps up to
 * kRecordsPerUnit records, and the destructor or OnCancel ends the step. Progress reports the
 * step's done and total counts.
 */
#include "group_step_job.h"

#include <utility>

#include "text_search.h"

namespace lexora {

GroupStepJob::GroupStepJob(lex::EngineContext& ctx, bool undo, std::string readyText)
    : ctx_(ctx), undo_(undo), readyText_(std::move(readyText)) {}

// Ends the step even when the job is destroyed half way.
GroupStepJob::~GroupStepJob() { lex::EndGroupStep(ctx_, step_); }

lex::JobProgress GroupStepJob::Progress() const {
    lex::JobProgress p;
    p.done = static_cast<uint64_t>(step_.Done);
    p.total = static_cast<uint64_t>(step_.Total);
    p.text = SearchProgressLine(step_.Done, step_.Total, readyText_);
    return p;
}

bool GroupStepJob::OnStart() {
    // Any result other than 1 fails the job with -1.
    if (lex::BeginGroupStep(ctx_, undo_, step_) == 1) return true;
    Fail(-1);
    return false;
}

bool GroupStepJob::DoUnit() {
    if (lex::StepGroupRecords(ctx_, step_, kRecordsPerUnit) < 0) {
        Fail(-1);
        return false;
    }
    // A negative step result fails the job; otherwise work goes on while the step stays open.
    return step_.Open();
}

void GroupStepJob::OnCancel() { lex::EndGroupStep(ctx_, step_); }

}  // namespace lexora
