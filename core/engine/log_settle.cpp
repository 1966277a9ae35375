// The settle: at every opening of the action log (a command's, an Undo's,
// a Redo's, and the dry run of CanUndo and CanRedo) the log and the slot
// files are brought in line after a writer that stopped half-way, killed or
// stopped by a failure it could not take back at once.
//
// THE PROTOCOL. Every step that changes a slot writes in the order below.
// Row "<Step>.<n>" (log_protocol.h) is a stop before write n; the columns
// say what the next opening does then (nothing, take back, keep, finish)
// and where that leaves the word count, the key index and the log's
// position ("pos"). "record" is the step's log record with its note (one
// write past the last record: which step, the count before it, and for a
// new word where its key record goes); "counts" is records written and the
// state (one write). "note dropped" is the cut of the log back to its last
// record when the log closes. A row not listed takes the settle of the
// one before it.
//
// AddToWord (a word that is there, its pronunciation kept)
//   1 record  2 counts  3 translation appended  4 link from the chain's last
//   record (none: the node's first translation, written at 6)  5 count  6 node
//   (deleted flag cleared, Disk bit)  7 note dropped
//   .1 .2  nothing: the log does not count the record    count, pos as before
//   .3 .4  take back: the translation (ending the file, in no chain) flagged
//          deleted, the record dropped                   count, pos as before
//   .5 .6  keep: the count from the note + 1             count, pos after
//          (a deleted word coming back is not live before 6: take back)
//   .7     keep: the note goes at the next close         count, pos after
// NewPronunciation (as AddToWord, the word and the new pronunciation
// appended to the user words file after the translation)
//   1 record  2 counts  3 translation  4 word and pronunciation  5 link
//   6 count  7 node (its texts moved to them)  8 note dropped
//   .1-.5  as AddToWord .1-.4                            as before
//   .6 .7  keep, with the old pronunciation (a pronunciation is no part of
//          the log; no Undo takes one back either)      count, pos after
//   .8     keep                                          after
// AddWordExistingKey (a new word; its key has its record)
//   1 record  2 counts  3 translation  4 word and pronunciation  5 node,
//   deleted, linked to its neighbours  6 the one before links to it  7 the
//   one after links to it  8 count  9 node live  10 note dropped
//   .1 .2  nothing                                       as before
//   .3-.9  take back: translation and node flagged deleted, the node
//          unlinked (the one after it first), the record dropped: the list
//          as before, the appended bytes unreferenced   count, pos as before
//   .10    keep                                          after
// AddWordNewKey (a new word; its key gets a record at the noted position)
//   1 record  2 counts  3 room at the end of the key index (a copy of its
//   last record)  4-10 as AddWordExistingKey 3-9  11..10+k the key records
//   from the position on moved up one, from the end in blocks of 500 (k
//   blocks, none at the end of the index)  11+k the key record  12+k note
//   dropped
//   .1 .2  nothing                                       as before
//   .3-.10 take back as AddWordExistingKey, and the one pair of equal key
//          records at or after the position (the room, or the block a move
//          stopped in) taken out                         count, keys, pos as before
//   .11-.(11+k) keep the live word, and finish: the pair taken out as
//          above, then the room made again and the key record put in
//                                                        count, keys, pos after
//   .(12+k) keep                                         after
// DeleteTranslation
//   1 record  2 counts  3 head flagged deleted  4 count  5 node flagged deleted
//   (only when no live translation is left)  then note dropped
//   .1 .2  nothing                                       as before
//   .3     take back: the record dropped                 as before
//   .4 .5  keep, and finish: the count from the note - 1, the node deleted
//          when no live translation is left             count, pos after
// DeleteWord (k live translations, i = 0..k-1 in chain order)
//   4i+1 record  4i+2 counts  4i+3 head  4i+4 count  4k+1 node  4k+2 note dropped
//   .(4i+1) .(4i+2)  keep the translations before i deleted: one Undo takes
//          them back                                     count, pos after them
//   .(4i+3) take back record i                           after translation i-1
//   .(4i+4) keep translation i: count from the note      after translation i
//   .(4k+1) keep, and finish: the node deleted           after
// UndoGroup, RedoGroup (r records, i = 0..r-1 from the position on: an
// Undo backwards, a Redo forwards)
//   5i+1 note (the step, the count before it and the count change)  5i+2 head
//   5i+3 count  5i+4 node (deleted when no live translation is left; an
//   Undo of a deletion and a Redo of an add make it live)  5i+5 position
//   5r+1 note dropped
//   .(5i+1) .(5i+2) the records before i stepped: the group is split, the
//          next Undo takes back what was stepped        pos after record i-1
//   .(5i+3)-.(5i+5) finish record i: the count from the note, the node as its
//          chain asks, the position moved over it      pos after record i
//   A Redo's note tells its stop from an Undo's: the record before a Redo's
//   is left alone even when it names the translation the Redo deletes again.
// UnloggedDeletion (a translation of a deletion whose record the log
// refused; it goes on without one)
//   1 the refused record (a log that grew by a part of it is cut back: one
//   more)  2 its note of the deletion (where the log takes it: in place of
//   the note before it, or where it still has room)  3 head flagged deleted
//   4 count  5 node flagged deleted (the last live translation)  6 note dropped
//   .1-.3  nothing of this translation                   count as before it
//   .4 .5  finish by the note: the count one down from the note's, the node
//          deleted when no live translation is left    count after it
//   .6     done                                          after
//   No Undo brings such a translation back. A log that takes no note at all
//   (a full disk with no room left) leaves .4 with the count one too high.
//
// Every row moves on by one for the first record of a command after an
// Undo (one more write of the counts comes first, the records for Redo no
// longer counted: a command that leaves nothing in the log writes them back
// at its close), and by three for a word of the CD files (its copy to the
// Disk files comes first: translations, texts, node; a stop there leaves a
// copy that reads as the word did). A writer that fails (not killed) takes
// back what it wrote as the row says, at once (AbandonLastRecord, the add's
// own taking back of its links and key room); what it cannot write waits,
// with its note, for the next opening. A record that does not describe the
// files (its translation in no chain of its node, nor, for an add, ending
// the user translations file) is damage: nothing is written for it, and it
// stays. Writes go through ctx.Files only: CanUndo and CanRedo settle through
// files that keep what is written in memory (log_dry_run.cpp).
#include <string>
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
    FileHandle Keys() { return Other(kKeyIndexHandle, ctx_.Settings.KeyIndexPaths, keys_, ownKeys_); }
    FileHandle Words() { return Other(kUserWordsHandle, ctx_.Settings.UserWordsPaths, words_, ownWords_); }
    void Close() {
        if (!borrowed_) {
            CloseOwnFile(ctx_, UserTr);
            CloseOwnFile(ctx_, Nodes);
        }
        if (ownKeys_) CloseOwnFile(ctx_, keys_);
        if (ownWords_) CloseOwnFile(ctx_, words_);
        UserTr = Nodes = keys_ = words_ = kNoFile;
        borrowed_ = ownKeys_ = ownWords_ = false;
    }
    FileHandle Nodes = kNoFile, UserTr = kNoFile;

private:
    // Another file of the slot, opened when first asked for.
    template <class Paths>
    FileHandle Other(int handle, const Paths& paths, FileHandle& h, bool& own) {
        if (h != kNoFile || slot_ < 0) return h;
        if (borrowed_ && H(ctx_, handle) != kNoFile) return h = H(ctx_, handle);
        own = true;
        return h = ctx_.Files.Open(paths[slot_], mode_);
    }
    EngineContext& ctx_;
    bool borrowed_ = false, ownKeys_ = false, ownWords_ = false;
    FileHandle keys_ = kNoFile, words_ = kNoFile;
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

// What the settle did with one record: taken back or stepped over (look at
// the next one), done (stop), or a read or write failed.
enum class Settled { kNext, kStop, kFailed };

// The last record of a command, and its note when it has one.
struct CommandRecord {
    ActionRecord Rec, Note;
    bool Noted = false;
    bool NewNode() const { return Noted && Note.Translation != 0; }
    bool NewKey() const { return Noted && Note.Translation > 0; }
    int32_t Delta() const { return CountDelta(Rec, false); }
};

// Rows .11 to .(11+k) of AddWordNewKey: a new word is live, its key record
// not in place. The key index is put back together and the record put in at
// the noted position. 1 (also for an index that does not fit the note:
// damage, left alone), -1 on a read or write failure.
int PlaceKeyRecord(EngineContext& ctx, RecordFiles& f, const CommandRecord& r, const RecordData& d) {
    const FileHandle keys = f.Keys(), words = f.Words();
    const int64_t position = r.Note.Translation;
    std::string word(d.Node.WordLength, '\0');
    if (keys == kNoFile || words == kNoFile || !(d.Node.Flags & kFlagDisk) ||
        (!word.empty() && !ReadAt(ctx.Files, words, d.Node.TextOffset, &word[0], static_cast<uint32_t>(word.size()))))
        return -1;
    const int taken = TakeBackKeyShift(ctx, keys, position);
    if (taken != 1) return taken < 0 ? -1 : 1;
    // The new key lies between the records around the position.
    const int32_t key = WordSortKey(word, r.Rec.Slot, ctx.Settings);
    uint8_t b[2 * KeyRecord::kSize];
    if (!ReadAt(ctx.Files, keys, position - static_cast<int64_t>(KeyRecord::kSize), b, sizeof b)) return 1;
    const KeyRecord before = KeyRecord::Decode(b), after = KeyRecord::Decode(b + KeyRecord::kSize);
    if (before.SortKey >= key || after.SortKey <= key) return 1;
    return MakeKeyRoom(ctx, keys) && InsertKeyRecord(ctx, keys, position, {before.Reserved, key, r.Rec.Node}) ? 1
                                                                                                             : -1;
}

// Rows .4/.5 of DeleteTranslation, .(4i+4)/.(4k+1) of DeleteWord, .5/.6 of
// AddToWord, .11 to .(11+k) of AddWordNewKey: the record's change is in the
// files; the count, a deleted word's node and a new word's key record are
// finished.
bool KeepCommandRecord(EngineContext& ctx, const CommandRecord& r, const RecordData& d, bool keyPlaced) {
    const ActionRecord& rec = r.Rec;
    const bool deletion = rec.Action == kActionDeleted;
    const bool placeKey = r.NewKey() && !keyPlaced;
    const bool mend = (deletion && FlagsAfterChain(rec, d, false) != d.Node.Flags) ||
                      (r.Noted && CountAfter(r.Note, d, r.Delta(), true) != d.Count) || placeKey;
    return !mend || MendRecord(ctx, rec, [&](RecordFiles& f, const RecordData& now) {
        if (deletion && MatchNodeToChain(ctx, f.Nodes, rec, now, false) != 1) return -1;
        if (r.Noted && SetCount(ctx, f.UserTr, now, CountAfter(r.Note, now, r.Delta(), true)) != 1) return -1;
        return placeKey ? PlaceKeyRecord(ctx, f, r, now) : 1;
    });
}

// The "take back" rows of the commands: what the files hold of the change
// goes (TakeBack), the count goes back to the note's, a key index a new word
// was moving gets its records back.
bool TakeBackCommandRecord(EngineContext& ctx, const CommandRecord& r, bool keyPlaced) {
    return MendRecord(ctx, r.Rec, [&](RecordFiles& f, const RecordData& now) {
        const int taken = TakeBack(ctx, f.Nodes, f.UserTr, r.Rec, now, r.Noted, r.NewNode());
        if (taken != 1) return taken;
        if (r.Noted && SetCount(ctx, f.UserTr, now, CountAfter(r.Note, now, r.Delta(), false)) != 1) return -1;
        if (r.NewKey() && !keyPlaced &&
            (f.Keys() == kNoFile || TakeBackKeyShift(ctx, f.Keys(), r.Note.Translation) < 0))
            return -1;
        return 1;
    });
}

// The last record of a command that may have stopped: kept (and finished)
// when its change is in the files; otherwise taken back and dropped, so
// that the next Undo reverts the command before it.
Settled SettleCommandRecord(EngineContext& ctx, FileHandle h, LogCounts& c) {
    const int32_t index = c.Written - 1;
    CommandRecord r;
    if (!ReadRecord(ctx, h, index, r.Rec)) return Settled::kFailed;
    if (!Examinable(r.Rec)) return Settled::kStop;
    r.Noted = NoteFor(ctx, h, c, kNoteOfAppend, index, r.Rec, r.Note);
    bool keyPlaced = true;
    RecordData d;
    // Mostly the last command's record, with its change in full.
    int look = LookAtRecord(ctx, r.Rec, d, false, r.Noted ? &r.Note : nullptr, &keyPlaced);
    const bool settled = !r.Noted || CountAfter(r.Note, d, r.Delta(), true) == d.Count;
    if (look == 1 && r.Rec.Action == kActionAdded && InEffect(r.Rec, d) && settled && keyPlaced)
        return Settled::kStop;
    if (look == 1) look = LookAtRecord(ctx, r.Rec, d, true);
    if (look < 0) return Settled::kFailed;
    if (look == 0) return Settled::kStop;
    if (InEffect(r.Rec, d)) return KeepCommandRecord(ctx, r, d, keyPlaced) ? Settled::kStop : Settled::kFailed;
    // Files that do not show how the record's change was written are
    // damaged: left as they are.
    if (!CanTakeBack(r.Rec, d, r.Noted)) return Settled::kStop;
    if (!TakeBackCommandRecord(ctx, r, keyPlaced)) return Settled::kFailed;
    c.Written -= 1;
    c.State.Node = c.Written;
    return Settled::kNext;
}

// Rows .(5i+3) to .(5i+5) of UndoGroup and RedoGroup: the step of the record
// next to the position changed its translation and stopped before moving the
// position over it; the count and the node are finished, the position moved.
Settled SettleStep(EngineContext& ctx, FileHandle h, LogCounts& c, bool undo) {
    const int32_t index = NextStep(c, undo);
    ActionRecord rec, note;
    if (!ReadRecord(ctx, h, index, rec)) return Settled::kFailed;
    if (!Examinable(rec)) return Settled::kStop;
    const bool noted = NoteFor(ctx, h, c, undo ? kNoteOfUndo : kNoteOfRedo, index, rec, note);
    RecordData d;
    int look = LookAtRecord(ctx, rec, d, false);
    if (look == 1 && FlagAgrees(rec, d) != undo) look = LookAtRecord(ctx, rec, d, true);
    if (look < 0) return Settled::kFailed;
    if (look == 0 || FlagAgrees(rec, d) == undo || !d.Reachable) return Settled::kStop;
    // The note holds how far the step moves the count.
    const int32_t delta = noted ? note.Translation : CountDelta(rec, undo);
    const bool mend = FlagsAfterChain(rec, d, true) != d.Node.Flags ||
                      (noted && CountAfter(note, d, delta, true) != d.Count);
    if (mend && !MendRecord(ctx, rec, [&](RecordFiles& f, const RecordData& now) {
            if (MatchNodeToChain(ctx, f.Nodes, rec, now, true) != 1) return -1;
            return noted ? SetCount(ctx, f.UserTr, now, CountAfter(note, now, delta, true)) : 1;
        }))
        return Settled::kFailed;
    c.State.Node += undo ? -1 : 1;
    return Settled::kNext;
}

// Rows UnloggedDeletion.4 and .5: a translation deleted
// without a record, its note past the records. The count goes one down from
// the note's (when it is still that), and the node is deleted when no live
// translation is left. False when a slot file cannot be read or written.
bool FinishUnloggedDeletion(EngineContext& ctx, FileHandle h, const LogCounts& c) {
    ActionRecord note;
    if (!ReadRecord(ctx, h, c.Written, note) || note.Action != kNoteOfUnlogged || !IsValidSlot(note.Slot))
        return true;
    const ActionRecord rec{kActionDeleted, note.Slot, 0, note.Group, note.Translation};
    RecordData d;
    const int look = LookAtRecord(ctx, rec, d, true);
    if (look < 0) return false;
    if (look == 0 || !d.Reachable || !FlagAgrees(rec, d)) return true;
    const bool mend = FlagsAfterChain(rec, d, false) != d.Node.Flags || CountAfter(note, d, -1, true) != d.Count;
    return !mend || MendRecord(ctx, rec, [&](RecordFiles& f, const RecordData& now) {
        if (MatchNodeToChain(ctx, f.Nodes, rec, now, false) != 1) return -1;
        return SetCount(ctx, f.UserTr, now, CountAfter(note, now, -1, true));
    });
}

// Whether the stopped writer's note is `kind`'s, about the record `index`.
bool StoppedAt(EngineContext& ctx, FileHandle h, const LogCounts& c, uint8_t kind, int32_t index) {
    ActionRecord rec, note;
    return index >= 0 && index < c.Written && ReadRecord(ctx, h, index, rec) &&
           NoteFor(ctx, h, c, kind, index, rec, note);
}

}  // namespace

namespace detail {

bool SettleLog(EngineContext& ctx, FileHandle h, LogCounts& c) {
    const LogCounts before = c;
    // An Undo of the last record stopped before it moved the position is no
    // stopped command, and a Redo stopped on a record leaves the one before
    // it alone: their notes tell.
    bool undoOfLast = c.Current() == c.Written && StoppedAt(ctx, h, c, kNoteOfUndo, c.Written - 1);
    const bool redoStopped = c.Current() < c.Written && StoppedAt(ctx, h, c, kNoteOfRedo, c.Current());
    Settled s = FinishUnloggedDeletion(ctx, h, c) ? Settled::kNext : Settled::kFailed;
    while (s == Settled::kNext && !undoOfLast && c.Written > 0 && c.Current() == c.Written)
        s = SettleCommandRecord(ctx, h, c);
    for (bool undo : {true, false}) {
        for (Settled step = s == Settled::kFailed ? s : Settled::kNext; step == Settled::kNext; undoOfLast = false) {
            const bool open = undo ? !redoStopped && c.Current() > 0 && (c.Current() < c.Written || undoOfLast)
                                   : c.Current() < c.Written;
            if (!open) break;
            step = SettleStep(ctx, h, c, undo);
            if (step == Settled::kFailed) s = step;
        }
    }
    if (s == Settled::kFailed) return false;
    if (c.Written == before.Written && c.Current() == before.Current()) return true;
    return WriteCounts(ctx, h, c.Written, c.State);
}

}  // namespace detail
}  // namespace lex
