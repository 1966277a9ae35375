// The settle: at every opening of the action log, the log and the slot
// files are brought in line after a writer that stopped half-way.
#include <vector>

#include "log_records.h"

namespace lex {

using namespace detail;

namespace {


// The node and user translations files of a record's slot for one step: the
// handles of the slot when the caller has it open already (its share mode
// would keep a second handle for writing out), else files opened for the step.
// The key index is opened when asked for.
class RecordFiles {
public:
    explicit RecordFiles(EngineContext& ctx) : ctx_(ctx) {}
    RecordFiles(const RecordFiles&) = delete;
    RecordFiles& operator=(const RecordFiles&) = delete;
    ~RecordFiles() { Close(); }
    bool Open(int slot, int mode) {
        Close();
        slot_ = slot;
        mode_ = mode;
        if (ctx_.OpenSlot == slot && H(ctx_, kNodeHandle) != kNoFile &&
            H(ctx_, kUserTranslationsHandle) != kNoFile) {
            Nodes = H(ctx_, kNodeHandle);
            UserTr = H(ctx_, kUserTranslationsHandle);
            borrowed_ = true;
            return true;
        }
        Nodes = ctx_.Files.Open(ctx_.Settings.NodePaths[slot], mode);
        if (Nodes != kNoFile) UserTr = ctx_.Files.Open(ctx_.Settings.UserTranslationsPaths[slot], mode);
        if (UserTr != kNoFile) return true;
        Close();
        return false;
    }
    FileHandle Keys() {
        if (keys_ != kNoFile || slot_ < 0) return keys_;
        if (borrowed_ && H(ctx_, kKeyIndexHandle) != kNoFile) return keys_ = H(ctx_, kKeyIndexHandle);
        ownKeys_ = true;
        return keys_ = ctx_.Files.Open(ctx_.Settings.KeyIndexPaths[slot_], mode_);
    }
    void Close() {
        if (!borrowed_) {
            CloseOwnFile(ctx_, UserTr);
            CloseOwnFile(ctx_, Nodes);
        }
        if (ownKeys_) CloseOwnFile(ctx_, keys_);
        UserTr = Nodes = keys_ = kNoFile;
        borrowed_ = ownKeys_ = false;
    }
    FileHandle Nodes = kNoFile, UserTr = kNoFile;

private:
    EngineContext& ctx_;
    bool borrowed_ = false, ownKeys_ = false;
    FileHandle keys_ = kNoFile;
    int slot_ = -1, mode_ = kOpenReadShared;
};

// One record's data read from its slot's files (see ReadRecordData): 1; 0
// when they cannot be opened (which proves nothing); -1 on a read error.
// With a note of a new key, whether its key record is in place.
int LookAtRecord(EngineContext& ctx, const ActionRecord& rec, RecordData& d, bool neighbours,
                 const ActionRecord* note = nullptr, bool* keyPlaced = nullptr) {
    RecordFiles files(ctx);
    if (!files.Open(rec.Slot, kOpenReadShared)) return 0;
    const int r = ReadRecordData(ctx, files.Nodes, files.UserTr, rec, d, neighbours);
    if (r == 1 && keyPlaced) {
        *keyPlaced = true;
        if (note && note->Translation > 0) {
            const FileHandle keys = files.Keys();
            if (keys == kNoFile) return 0;
            *keyPlaced = KeyRecordIs(ctx, keys, note->Translation, rec.Node);
        }
    }
    return r;
}

// Opens the record's files for writing and runs `mend` on what they hold now.
template <class Mend>
bool MendRecord(EngineContext& ctx, const ActionRecord& rec, Mend mend) {
    RecordFiles files(ctx);
    RecordData d;
    return files.Open(rec.Slot, kOpenWriteDenyWrite) &&
           ReadRecordData(ctx, files.Nodes, files.UserTr, rec, d) == 1 && mend(files, d) == 1;
}

bool Examinable(const ActionRecord& rec) { return IsTranslationAction(rec.Action) && IsValidSlot(rec.Slot); }

}  // namespace

namespace detail {

// Brings the log in line with the slot files after a writer that stopped
// half-way (killed, or a failure it could not take back at once):
// - a command stopped after appending a record whose change is not in the
//   files in full: what it wrote of it is taken back and the record dropped,
//   so that the next Undo reverts the command before it;
// - a deletion stopped before its last step, marking the word deleted when
//   no translation is left: that step is made;
// - an Undo or Redo stopped after changing a record but before moving the
//   position over it: its node is set as the step sets it and the position
//   moved;
// - the word count of a stopped step is set as the step leaves it (see the
//   notes), and a key index that a stopped new word was moving gets its
//   records back as they were.
// A record that does not describe the files (its translation is not in its
// node's chain) is damage: nothing is written for it, and it stays. Records
// whose files cannot be opened are taken as they stand. False when the log
// or a slot file cannot be read or written. Writes go through ctx.Files
// only: CanUndo and CanRedo settle through files that keep what is written
// in memory, to reach the same state as the Undo and Redo that follow.
bool SettleLog(EngineContext& ctx, FileHandle h, LogCounts& c) {
    const LogCounts before = c;
    ActionRecord rec, note;
    RecordData d;
    // An Undo of the last record stopped before it moved the position is no
    // stopped command: its note tells them apart.
    bool undoOfLast = c.Written > 0 && c.Current() == c.Written && ReadRecord(ctx, h, c.Written - 1, rec) &&
                      NoteFor(ctx, h, c, kNoteOfUndo, c.Written - 1, rec, note);
    while (!undoOfLast && c.Written > 0 && c.Current() == c.Written) {
        const int32_t index = c.Written - 1;
        if (!ReadRecord(ctx, h, index, rec)) return false;
        if (!Examinable(rec)) break;
        const bool noted = NoteFor(ctx, h, c, kNoteOfAppend, index, rec, note);
        const int32_t delta = CountDelta(rec, false);
        bool keyPlaced = true;
        // Mostly the last command's record, with its change in full.
        int r = LookAtRecord(ctx, rec, d, false, noted ? &note : nullptr, &keyPlaced);
        const bool settled = !noted || CountAfter(note, d, delta, true) == d.Count;
        if (r == 1 && rec.Action == kActionAdded && InEffect(rec, d) && settled && keyPlaced) break;
        if (r == 1) r = LookAtRecord(ctx, rec, d, true);
        if (r < 0) return false;
        if (r == 0) break;
        const bool newNode = noted && note.Translation != 0;
        const bool newKey = noted && note.Translation > 0 && !keyPlaced;
        // A new word is kept once its key record is in place: its last write.
        if (InEffect(rec, d) && !newKey) {
            const bool mend = (rec.Action == kActionDeleted && FlagsAfterChain(rec, d, false) != d.Node.Flags) ||
                              (noted && CountAfter(note, d, delta, true) != d.Count);
            if (mend && !MendRecord(ctx, rec, [&](RecordFiles& f, const RecordData& now) {
                    if (rec.Action == kActionDeleted && MatchNodeToChain(ctx, f.Nodes, rec, now, false) != 1)
                        return -1;
                    if (noted && SetCount(ctx, f.UserTr, now, CountAfter(note, now, delta, true)) != 1) return -1;
                    return 1;
                }))
                return false;
            break;
        }
        // Files that do not show how the record's change was written are
        // damaged: left as they are.
        if (!CanTakeBack(rec, d, noted)) break;
        if (!MendRecord(ctx, rec, [&](RecordFiles& f, const RecordData& now) {
                const int taken = TakeBack(ctx, f.Nodes, f.UserTr, rec, now, noted, newNode);
                if (taken != 1) return taken;
                if (noted && SetCount(ctx, f.UserTr, now, CountAfter(note, now, delta, false)) != 1) return -1;
                if (newKey && (f.Keys() == kNoFile || TakeBackKeyShift(ctx, f.Keys(), note.Translation) < 0))
                    return -1;
                return 1;
            }))
            return false;
        c.Written -= 1;
        c.State.Node = c.Written;
    }
    // A Redo stopped half-way leaves its note on the record it applies: the
    // record before it is none of its, even when its translation is the one
    // the Redo deletes again (a deletion right after the add of it).
    bool redoStopped = false;
    if (c.Current() < c.Written) {
        if (!ReadRecord(ctx, h, c.Current(), rec)) return false;
        redoStopped = NoteFor(ctx, h, c, kNoteOfRedo, c.Current(), rec, note);
    }
    // An Undo stopped after reverting a record; a Redo after applying one.
    for (bool undo : {true, false}) {
        for (; undo ? (!redoStopped && c.Current() > 0 && (c.Current() < c.Written || undoOfLast))
                    : c.Current() < c.Written;
             undoOfLast = false) {
            const int32_t index = undo ? c.Current() - 1 : c.Current();
            if (!ReadRecord(ctx, h, index, rec)) return false;
            if (!Examinable(rec)) break;
            const bool noted = NoteFor(ctx, h, c, undo ? kNoteOfUndo : kNoteOfRedo, index, rec, note);
            int r = LookAtRecord(ctx, rec, d, false);
            if (r == 1 && FlagAgrees(rec, d) != undo) r = LookAtRecord(ctx, rec, d, true);
            if (r < 0) return false;
            if (r == 0 || FlagAgrees(rec, d) == undo || !d.Reachable) break;
            // The note holds how far the step moves the count.
            const int32_t delta = noted ? note.Translation : CountDelta(rec, undo);
            const bool mend = FlagsAfterChain(rec, d, true) != d.Node.Flags ||
                              (noted && CountAfter(note, d, delta, true) != d.Count);
            if (mend && !MendRecord(ctx, rec, [&](RecordFiles& f, const RecordData& now) {
                    if (MatchNodeToChain(ctx, f.Nodes, rec, now, true) != 1) return -1;
                    return noted ? SetCount(ctx, f.UserTr, now, CountAfter(note, now, delta, true)) : 1;
                }))
                return false;
            c.State.Node += undo ? -1 : 1;
        }
    }
    if (c.Written == before.Written && c.Current() == before.Current()) return true;
    return WriteCounts(ctx, h, c.Written, c.State);
}

}  // namespace detail
}  // namespace lex
