// Undo and Redo of a group as a stepper: the progress over the group's
// records, the same files as one Undo or Redo, a job given up half way.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/engine/tests/engine_fixture.h"
#include "lexora/wordtools/group_step_job.h"

using namespace lexora;

namespace {

class GroupStepJobTest : public lextest::EngineTest {
protected:
    static constexpr int kWords = 40;

    // One command that adds kWords words.
    void AddGroup() {
        ASSERT_EQ(1, Command(0, [&] {
                      for (int i = 0; i < kWords; ++i) {
                          std::string tr = "t" + std::to_string(i);
                          if (lex::AddEntry(ctx, "w" + std::to_string(1000 + i), "", tr, 1) != 1) return -1;
                      }
                      return 1;
                  }));
    }
};

TEST_F(GroupStepJobTest, StepsTheGroupUnitByUnitToTheFilesOfOneUndoOrRedo) {
    ASSERT_EQ(1, Add("first", "prvni"));
    AddGroup();
    const auto done = Snapshot();
    ASSERT_EQ(1, lex::UndoLastAction(ctx));
    const auto undone = Snapshot();
    ASSERT_EQ(1, lex::RedoAction(ctx));

    for (bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        GroupStepJob job(ctx, undo, "Ready");
        ASSERT_TRUE(job.Start());
        EXPECT_EQ(job.Progress().total, static_cast<uint64_t>(kWords));
        EXPECT_EQ(job.Progress().text, "0 % Ready");
        std::vector<std::string> texts;
        // A zero budget: one unit per step.
        while (job.Step(lex::SystemClock(), std::chrono::microseconds(0))) texts.push_back(job.Progress().text);
        EXPECT_EQ(texts, (std::vector<std::string>{"40 % Ready", "80 % Ready"}));
        EXPECT_EQ(job.State(), lex::JobState::Done);
        EXPECT_EQ(job.Progress().text, "100 % Ready");
        EXPECT_EQ(0, files.OpenCount());
        EXPECT_EQ(undo ? undone : done, Snapshot());
    }
}

TEST_F(GroupStepJobTest, AJobGivenUpHalfWayLeavesAGroupTheNextUndoFinishes) {
    AddGroup();
    ASSERT_EQ(1, lex::UndoLastAction(ctx));
    const auto undone = Snapshot();
    ASSERT_EQ(1, lex::RedoAction(ctx));
    {
        GroupStepJob job(ctx, true, "Ready");
        ASSERT_TRUE(job.Start());
        EXPECT_TRUE(job.Step(lex::SystemClock(), std::chrono::microseconds(0)));
    }
    EXPECT_EQ(0, files.OpenCount());
    EXPECT_EQ(1, lex::CanUndo(ctx));
    ASSERT_EQ(1, lex::UndoLastAction(ctx));
    EXPECT_EQ(undone, Snapshot());

    // Nothing left to undo: the job does not start.
    GroupStepJob none(ctx, true, "Ready");
    EXPECT_FALSE(none.Start());
    EXPECT_EQ(none.State(), lex::JobState::Failed);
    EXPECT_EQ(0, files.OpenCount());
}

}  // namespace
