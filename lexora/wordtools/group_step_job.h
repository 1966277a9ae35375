// Undo and Redo of one group of the action log as a stepper: the frame takes
// a group's first steps itself and, when the group takes longer than a
// moment, goes on in a dialog on its timer that shows how far it is, the
// window painting meanwhile. The job holds the log and the slot files it has
// reached from its start to its end (one command); there is no cancel: a job
// destroyed half way leaves a split group that the next Undo or Redo finishes.
#pragma once

#include <string>

#include "core/engine/engine.h"
#include "core/jobs/stepper.h"

namespace lexora {

class GroupStepJob : public lex::Stepper {
public:
    // `undo`: an Undo, else a Redo. `readyText` follows the percentage in the
    // progress text, as in the search's.
    GroupStepJob(lex::EngineContext& ctx, bool undo, std::string readyText);
    ~GroupStepJob() override;
    GroupStepJob(const GroupStepJob&) = delete;
    GroupStepJob& operator=(const GroupStepJob&) = delete;

    // The records of the group stepped so far, of all it holds (0: not known).
    lex::JobProgress Progress() const override;

    // Records taken in one unit of work.
    static constexpr int kRecordsPerUnit = 16;

protected:
    bool OnStart() override;
    bool DoUnit() override;
    void OnCancel() override;

private:
    lex::EngineContext& ctx_;
    bool undo_;
    std::string readyText_;
    lex::GroupStep step_;
};

}  // namespace lexora
