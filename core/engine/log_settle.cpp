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
// write past the last record: which step, the count before it, for a new
// word where its key record goes, for a new pronunciation where the word
// and it go); "counts" is records written and the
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
//   .6 .7  keep, and finish: the node takes the word and the new
//          pronunciation where its note says they went (a pronunciation is
//          no part of the log; no Undo takes one back)  count, pos after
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
// DeleteWord (k live translations, i = 0..k-1 in chain order; its notes say
// a word deletion)
//   4i+1 record  4i+2 counts  4i+3 head  4i+4 count  4k+1 node  4k+2 note dropped
//   .(4i+1) .(4i+2)  finish: the translations from i on deleted as the
//          command deletes them, each with its record in the command's
//          group and its note, then the node (at .(4i+2) the record not
//          counted and its note name the word)         count, pos after
//   .(4i+3) take back record i, and finish as above      after
//   .(4i+4) keep translation i: count from the note, and finish
//                                                        after
//   .(4k+1) keep, and finish: the node deleted           after
// UndoGroup, RedoGroup (r records, i = 0..r-1 from the position on: an
// Undo backwards, a Redo forwards)
//   5i+1 note (the step, the count before it and the count change)  5i+2 head
//   5i+3 count  5i+4 node (deleted when no live translation is left; an
//   Undo of a deletion and a Redo of an add make it live)  5i+5 position
//   5r+1 note dropped
//   .(5i+1) .(5i+2) finish: the records of the group from i on stepped
//          as the command steps them (the note of record i-1, or of i, tells
//          the group)                                    pos after the group
//   .(5i+3)-.(5i+5) finish record i: the count from the note, the node as its
//          chain asks, the position moved over it; then the records of the
//          group left, as above                         pos after the group
//   The next Undo or Redo after such a finish in a running program (one
//   that reported -1) is that finish.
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
//   A word deletion is not finished past such a translation: its note names
//   one translation only, so a stop there leaves the word's later
//   translations live.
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
// stays. The note marks a step that may have stopped: a last record without
// one is of a command that ended, left as it is when its translation is in
// its chain (a deletion without records may have changed its flag since),
// dropped when its data never reached the files; an Undo's or a Redo's step
// without its note is not touched. Writes go through ctx.Files only: CanUndo and CanRedo settle through
// files that keep what is written in memory (log_dry_run.cpp).
#include <string>
#include <vector>

#include "log_records.h"

namespace lex {

using namespace detail;

namespace {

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
    bool NewNode() const { return Noted && NotesNewNode(Note); }
    bool NewKey() const { return NewNode() && Note.Translation > 0; }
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

// Rows .6 and .7 of NewPronunciation: the node still names its old texts.
bool NeedsNewTexts(const CommandRecord& r, const RecordData& d) {
    return r.Noted && r.Note.Action == kNoteOfPronunciation && d.NodeWhole && d.Node.TextOffset != r.Note.Translation;
}

// The node takes the word and the new pronunciation the add appended at the
// noted place, the last texts of the user words file. 1 (also for a file
// that does not fit the note: damage, left alone), -1 on a failure.
int GiveNewTexts(EngineContext& ctx, RecordFiles& f, const CommandRecord& r, const RecordData& d) {
    const FileHandle words = f.Words();
    const int64_t size = words == kNoFile ? -1 : ctx.Files.Size(words);
    if (size < 0) return -1;
    const int64_t pronunciation = size - r.Note.Translation - d.Node.WordLength;
    if (r.Note.Translation < static_cast<int64_t>(kFileHeaderSize) || pronunciation < 0 ||
        pronunciation > static_cast<int64_t>(kMaxTextLength))
        return 1;
    WordNode node = d.Node;
    node.TextOffset = r.Note.Translation;
    node.PronunciationLength = static_cast<uint8_t>(pronunciation);
    return WriteNodeRecord(ctx, f.Nodes, r.Rec.Node, node) ? 1 : -1;
}

// Rows .4/.5 of DeleteTranslation, .(4i+4)/.(4k+1) of DeleteWord, .5/.6 of
// AddToWord, .6/.7 of NewPronunciation, .11 to .(11+k) of AddWordNewKey: the
// record's change is in the files; the count, a deleted word's node, a new
// pronunciation and a new word's key record are finished.
bool KeepCommandRecord(EngineContext& ctx, const CommandRecord& r, const RecordData& d, bool keyPlaced) {
    const ActionRecord& rec = r.Rec;
    const bool deletion = rec.Action == kActionDeleted;
    const bool placeKey = r.NewKey() && !keyPlaced;
    const bool mend = (deletion && FlagsAfterChain(rec, d, false) != d.Node.Flags) ||
                      (r.Noted && CountAfter(r.Note, d, r.Delta(), true) != d.Count) || placeKey ||
                      NeedsNewTexts(r, d);
    return !mend || MendRecord(ctx, rec, [&](RecordFiles& f, const RecordData& now) {
        if (deletion && MatchNodeToChain(ctx, f.Nodes, rec, now, false) != 1) return -1;
        if (r.Noted && SetCount(ctx, f.UserTr, now, CountAfter(r.Note, now, r.Delta(), true)) != 1) return -1;
        if (NeedsNewTexts(r, now) && GiveNewTexts(ctx, f, r, now) != 1) return -1;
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
    if (look == 1 && r.Rec.Action == kActionAdded && InEffect(r.Rec, d) && settled && keyPlaced &&
        !NeedsNewTexts(r, d))
        return Settled::kStop;
    if (look == 1) look = LookAtRecord(ctx, r.Rec, d, true);
    if (look < 0) return Settled::kFailed;
    if (look == 0) return Settled::kStop;
    if (InEffect(r.Rec, d)) return KeepCommandRecord(ctx, r, d, keyPlaced) ? Settled::kStop : Settled::kFailed;
    // A step writes its record and note at once: a record without its note
    // whose translation is in its chain is one of a command that ended (a
    // later deletion without records may have changed its flag since). One
    // without its note that names data never written is dropped.
    if (!r.Noted && Describes(r.Rec, d, false)) return Settled::kStop;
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
    // A step writes its note before anything else.
    if (!NoteFor(ctx, h, c, undo ? kNoteOfUndo : kNoteOfRedo, index, rec, note)) return Settled::kStop;
    RecordData d;
    int look = LookAtRecord(ctx, rec, d, false);
    if (look == 1 && FlagAgrees(rec, d) != undo) look = LookAtRecord(ctx, rec, d, true);
    if (look < 0) return Settled::kFailed;
    if (look == 0 || FlagAgrees(rec, d) == undo || !d.Reachable) return Settled::kStop;
    // The note holds how far the step moves the count.
    const int32_t delta = note.Translation;
    const bool mend = FlagsAfterChain(rec, d, true) != d.Node.Flags || CountAfter(note, d, delta, true) != d.Count;
    if (mend && !MendRecord(ctx, rec, [&](RecordFiles& f, const RecordData& now) {
            if (MatchNodeToChain(ctx, f.Nodes, rec, now, true) != 1) return -1;
            return SetCount(ctx, f.UserTr, now, CountAfter(note, now, delta, true));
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

// Rows DeleteWord.(4i+1) to .(4k+1): a word deletion stopped between its
// translations (`note`, read before the settle, names the word through the
// record `last`). The translations of the word still live are deleted as
// the command would have, each with its record in the command's group and
// its note first (a settle that stops is finished by the next); then the word.
Settled FinishWordDeletion(EngineContext& ctx, FileHandle h, LogCounts& c, const ActionRecord& note,
                           const ActionRecord& last) {
    const int32_t at = last.Node;
    if (!IsValidSlot(note.Slot) || last.Action != kActionDeleted || last.Slot != note.Slot) return Settled::kStop;
    FileSystem& fs = ctx.Files;
    RecordFiles f(ctx);
    WordNode node;
    std::vector<ChainRecord> chain;
    if (!f.Open(note.Slot, kOpenWriteDenyWrite) || !ReadNodeRecord(ctx, f.Nodes, at, node)) return Settled::kFailed;
    if (node.Deleted() || (node.Flags & kFlagCd) ||
        ReadChain(ctx, f.UserTr, node.FirstTranslation, kFirstUserTranslation, false, chain) != 1)
        return Settled::kStop;
    for (ChainRecord& t : chain) {
        if (t.Head.Deleted()) continue;
        uint8_t count[4];
        if (!ReadAt(fs, f.UserTr, kWordCountOffset, count, sizeof count)) return Settled::kFailed;
        uint8_t b[2 * ActionRecord::kSize];
        ActionRecord{kActionDeleted, note.Slot, last.Group, at, t.Offset}.Encode(b);
        ActionRecord{kNoteOfWordDeletion, note.Slot, c.Written, GetI32(count), 0}.Encode(b + ActionRecord::kSize);
        c.Written += 1;
        c.State.Node = c.Written;
        if (!WriteWhole(fs, h, RecordOffset(c.Written - 1), b, sizeof b) || !WriteCounts(ctx, h, c.Written, c.State))
            return Settled::kFailed;
        t.Head.Flags |= kFlagDeleted;
        PutU32(count, static_cast<uint32_t>(GetI32(count)) - 1u);
        if (!WriteHead(ctx, f.UserTr, t.Offset, t.Head) || !WriteWhole(fs, f.UserTr, kWordCountOffset, count, 4))
            return Settled::kFailed;
    }
    node.Flags |= kFlagDeleted;
    return WriteNodeRecord(ctx, f.Nodes, at, node) ? Settled::kNext : Settled::kFailed;
}

// An Undo or a Redo stopped inside its group (`note`, read before the
// settle, names its last step): rows .(5i+1) to .(5i+5) of UndoGroup and
// RedoGroup. The step the note names is settled already; the records of
// the group left are stepped as the command would have.
Settled FinishGroupStep(EngineContext& ctx, FileHandle h, LogCounts& c, const ActionRecord& note) {
    const bool undo = note.Action == kNoteOfUndo;
    ActionRecord named, next;
    // The position is at the named record or just past it (on its far side for an Undo).
    const int32_t near = undo ? note.Group : note.Group + 1, far = undo ? note.Group + 1 : note.Group;
    if (note.Group < 0 || note.Group >= c.Written || (c.Current() != near && c.Current() != far) ||
        !HasStep(c, undo))
        return Settled::kStop;
    if (!ReadRecord(ctx, h, note.Group, named) || !ReadRecord(ctx, h, NextStep(c, undo), next))
        return Settled::kFailed;
    if (named.Slot != note.Slot || next.Group != named.Group) return Settled::kStop;
    return StepRecords(ctx, h, c, undo, named.Group) == 1 ? Settled::kNext : Settled::kFailed;
}

// A command stopped inside its group, finished (see above).
Settled FinishGroup(EngineContext& ctx, FileHandle h, LogCounts& c, const ActionRecord& note,
                    const ActionRecord& last) {
    if (note.Action == kNoteOfUndo || note.Action == kNoteOfRedo) return FinishGroupStep(ctx, h, c, note);
    if (note.Action == kNoteOfWordDeletion) return FinishWordDeletion(ctx, h, c, note, last);
    return Settled::kStop;
}

// Whether the stopped writer's note is `kind`'s, about the record `index`.
bool StoppedAt(EngineContext& ctx, FileHandle h, const LogCounts& c, uint8_t kind, int32_t index) {
    ActionRecord rec, note;
    return index >= 0 && index < c.Written && ReadRecord(ctx, h, index, rec) &&
           NoteFor(ctx, h, c, kind, index, rec, note);
}

}  // namespace

namespace detail {

bool SettleLog(EngineContext& ctx, FileHandle h, LogCounts& c, uint8_t* finished) {
    const LogCounts before = c;
    // The note of a writer that stopped, and the last record, read before
    // anything is settled; a word deletion's note goes with its record when
    // that is taken back.
    ActionRecord note, last;
    bool noted = ReadRecord(ctx, h, c.Written, note);
    bool lastRead = c.Written > 0 && ReadRecord(ctx, h, c.Written - 1, last);
    // Row DeleteWord.(4i+2): record i and its note are written, the counts
    // not yet: the record not counted names the word.
    ActionRecord uncounted;
    if (noted && IsTranslationAction(note.Action) && ReadRecord(ctx, h, c.Written + 1, uncounted) &&
        uncounted.Action == kNoteOfWordDeletion && uncounted.Group == c.Written) {
        last = note;
        note = uncounted;
        note.Group = c.Written - 1;
        lastRead = true;
    }
    const bool wordDeletion = noted && note.Action == kNoteOfWordDeletion && lastRead && note.Group == c.Written - 1;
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
    if (s != Settled::kFailed && noted && (wordDeletion || note.Action == kNoteOfUndo || note.Action == kNoteOfRedo)) {
        // The counts as settled so far are written first: a settle that
        // stops while it finishes the group goes on from there.
        const bool moved = c.Written != before.Written || c.Current() != before.Current();
        if ((moved && !WriteCounts(ctx, h, c.Written, c.State)) || FinishGroup(ctx, h, c, note, last) == Settled::kFailed)
            s = Settled::kFailed;
        if (finished && !wordDeletion && c.Current() != before.Current()) *finished = note.Action;
    }
    if (s == Settled::kFailed) return false;
    if (c.Written == before.Written && c.Current() == before.Current()) return true;
    return WriteCounts(ctx, h, c.Written, c.State);
}

}  // namespace detail
}  // namespace lex
