// The action log: every translation added or deleted, in groups of one user
// command each, for undo and redo. Here: its creation, opening, appending
// and closing, the steps of Undo and Redo, and the run of one command.
#include <algorithm>
#include <climits>
#include <cstring>

#include "core/files/whole_files.h"
#include "log_records.h"

namespace lex {

using namespace detail;

namespace {

// Sets (`deleted`) or clears the deleted flag of one logged translation and of
// its node as far as the chain asks for, and moves the word count with it:
// step `index` of the log `h` with `c`, noted there first, in the slot's
// files `nodes` and `userTr`. A record whose translation is not in its node's
// chain is damage: -1, nothing written.
int ApplyRecord(EngineContext& ctx, FileHandle h, const LogCounts& c, int32_t index, const ActionRecord& rec,
                bool deleted, bool undo, FileHandle nodes, FileHandle userTr) {
    FileSystem& fs = ctx.Files;
    uint8_t b[TranslationHead::kSize], c4[4];
    WordNode node;
    std::vector<ChainRecord> chain;
    if (rec.Translation < kFirstUserTranslation || !ReadAt(fs, userTr, rec.Translation, b, sizeof b) ||
        !ReadNodeRecord(ctx, nodes, rec.Node, node) || (node.Flags & kFlagCd) ||
        !ReadAt(fs, userTr, kWordCountOffset, c4, sizeof c4) ||
        ReadChain(ctx, userTr, node.FirstTranslation, kFirstUserTranslation, false, chain) != 1)
        return -1;
    bool inChain = false, otherLive = false;
    for (const ChainRecord& r : chain) {
        if (r.Offset == rec.Translation)
            inChain = true;
        else
            otherLive = otherLive || !r.Head.Deleted();
    }
    TranslationHead head = TranslationHead::Decode(b);
    // The count follows the flag: a translation that has it already (a
    // deletion that went unlogged) is not counted twice.
    const int32_t delta = head.Deleted() == deleted ? 0 : deleted ? -1 : 1;
    if (deleted) {
        head.Flags |= kFlagDeleted;
        // The word goes when its last live translation goes.
        if (!otherLive) node.Flags |= kFlagDeleted;
    } else {
        head.Flags &= static_cast<uint8_t>(~kFlagDeleted);
        node.Flags &= static_cast<uint8_t>(~kFlagDeleted);
    }
    const int32_t count = GetI32(c4);
    PutU32(c4, static_cast<uint32_t>(count) + static_cast<uint32_t>(delta));
    uint8_t n[ActionRecord::kSize];
    ActionRecord{undo ? kNoteOfUndo : kNoteOfRedo, rec.Slot, index, count, delta}.Encode(n);
    const bool ok = inChain && WriteWhole(fs, h, RecordOffset(c.Written), n, sizeof n) &&
                    WriteHead(ctx, userTr, rec.Translation, head) &&
                    WriteWhole(fs, userTr, kWordCountOffset, c4, sizeof c4) &&
                    WriteNodeRecord(ctx, nodes, rec.Node, node);
    return ok ? 1 : -1;
}

// The first record of a command after an Undo goes where the records for
// Redo begin. They are read into memory and then, in one write, no longer
// counted, so that whatever stops the command later the log never offers a
// record that was written over. A command that leaves nothing in the log
// gets them back (PutBackRedoRecords).
bool KeepRedoRecords(EngineContext& ctx) {
    const int32_t index = ctx.LogState.Node, written = ctx.LogRecordsWritten;
    const int64_t from = RecordOffset(index), end = RecordOffset(written);
    if (end - from > kMaxWholeFileSize) return false;
    std::string records(static_cast<size_t>(end - from), '\0');
    if (!ReadAt(ctx.Files, ctx.LogHandle, from, &records[0], static_cast<uint32_t>(records.size())) ||
        !WriteCounts(ctx, ctx.LogHandle, index, ctx.LogState))
        return false;
    ctx.RedoRecords = std::move(records);
    ctx.RedoFrom = ctx.LogRecordsWritten = index;
    ctx.RedoWritten = written;
    return true;
}

// The records for Redo written back, then counted again, when the command
// that wrote over them left nothing in the log. When that fails they stay
// uncounted: Redo has nothing to offer.
void PutBackRedoRecords(EngineContext& ctx) {
    const int32_t from = ctx.RedoFrom;
    ctx.RedoFrom = -1;
    const std::string records = std::move(ctx.RedoRecords);
    ctx.RedoRecords.clear();
    if (from < 0 || ctx.KeepLogNote || ctx.LogRecordsWritten != from || ctx.LogState.Node != from) return;
    if (!WriteWhole(ctx.Files, ctx.LogHandle, RecordOffset(from), records.data(),
                    static_cast<uint32_t>(records.size())) ||
        !WriteCounts(ctx, ctx.LogHandle, ctx.RedoWritten, ctx.LogState))
        return;
    ctx.LogRecordsWritten = ctx.RedoWritten;
}

}  // namespace

namespace detail {

int AppendStep(EngineContext& ctx, uint8_t action, int32_t node, int32_t translation, int32_t noteValue,
               uint8_t noteKind) {
    if (ctx.LogHandle == kNoFile) return -1;
    FileSystem& fs = ctx.Files;
    const int32_t index = ctx.LogState.Node;
    ActionRecord rec{action, ctx.ActionSlot, ctx.CurrentGroup, node, translation};
    // The note of the step after the record: the word count before it.
    ActionRecord note;
    const FileHandle userTr = H(ctx, kUserTranslationsHandle);
    if (ctx.OpenSlot == static_cast<int>(ctx.ActionSlot) && userTr != kNoFile) {
        uint8_t c[4];
        if (!ReadAt(fs, userTr, kWordCountOffset, c, sizeof c)) return -1;
        note = {noteKind, ctx.ActionSlot, index, GetI32(c), noteValue};
    }
    uint8_t b[2 * ActionRecord::kSize];
    rec.Encode(b);
    note.Encode(b + ActionRecord::kSize);
    if (index < ctx.LogRecordsWritten && !KeepRedoRecords(ctx)) return -1;
    const int64_t size = fs.Size(ctx.LogHandle);
    ActionRecord state = ctx.LogState;
    state.Node += 1;
    if (size < 0 || !WriteWhole(fs, ctx.LogHandle, RecordOffset(index), b, sizeof b) ||
        !WriteCounts(ctx, ctx.LogHandle, state.Node, state)) {
        // The log keeps its old size, as far as it can.
        if (size >= 0 && fs.Size(ctx.LogHandle) > size) fs.Truncate(ctx.LogHandle, size);
        return -1;
    }
    ctx.LogState = state;
    ctx.LogRecordsWritten = state.Node;
    return 1;
}

void NoteUnloggedDeletion(EngineContext& ctx, int32_t node, int32_t translation) {
    const FileHandle userTr = H(ctx, kUserTranslationsHandle);
    uint8_t c[4], b[ActionRecord::kSize];
    if (ctx.LogHandle == kNoFile || userTr == kNoFile || ctx.OpenSlot != static_cast<int>(ctx.ActionSlot) ||
        !ReadAt(ctx.Files, userTr, kWordCountOffset, c, sizeof c))
        return;
    ActionRecord{kNoteOfUnlogged, ctx.ActionSlot, node, GetI32(c), translation}.Encode(b);
    WriteWhole(ctx.Files, ctx.LogHandle, RecordOffset(ctx.LogRecordsWritten), b, sizeof b);
}

}  // namespace detail

int CreateActionLog(FileSystem& files, const std::string& path, LogCreation how) {
    const std::string empty(kLogFirstRecord, '\0');
    // A log that is emptied takes the new one's place only when it is whole.
    // A file there shorter than an empty log holds no record (a creation that
    // was killed): it is no log, and is replaced like a missing one.
    const int64_t there = files.FileSize(path);
    if (how == LogCreation::Empty || (there >= 0 && there < kLogFirstRecord))
        return WriteFileReplacing(files, path, empty) == WriteOutcome::Done ? 1 : -1;
    const FileHandle h = files.CreateNew(path);
    if (h == kNoFile) return -1;
    bool ok = files.Write(h, empty.data(), kLogFirstRecord) == kLogFirstRecord;
    ok = files.Close(h) && ok;
    if (ok) return 1;
    // A short log could never be opened, and would never be made again.
    files.Remove(path);
    return -1;
}

bool ActionLogThere(FileSystem& files, const std::string& path) {
    const int64_t size = files.FileSize(path);
    return size == kUnknownFileSize || size >= kLogFirstRecord;
}

int CreateActionLog(EngineContext& ctx, const std::string& path) {
    return CreateActionLog(ctx.Files, path, LogCreation::Empty);
}

int OpenActionLog(EngineContext& ctx) {
    CloseActionLog(ctx);
    FileHandle h = ctx.Files.Open(ctx.Settings.ActionLogPath, kOpenWriteExclusive);
    if (h == kNoFile) return -1;
    LogCounts c;
    ActionRecord last;
    // A group number that cannot be followed is damage, never wrapped around.
    if (!ReadCounts(ctx, h, c) || !SettleLog(ctx, h, c) ||
        !ReadRecord(ctx, h, c.Current() - 1, last) || last.Group < 0 || last.Group == INT32_MAX) {
        ctx.Files.Close(h);
        return -1;
    }
    ctx.LogHandle = h;
    ctx.LogState = c.State;
    ctx.LogRecordsWritten = c.Written;
    ctx.CurrentGroup = last.Group + 1;
    return 1;
}

void SetActionSlot(EngineContext& ctx, int slot) { ctx.ActionSlot = static_cast<uint8_t>(slot); }

int AppendActionRecord(EngineContext& ctx, uint8_t action, int32_t node, int32_t translation) {
    return AppendStep(ctx, action, node, translation, 0, kNoteOfAppend);
}

void CloseActionLog(EngineContext& ctx) {
    if (ctx.LogHandle != kNoFile) {
        PutBackRedoRecords(ctx);
        if (!ctx.KeepLogNote) DropNote(ctx.Files, ctx.LogHandle, ctx.LogRecordsWritten);
        ctx.Files.Close(ctx.LogHandle);
    }
    ctx.LogHandle = kNoFile;
    ctx.KeepLogNote = false;
    ctx.RedoFrom = -1;
    ctx.RedoRecords.clear();
}

namespace {

// The files of `slot`, opened for the rest of the step on its first record.
bool OpenStepSlot(EngineContext& ctx, GroupStep& step, int slot) {
    if (step.Nodes[slot] != kNoFile) return true;
    FileSystem& fs = ctx.Files;
    const FileHandle nodes = fs.Open(ctx.Settings.NodePaths[slot], kOpenWriteDenyWrite);
    if (nodes == kNoFile) return false;
    const FileHandle userTr = fs.Open(ctx.Settings.UserTranslationsPaths[slot], kOpenWriteDenyWrite);
    if (userTr == kNoFile) {
        fs.Close(nodes);
        return false;
    }
    step.Nodes[slot] = nodes;
    step.UserTranslations[slot] = userTr;
    return true;
}

// Closes what the step holds. A step that ended in the middle of its group
// leaves its note: the next opening's settle finds where it stopped.
void CloseStep(EngineContext& ctx, GroupStep& step, bool done) {
    FileSystem& fs = ctx.Files;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        fs.Close(step.UserTranslations[slot]);
        fs.Close(step.Nodes[slot]);
        step.Nodes[slot] = step.UserTranslations[slot] = kNoFile;
    }
    if (step.Log != kNoFile) {
        if (done) DropNote(fs, step.Log, step.Written);
        fs.Close(step.Log);
    }
    step.Log = kNoFile;
}

int FailStep(EngineContext& ctx, GroupStep& step) {
    CloseStep(ctx, step, false);
    return -1;
}

// The first record of the group that ends with record `last` (Undo), or the
// last one of the group that begins with it (Redo), for the progress: the
// groups follow each other in the log in rising order, so the group's other
// end is searched by halves. -1 when a record cannot be read (the size is
// then not known).
int32_t GroupSize(EngineContext& ctx, FileHandle h, const LogCounts& c, int32_t last, int32_t group, bool undo) {
    // Records `in` to `last` (or `last` to `in`) are in the group, `out` is not.
    int32_t in = last, out = undo ? -1 : c.Written;
    ActionRecord rec;
    while (undo ? in - out > 1 : out - in > 1) {
        const int32_t mid = in + (out - in) / 2;
        if (!ReadRecord(ctx, h, mid, rec)) return -1;
        (rec.Group == group ? in : out) = mid;
    }
    return undo ? last - in + 1 : in - last + 1;
}

}  // namespace

int BeginGroupStep(EngineContext& ctx, bool undo, GroupStep& step) {
    CloseStep(ctx, step, false);
    step = GroupStep();
    step.Undo = undo;
    FileSystem& fs = ctx.Files;
    const FileHandle h = fs.Open(ctx.Settings.ActionLogPath, kOpenWriteExclusive);
    if (h == kNoFile) return -1;
    step.Log = h;
    LogCounts c;
    uint8_t finished = 0;
    if (!ReadCounts(ctx, h, c) || !SettleLog(ctx, h, c, &finished)) return FailStep(ctx, step);
    step.Written = c.Written;
    // A group that a stopped Undo or Redo left half-way is finished by the
    // settle, and that is the step.
    if (finished == (undo ? kNoteOfUndo : kNoteOfRedo)) {
        CloseStep(ctx, step, true);
        return 1;
    }
    if (!HasStep(c, undo) || !ReadRecord(ctx, h, NextStep(c, undo), step.Next)) return FailStep(ctx, step);
    step.State = c.State;
    step.Group = step.Next.Group;
    step.Total = std::max(0, GroupSize(ctx, h, c, NextStep(c, undo), step.Group, undo));
    return 1;
}

int StepGroupRecords(EngineContext& ctx, GroupStep& step, int maxRecords) {
    if (step.Log == kNoFile) return -1;
    LogCounts c;
    c.Written = step.Written;
    c.State = step.State;
    // The records whose translation this step deletes: undo takes back an
    // addition, redo repeats a deletion; the others get theirs back.
    const bool undo = step.Undo;
    const uint8_t deleting = undo ? kActionAdded : kActionDeleted;
    ActionRecord& rec = step.Next;
    int stepped = 0;
    while (stepped < maxRecords || maxRecords <= 0) {
        if (rec.Slot >= kSlotCount) return FailStep(ctx, step);
        if (IsTranslationAction(rec.Action) &&
            (!OpenStepSlot(ctx, step, rec.Slot) ||
             ApplyRecord(ctx, step.Log, c, NextStep(c, undo), rec, rec.Action == deleting, undo,
                         step.Nodes[rec.Slot], step.UserTranslations[rec.Slot]) != 1))
            return FailStep(ctx, step);
        c.State.Node += undo ? -1 : 1;
        if (!WriteState(ctx, step.Log, c.State)) return FailStep(ctx, step);
        step.State = c.State;
        ++step.Done;
        ++stepped;
        if (HasStep(c, undo) && !ReadRecord(ctx, step.Log, NextStep(c, undo), rec)) return FailStep(ctx, step);
        if (!HasStep(c, undo) || rec.Group != step.Group) {
            CloseStep(ctx, step, true);
            break;
        }
    }
    return stepped;
}

void EndGroupStep(EngineContext& ctx, GroupStep& step) { CloseStep(ctx, step, false); }

namespace {

// Takes back (undo) or applies again (redo) the group of records next to the
// current position, moving the position over it record by record. A group
// that a stopped Undo or Redo left half-way is finished by the settle, and
// that is the step.
int StepGroup(EngineContext& ctx, bool undo) {
    GroupStep step;
    if (BeginGroupStep(ctx, undo, step) != 1) return -1;
    while (step.Open())
        if (StepGroupRecords(ctx, step, 0) < 0) return -1;
    return 1;
}

}  // namespace

namespace detail {

int StepRecords(EngineContext& ctx, FileHandle h, LogCounts& c, bool undo, int32_t group) {
    // The records whose translation this step deletes: undo takes back an
    // addition, redo repeats a deletion; the others get theirs back.
    const uint8_t deleting = undo ? kActionAdded : kActionDeleted;
    ActionRecord rec;
    while (HasStep(c, undo)) {
        if (!ReadRecord(ctx, h, NextStep(c, undo), rec)) return -1;
        if (rec.Group != group) break;
        if (rec.Slot >= kSlotCount) return -1;
        if (IsTranslationAction(rec.Action)) {
            RecordFiles files(ctx);
            if (!files.Open(rec.Slot, kOpenWriteDenyWrite) ||
                ApplyRecord(ctx, h, c, NextStep(c, undo), rec, rec.Action == deleting, undo, files.Nodes,
                            files.UserTr) != 1)
                return -1;
        }
        c.State.Node += undo ? -1 : 1;
        if (!WriteState(ctx, h, c.State)) return -1;
    }
    return 1;
}

}  // namespace detail

int UndoLastAction(EngineContext& ctx) { return StepGroup(ctx, true); }
int RedoAction(EngineContext& ctx) { return StepGroup(ctx, false); }
namespace {

// A command that could not open the log or a slot's files.
int NoAccess(EngineContext& ctx) {
    ctx.Failure = EngineFailure::NotOpened;
    return kCommandNoAccess;
}

}  // namespace

int RunSlotCommand(EngineContext& ctx, int slot, const std::function<int()>& edit) {
    RestartFailures(ctx);
    if (OpenActionLog(ctx) != 1) return NoAccess(ctx);
    SetActionSlot(ctx, slot);
    int result = kCommandNoAccess;
    if (OpenSlotFiles(ctx, slot, kOpenWriteDenyWrite) == 1) {
        result = edit();
        CloseSlotFiles(ctx);
    }
    CloseActionLog(ctx);
    return result == kCommandNoAccess ? NoAccess(ctx) : result;
}

int RunSlotCommand(EngineContext& ctx, const SlotEdit& first, const SlotEdit& second) {
    RestartFailures(ctx);
    if (OpenActionLog(ctx) != 1) return NoAccess(ctx);
    int result = 1;
    for (const SlotEdit* side : {&first, &second}) {
        if (!side->Edit) continue;
        if (!IsValidSlot(side->Slot) || OpenSlotFiles(ctx, side->Slot, kOpenWriteDenyWrite) != 1) {
            result = kCommandNoAccess;
            break;
        }
        SetActionSlot(ctx, side->Slot);
        const int edited = side->Edit();
        CloseSlotFiles(ctx);
        if (edited == -1) {
            result = -1;
            break;
        }
    }
    CloseActionLog(ctx);
    return result == kCommandNoAccess ? NoAccess(ctx) : result;
}

}  // namespace lex

