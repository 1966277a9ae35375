// The action log's records and counts: reading and writing them, what a
// record's slot files hold of its change, the notes of a step, and taking
// back a record or a key shift.
#include <algorithm>
#include <cstring>
#include <vector>

#include "log_records.h"

namespace lex {
namespace detail {

namespace {
constexpr int64_t kKeySize = static_cast<int64_t>(KeyRecord::kSize);
}  // namespace

// Reads records written and the state, and checks them against the file size.
bool ReadCounts(EngineContext& ctx, FileHandle h, LogCounts& c) {
    uint8_t b[4 + ActionRecord::kSize];
    if (!ReadAt(ctx.Files, h, 0, b, sizeof b)) return false;
    c.Written = GetI32(b);
    c.State = ActionRecord::Decode(b + 4);
    const int64_t size = ctx.Files.Size(h);
    return c.Current() >= 0 && c.Written >= c.Current() && RecordOffset(c.Written) <= size;
}

// Record `index`; index -1 reads the state block in front of record 0.
bool ReadRecord(EngineContext& ctx, FileHandle h, int32_t index, ActionRecord& rec) {
    uint8_t b[ActionRecord::kSize];
    if (!ReadAt(ctx.Files, h, RecordOffset(index), b, sizeof b)) return false;
    rec = ActionRecord::Decode(b);
    return true;
}

bool WriteState(EngineContext& ctx, FileHandle h, const ActionRecord& state) {
    uint8_t b[ActionRecord::kSize];
    state.Encode(b);
    return WriteWhole(ctx.Files, h, kLogStateOffset, b, sizeof b);
}

// Records written and the state in one write, so that the two always agree.
bool WriteCounts(EngineContext& ctx, FileHandle h, int32_t written, const ActionRecord& state) {
    uint8_t b[kLogFirstRecord];
    PutI32(b, written);
    state.Encode(b + kLogStateOffset);
    return WriteWhole(ctx.Files, h, 0, b, sizeof b);
}



// 1 found, 0 outside the file, -1 a read error.
static int ReadNodeInside(EngineContext& ctx, FileHandle nodes, int64_t nodeSize, int32_t at, WordNode& node) {
    if (at < kLowSentinelNode || static_cast<int64_t>(at) + static_cast<int64_t>(WordNode::kSize) > nodeSize)
        return 0;
    uint8_t b[WordNode::kSize];
    if (!ReadAt(ctx.Files, nodes, at, b, sizeof b)) return -1;
    node = WordNode::Decode(b);
    return 1;
}

// 1, -1 on a read error. The neighbours are read with `neighbours`, and for
// a node appended last (it may be a new one, not yet linked both ways).
int ReadRecordData(EngineContext& ctx, FileHandle nodes, FileHandle userTr, const ActionRecord& rec,
                   RecordData& d, bool neighbours) {
    d = RecordData();
    FileSystem& fs = ctx.Files;
    const int64_t nodeSize = fs.Size(nodes), trSize = fs.Size(userTr);
    if (nodeSize < 0 || trSize < 0) return -1;
    uint8_t count[4];
    if (trSize >= kFirstUserTranslation && ReadAt(fs, userTr, kWordCountOffset, count, sizeof count)) {
        d.CountRead = true;
        d.Count = GetI32(count);
    }
    const int64_t head = TranslationHead::kSize;
    if (rec.Translation >= kFirstUserTranslation && rec.Translation + head <= trSize) {
        uint8_t b[TranslationHead::kSize];
        if (!ReadAt(fs, userTr, rec.Translation, b, sizeof b)) return -1;
        d.Head = TranslationHead::Decode(b);
        d.TranslationWhole = rec.Translation + head + d.Head.Length <= trSize;
        d.TranslationLast = rec.Translation + head + d.Head.Length == trSize;
    }
    const int found = ReadNodeInside(ctx, nodes, nodeSize, rec.Node, d.Node);
    if (found <= 0) return found < 0 ? -1 : 1;
    d.NodeWhole = true;
    d.NodeIsLast = static_cast<int64_t>(rec.Node) + 2 * static_cast<int64_t>(WordNode::kSize) > nodeSize;
    if (neighbours || d.NodeIsLast) {
        int r = ReadNodeInside(ctx, nodes, nodeSize, d.Node.Previous, d.Prev);
        if (r < 0) return -1;
        d.PrevRead = r == 1;
        r = ReadNodeInside(ctx, nodes, nodeSize, d.Node.Next, d.Next);
        if (r < 0) return -1;
        d.NextRead = r == 1;
    }
    if (d.Node.Flags & kFlagCd) return 1;
    if (d.TranslationWhole && d.Node.FirstTranslation == rec.Translation && d.Head.Next == 0) {
        // A chain of the record's translation alone (a new word's).
        d.ChainRead = d.Reachable = true;
        return 1;
    }
    std::vector<ChainRecord> chain;
    if (ReadChain(ctx, userTr, d.Node.FirstTranslation, kFirstUserTranslation, false, chain) == 1) {
        d.ChainRead = true;
        for (const ChainRecord& c : chain) {
            if (c.Offset == rec.Translation)
                d.Reachable = true;
            else if (!c.Head.Deleted())
                d.OtherLive = true;
        }
    }
    return 1;
}

// How the list holds a record's node: linked both ways; not linked, or
// linked from the one before it only (a new word that stopped, rows
// AddWordExistingKey and AddWordNewKey of the protocol, log_settle.cpp); or
// damaged.

NodeLinks LinksOf(const ActionRecord& rec, const RecordData& d) {
    if (!d.NodeWhole || !d.PrevRead || !d.NextRead) return NodeLinks::kDamaged;
    const bool prevLinks = d.Prev.Next == rec.Node, nextLinks = d.Next.Previous == rec.Node;
    if (prevLinks && nextLinks) return NodeLinks::kLinked;
    if (!d.NodeIsLast || d.Next.Previous != d.Node.Previous) return NodeLinks::kDamaged;
    if (prevLinks) return NodeLinks::kFromPrevious;
    return d.Prev.Next == d.Node.Next ? NodeLinks::kNotLinked : NodeLinks::kDamaged;
}

// The translation carries the flag the record gave it.
bool FlagAgrees(const ActionRecord& rec, const RecordData& d) {
    return d.TranslationWhole && d.Head.Deleted() == (rec.Action == kActionDeleted);
}

// The record describes the files: its translation is in its node's chain. Of
// a stopped add to an existing word (its record `noted`, see the notes), the
// new translation may still wait for its link: then it is the record that
// ends the user translations file.
bool Describes(const ActionRecord& rec, const RecordData& d, bool noted) {
    if (!d.TranslationWhole || !d.NodeWhole || (d.Node.Flags & kFlagCd) || !d.ChainRead) return false;
    return d.Reachable ||
           (noted && rec.Action == kActionAdded && d.TranslationLast && LinksOf(rec, d) == NodeLinks::kLinked);
}

// The record's change is in the files in full: for an addition, the
// translation is live in the chain of a live node that the list links to.
bool InEffect(const ActionRecord& rec, const RecordData& d) {
    if (!FlagAgrees(rec, d) || !d.Reachable) return false;
    if (rec.Action != kActionAdded) return true;
    if (!d.NodeWhole || d.Node.Deleted()) return false;
    return !d.NodeIsLast || LinksOf(rec, d) == NodeLinks::kLinked;
}

// Whether the files show how the record's change was written, so that
// TakeBack can take it back; if not, they are damaged and left alone.
bool CanTakeBack(const ActionRecord& rec, const RecordData& d, bool noted) {
    const bool added = rec.Action == kActionAdded;
    // A translation not written in full, or an addition without its node,
    // was never part of a chain.
    if (!d.TranslationWhole || (added && !d.NodeWhole)) return true;
    // A deletion's flag goes back when the translation is in the node's chain.
    if (!added) return d.Reachable;
    // A new node's own translation, or one waiting at the end of the file for its link.
    return LinksOf(rec, d) != NodeLinks::kDamaged && Describes(rec, d, noted);
}

// Takes back what the files hold of the record's change, as an Undo would
// (the word count aside): the translation's flag goes back; a new node
// (`newNode`: the add's note says so) is unlinked again, the one after it
// first, as is a node linked from one side only; a node that is not in the
// list, or kept alive by this translation alone, is marked deleted with its
// translation (archive save, export and search read the nodes in file
// order). 1 done; 0 when the files are damaged (nothing written); -1 on a
// write failure.
int TakeBack(EngineContext& ctx, FileHandle nodes, FileHandle userTr, const ActionRecord& rec,
             const RecordData& d, bool noted, bool newNode) {
    if (!CanTakeBack(rec, d, noted)) return 0;
    const bool added = rec.Action == kActionAdded;
    if (!d.TranslationWhole || (added && !d.NodeWhole)) return 1;
    if (d.Head.Deleted() != added) {
        TranslationHead head = d.Head;
        if (added)
            head.Flags |= kFlagDeleted;
        else
            head.Flags &= static_cast<uint8_t>(~kFlagDeleted);
        if (!WriteHead(ctx, userTr, rec.Translation, head)) return -1;
    }
    if (!added) return 1;
    const NodeLinks links = LinksOf(rec, d);
    const bool unlink = links == NodeLinks::kFromPrevious || (links == NodeLinks::kLinked && newNode);
    if (links == NodeLinks::kLinked && newNode) {
        WordNode q = d.Next;
        q.Previous = d.Node.Previous;
        if (!WriteNodeRecord(ctx, nodes, d.Node.Next, q)) return -1;
    }
    if (unlink) {
        WordNode p = d.Prev;
        p.Next = d.Node.Next;
        if (!WriteNodeRecord(ctx, nodes, d.Node.Previous, p)) return -1;
    }
    const bool alone = links != NodeLinks::kLinked || unlink || (d.Reachable && !d.OtherLive);
    if (alone && !d.Node.Deleted()) {
        WordNode node = d.Node;
        node.Flags |= kFlagDeleted;
        if (!WriteNodeRecord(ctx, nodes, rec.Node, node)) return -1;
    }
    return 1;
}

// The flags the record's node should have after its chain: deleted when no
// live translation is left; with `revive`, live again when one is. The node's
// own flags when that cannot be told.
uint8_t FlagsAfterChain(const ActionRecord& rec, const RecordData& d, bool revive) {
    if (!d.ChainRead || !d.Reachable || (d.Node.Flags & kFlagCd) || LinksOf(rec, d) != NodeLinks::kLinked)
        return d.Node.Flags;
    const bool live = d.OtherLive || (d.TranslationWhole && !d.Head.Deleted());
    if (!live) return static_cast<uint8_t>(d.Node.Flags | kFlagDeleted);
    if (revive) return static_cast<uint8_t>(d.Node.Flags & ~kFlagDeleted);
    return d.Node.Flags;
}

// Gives the record's node those flags. 1, -1 on a write failure.
int MatchNodeToChain(EngineContext& ctx, FileHandle nodes, const ActionRecord& rec, const RecordData& d,
                     bool revive) {
    WordNode node = d.Node;
    node.Flags = FlagsAfterChain(rec, d, revive);
    if (node.Flags == d.Node.Flags) return 1;
    return WriteNodeRecord(ctx, nodes, rec.Node, node) ? 1 : -1;
}

// The note when it is about step `index` (a record) of `kind` in `rec`'s slot.
bool NoteFor(EngineContext& ctx, FileHandle h, const LogCounts& c, uint8_t kind, int32_t index,
             const ActionRecord& rec, ActionRecord& note) {
    if (!ReadRecord(ctx, h, c.Written, note)) return false;
    const bool ofKind = kind == kNoteOfAppend ? IsAppendNote(note.Action) : note.Action == kind;
    return ofKind && note.Group == index &&
           note.Slot == rec.Slot;
}


// The count the slot should hold after a settled step (`kept`: its change
// stays), when the note tells; the count as it is otherwise. A count that is
// neither the one before the step nor the one after it was changed since by
// other means, and is left alone.
int32_t CountAfter(const ActionRecord& note, const RecordData& d, int32_t delta, bool kept) {
    const int32_t before = note.Node, after = static_cast<int32_t>(static_cast<uint32_t>(before) + delta);
    if (!d.CountRead || (d.Count != before && d.Count != after)) return d.Count;
    return kept ? after : before;
}

int SetCount(EngineContext& ctx, FileHandle userTr, const RecordData& d, int32_t count) {
    if (!d.CountRead || d.Count == count) return 1;
    uint8_t b[4];
    PutI32(b, count);
    return WriteWhole(ctx.Files, userTr, kWordCountOffset, b, sizeof b) ? 1 : -1;
}


// Whether the key record at `position` is the one of `node`; false when
// there is none.
bool KeyRecordIs(EngineContext& ctx, FileHandle keys, int64_t position, int32_t node) {
    uint8_t b[KeyRecord::kSize];
    return position >= 0 && ReadAt(ctx.Files, keys, position, b, sizeof b) && KeyRecord::Decode(b).Node == node;
}

void DropNote(FileSystem& fs, FileHandle h, int32_t written) {
    const int64_t end = RecordOffset(written);
    if (fs.Size(h) > end) fs.Truncate(h, end);
}

// A new key record for `node` was to be put at `position` and is not there:
// the room for it (a copy of the last record) is at the end, or the records
// were moving up into it, leaving one record twice. The one pair of equal
// records at or after `position` is taken out again, and a part of a record
// at the end cut off. 1 done (also when there is nothing to take out); 0
// when the index holds more than one such pair (damage, left alone); -1 on
// a read or write failure.
int TakeBackKeyShift(EngineContext& ctx, FileHandle keys, int64_t position) {
    FileSystem& fs = ctx.Files;
    const int64_t size = fs.Size(keys);
    if (size < 0 || position < kKeySize) return -1;
    const int64_t whole = size - size % kKeySize;
    // No index without its two sentinels; a key record lies on the 9-byte grid.
    if (whole < 2 * kKeySize || position % kKeySize != 0) return 0;
    constexpr int64_t kBlock = 4500;
    uint8_t buffer[kBlock + KeyRecord::kSize];
    int64_t pair = -1;
    // Reads overlap by one record, so that every neighbouring two are compared.
    for (int64_t at = position; at + kKeySize < whole; at += kBlock) {
        const int64_t n = std::min<int64_t>(kBlock + kKeySize, whole - at);
        if (!ReadAt(fs, keys, at, buffer, static_cast<uint32_t>(n))) return -1;
        for (int64_t i = 0; i + 2 * kKeySize <= n; i += kKeySize) {
            if (std::memcmp(buffer + i, buffer + i + kKeySize, KeyRecord::kSize) != 0) continue;
            if (pair >= 0) return 0;
            pair = at + i;
        }
    }
    if (pair >= 0) {
        // The records after the pair move down over its second one, from the front.
        for (int64_t from = pair + 2 * kKeySize; from < whole; from += kBlock) {
            const int64_t n = std::min<int64_t>(kBlock, whole - from);
            if (!ReadAt(fs, keys, from, buffer, static_cast<uint32_t>(n)) ||
                !WriteWhole(fs, keys, from - kKeySize, buffer, static_cast<uint32_t>(n)))
                return -1;
        }
        return fs.Truncate(keys, whole - kKeySize) ? 1 : -1;
    }
    if (whole != size && !fs.Truncate(keys, whole)) return -1;
    return 1;
}

bool AbandonLastRecord(EngineContext& ctx, int32_t countWritten) {
    ctx.KeepLogNote = true;
    if (ctx.LogHandle == kNoFile || ctx.LogState.Node <= 0) return false;
    ActionRecord rec, note;
    RecordData d;
    LogCounts c;
    c.Written = ctx.LogRecordsWritten;
    c.State = ctx.LogState;
    const int32_t index = ctx.LogState.Node - 1;
    const FileHandle nodes = H(ctx, kNodeHandle), userTr = H(ctx, kUserTranslationsHandle);
    if (nodes == kNoFile || userTr == kNoFile || !ReadRecord(ctx, ctx.LogHandle, index, rec)) return false;
    const bool noted = NoteFor(ctx, ctx.LogHandle, c, kNoteOfAppend, index, rec, note);
    if (ReadRecordData(ctx, nodes, userTr, rec, d) != 1 ||
        TakeBack(ctx, nodes, userTr, rec, d, noted, noted && NotesNewNode(note)) != 1)
        return false;
    if (noted) {
        if (SetCount(ctx, userTr, d, CountAfter(note, d, CountDelta(rec, false), false)) != 1) return false;
    } else if (countWritten != 0 && AdjustWordCount(ctx, -countWritten) != 1) {
        return false;
    }
    ActionRecord state = ctx.LogState;
    state.Node -= 1;
    if (!WriteCounts(ctx, ctx.LogHandle, state.Node, state)) return false;
    ctx.LogState = state;
    ctx.LogRecordsWritten = state.Node;
    ctx.KeepLogNote = false;
    return true;
}

}  // namespace detail
}  // namespace lex
