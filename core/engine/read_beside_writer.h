// A reader beside a writer. The dictionary program and the bulk utility may
// have one slot open at once, one of them writing: a read can then meet a
// node that is being linked or unlinked, or a chain that grows, half
// written. A read that finds the files inconsistent runs again after a short
// wait; the files are damaged only when it keeps finding them so and no
// other program is writing the slot (or after the longest wait).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine_internal.h"

namespace lex {
namespace detail {

// An impossible file state, for the caller's report (held while a read may
// run again).
void ReportImpossible(EngineContext& ctx, const std::string& text, const std::string& caption);

// Whether another program holds the slot's files for writing: a read open
// that denies writers is refused then.
bool WriterAtWork(EngineContext& ctx, int slot);

// Runs `read` (0 or more: done; -1: inconsistent files) until it succeeds or
// the files are damaged (see above). `read` must begin from the same place
// each time. Blocks a running operation keeps are forgotten between attempts.
template <class Read>
int ReadAgainWhileWritten(EngineContext& ctx, int slot, Read read) {
    std::vector<std::pair<std::string, std::string>> held;
    std::vector<std::pair<std::string, std::string>>* const outer = ctx.HeldReports;
    ctx.HeldReports = &held;
    int r = read();
    // This program holds the slot for writing: no other can be writing it.
    const bool ownWriter = ctx.OpenSlot == slot && (ctx.OpenMode & 3) != 0;
    for (int attempt = 1; r < 0 && !ownWriter && attempt < kReadAttemptsBesideWriter; ++attempt) {
        if (attempt >= kReadAttempts && !WriterAtWork(ctx, slot)) break;
        ctx.Files.Pause(kReadAgainPauseMs);
        if (ctx.Cache.Active()) ctx.Cache.Start();
        held.clear();
        r = read();
    }
    ctx.HeldReports = outer;
    if (r >= 0) return r;
    for (const auto& report : held) ReportImpossible(ctx, report.first, report.second);
    ctx.Failure = EngineFailure::Damaged;
    return r;
}

// ReadAgainWhileWritten for a step of a walk: `state` and the entries the
// step appended to `out` are put back before the step runs again.
template <class State, class Entry, class Step>
int StepAgainWhileWritten(EngineContext& ctx, int slot, State& state, std::vector<Entry>& out, Step step) {
    const State before = state;
    const size_t had = out.size();
    return ReadAgainWhileWritten(ctx, slot, [&] {
        state = before;
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(had), out.end());
        return step();
    });
}

}  // namespace detail
}  // namespace lex
