// Reading nodes and walking the node list: a node with its texts, the live
// node beside one, the rows of the list, and the walks and cursors that go
// over a slot a step at a time.
#include <algorithm>
#include <climits>
#include <utility>

#include "engine_internal.h"
#include "read_beside_writer.h"

namespace lex {

using namespace detail;

namespace {

// Reads the texts of `node` from the words file its flags name.
int ReadTextsOf(EngineContext& ctx, const WordNode& node, std::string& word,
                std::string& pronunciation) {
    // Both outputs are emptied first, so every failing return below leaves them empty rather than
    // holding an earlier node's texts.
    word.clear();
    pronunciation.clear();
    FileHandle h;
    // A node with the CD flag reads from the CD words file even when the disk flag is also set; a
    // node with neither flag is reported as an impossible state and fails.
    if (node.Flags & kFlagCd)
        h = SlotFile(ctx, kCdWordsHandle);
    else if (node.Flags & kFlagDisk)
        h = H(ctx, kUserWordsHandle);
    else {
        ReportImpossible(ctx, "", "");
        return -1;
    }
    // An offset inside the file header or a length over kMaxTextLength fails before reading, which
    // also keeps `total` within the 2 * kMaxTextLength buffer below.
    if (node.TextOffset < static_cast<int32_t>(kFileHeaderSize) ||
        node.WordLength > kMaxTextLength || node.PronunciationLength > kMaxTextLength)
        return -1;
    const uint32_t total = node.WordLength + node.PronunciationLength;
    char buf[2 * kMaxTextLength];
    // Word and pronunciation are stored back to back, so one read fetches both; e.g. lengths 3 and
    // 4 read 7 bytes, the word from buf[0..2] and the pronunciation from buf[3..6].
    if (!ReadBytes(ctx, h, node.TextOffset, buf, total)) return -1;
    word.assign(buf, node.WordLength);
    pronunciation.assign(buf + node.WordLength, node.PronunciationLength);
    return 1;
}

// One step of `walk` on the open files of its slot (see StepNodeWalk).
int StepOpenWalk(EngineContext& ctx, NodeWalk& walk, int maxNodes, int maxEntries,
                 std::vector<WalkEntry>& out) {
    const FileHandle h = H(ctx, kNodeHandle);
    // The bound is checked against walk.Visited, which persists across steps, so a list that loops
    // back on itself ends in -1 instead of running forever.
    WalkBound bound(ctx, h, kLowSentinelNode, WordNode::kSize);
    // Every node read, deleted ones included, counts against maxNodes; only delivered live nodes
    // count against maxEntries, and a maxEntries of 0 or less sets no limit.
    int read = 0, delivered = 0;
    while (!walk.End && read < maxNodes && (maxEntries <= 0 || delivered < maxEntries)) {
        if (walk.Next == 0) {
            walk.End = true;
            break;
        }
        if (bound.Exceeded(walk.Visited)) return -1;  // a cycle in the list
        WordNode node;
        if (!ReadNodeRecord(ctx, h, walk.Next, node)) return -1;
        ++walk.Visited;
        ++read;
        // Deleted nodes are not delivered but their links are still followed, so the walk passes
        // through them.
        if (!node.Deleted()) {
            WalkEntry entry;
            entry.Offset = walk.Next;
            entry.Node = node;
            // A failed text or translation read ends the step with -1; entries appended earlier
            // stay in `out` for the caller to drop.
            if (ReadTextsOf(ctx, node, entry.Word, entry.Pronunciation) != 1) return -1;
            if (walk.WithTranslations && ReadEntryTranslations(ctx, node, entry.Translations) != 1)
                return -1;
            out.push_back(std::move(entry));
            ++delivered;
        }
        // A negative Direction follows Previous links and any other follows Next; Next is updated
        // after deleted nodes too, so the next step resumes after the last node read.
        walk.Next = walk.Direction < 0 ? node.Previous : node.Next;
    }
    // Set here as well, so a step whose limits stop it exactly at the list's end reports End now
    // rather than on the next call.
    if (walk.Next == 0) walk.End = true;
    return read;
}

}  // namespace

// The node record is stored in ctx.Node even when its texts then fail to read, in which case -1 is
// returned.
int ReadNodeAt(EngineContext& ctx, int32_t offset) {
    WordNode node;
    if (!ReadNodeRecord(ctx, H(ctx, kNodeHandle), offset, node)) return -1;
    ctx.Node.Node = node;
    return ReadTextsOf(ctx, node, ctx.Node.Word, ctx.Node.Pronunciation);
}

// Rereads the texts of the node already in ctx.Node, e.g. after StepToLiveNode was asked not to
// read them.
int ReadNodeTexts(EngineContext& ctx) {
    return ReadTextsOf(ctx, ctx.Node.Node, ctx.Node.Word, ctx.Node.Pronunciation);
}

// Returns 2 for offset 0, 1 on reaching a live node (texts read, and `row` filled, only when
// readTexts is 1), 0 when the links end before one, and -1 on a read failure or an exceeded bound.
int StepToLiveNode(EngineContext& ctx, int32_t offset, ResultRow* row, int direction,
                   int readTexts) {
    if (offset == 0) return 2;
    FileHandle h = H(ctx, kNodeHandle);
    WalkBound bound(ctx, h, kLowSentinelNode, WordNode::kSize);
    for (int64_t steps = 0; !bound.Exceeded(steps); ++steps) {
        WordNode node;
        if (!ReadNodeRecord(ctx, h, offset, node)) return -1;
        // ctx.Node always holds the last node read, so on a 0 result it is the last deleted node
        // passed.
        ctx.Node.Node = node;
        if (!node.Deleted()) {
            if (readTexts != 1) return 1;
            if (ReadNodeTexts(ctx) != 1) return -1;
            if (row) {
                row->Offset = offset;
                row->Node = node;
                row->Word = ctx.Node.Word;
                row->Pronunciation = ctx.Node.Pronunciation;
            }
            return 1;
        }
        // Here 1 follows Next and any other value, -1 included, follows Previous.
        offset = direction == 1 ? node.Next : node.Previous;
        if (offset == 0) return 0;
    }
    return -1;
}

namespace detail {

// Fills at most VisibleRows live rows forward from `offset` on the open slot; a zero or negative
// setting gives no rows and reads nothing.
int FillRows(EngineContext& ctx, int32_t offset, std::vector<ResultRow>& rows) {
    rows.clear();
    const int wanted = ctx.Settings.VisibleRows > 0 ? ctx.Settings.VisibleRows : 0;
    if (wanted == 0) return 0;
    NodeWalk walk = WalkFromNode(ctx.OpenSlot, offset);
    std::vector<WalkEntry> entries;
    entries.reserve(static_cast<size_t>(wanted));
    // maxNodes is INT_MAX, so only the row count, the list's end or a failure stops the walk.
    const int r = StepOpenWalk(ctx, walk, INT_MAX, wanted, entries);
    rows.reserve(entries.size());
    // Each WalkEntry is moved as its ResultRow base, so only the row fields reach `rows`.
    for (WalkEntry& e : entries) rows.push_back(std::move(static_cast<ResultRow&>(e)));
    // Rows read before a failure stay in `rows`, but the result is then -1.
    return r < 0 ? -1 : static_cast<int>(rows.size());
}

}  // namespace detail

// Any open slot files are closed first; the current slot's node and user words files are opened
// for shared reading, the rows filled and the files closed again.
int FillRowsFromNode(EngineContext& ctx, int32_t offset, std::vector<ResultRow>& rows) {
    rows.clear();
    ctx.Display.ClearTranslation();
    CloseSlotFiles(ctx);
    const int slot = ctx.Settings.CurrentSlot;
    if (!IsValidSlot(slot)) return -1;
    const DictionarySettings& s = ctx.Settings;
    // The CD words file is opened when a shipped entry's texts are read.
    ctx.Handles[kNodeHandle] = ctx.Files.Open(s.NodePaths[slot], kOpenReadShared);
    // The user words file is opened only when the node file opened and the CD words file exists;
    // otherwise the result stays -1 with no rows.
    const bool cdWords = ctx.Handles[kNodeHandle] != kNoFile && ctx.Files.Exists(s.CdWordsPaths[slot]);
    if (cdWords) ctx.Handles[kUserWordsHandle] = ctx.Files.Open(s.UserWordsPaths[slot], kOpenReadShared);
    int n = -1;
    if (cdWords && ctx.Handles[kUserWordsHandle] != kNoFile) {
        // Records the slot for the on-demand CD words open, and starts the cache so the rows'
        // records share block reads.
        ctx.CdOnDemandSlot = slot;
        ctx.Cache.Start();
        n = FillRows(ctx, offset, rows);
    }
    // Reached on every path after the slot check, so no handle outlives the call.
    CloseSlotFiles(ctx);
    return n;
}

NodeWalk WalkFromNode(int slot, int32_t node, int direction) {
    NodeWalk walk;
    walk.Slot = slot;
    walk.Next = node;
    // Any negative direction becomes -1 and everything else 1.
    walk.Direction = direction < 0 ? -1 : 1;
    return walk;
}

int WalkFromKey(EngineContext& ctx, int slot, int32_t position, NodeWalk& walk) {
    int32_t node = 0;
    // KeyRecordNode's result is returned as is; `walk` is replaced only when it is 1.
    const int r = KeyRecordNode(ctx, slot, position, node);
    if (r == 1) walk = WalkFromNode(slot, node);
    return r;
}

namespace {

// One step of `cursor` on the open files of its slot (see StepNodeFileCursor).
int StepOpenCursor(EngineContext& ctx, NodeFileCursor& cursor, int maxNodes, std::vector<StoredEntry>& out) {
    int read = 0;
    for (; read < maxNodes && cursor.Next < cursor.Count; ++read) {
        // Records are visited in file order, not by links: record i sits at kLowSentinelNode + i *
        // WordNode::kSize; the 64-bit product keeps the sum from overflowing before the cast.
        const int32_t offset =
            static_cast<int32_t>(kLowSentinelNode + cursor.Next * static_cast<int64_t>(WordNode::kSize));
        WordNode node;
        if (!ReadNodeRecord(ctx, H(ctx, kNodeHandle), offset, node)) return -1;
        // Advanced before the flag test, so a passed-over record still counts in `read` and
        // against maxNodes.
        ++cursor.Next;
        // Only records with the disk flag and without the CD flag become entries.
        if (!(node.Flags & kFlagDisk) || (node.Flags & kFlagCd)) continue;
        StoredEntry entry;
        entry.Offset = offset;
        entry.Node = node;
        if (ReadTextsOf(ctx, node, entry.Word, entry.Pronunciation) != 1) return -1;
        std::vector<ChainRecord> chain;
        // A failed chain read ends the step with -1.
        if (ReadChain(ctx, H(ctx, kUserTranslationsHandle), node.FirstTranslation, kFirstUserTranslation, true,
                      chain) != 1)
            return -1;
        for (ChainRecord& rec : chain) entry.Translations.push_back({rec.Offset, rec.Head, std::move(rec.Text)});
        out.push_back(std::move(entry));
    }
    // The count is of records examined, not entries delivered.
    return read;
}

// Runs `step` on the files of `slot`: its open files when it is open (their
// blocks kept for this call only, as another program may write between
// calls), else the files opened for reading for the call.
template <class Step>
int OnSlotFiles(EngineContext& ctx, int slot, Step step) {
    if (ctx.OpenSlot == slot && H(ctx, kNodeHandle) != kNoFile) {
        // On an open slot a cache is started only when none runs, and only that one is dropped
        // after, so a caller's running cache is left untouched.
        const bool ownCache = !ctx.Cache.Active();
        if (ownCache) ctx.Cache.Start();
        const int r = step();
        if (ownCache) ctx.Cache.Drop();
        return r;
    }
    // Otherwise the slot is opened for this call alone and closed after, whatever `step` returned.
    if (OpenSlotForReading(ctx, slot) != 1) return -1;
    const int r = step();
    CloseSlotFiles(ctx);
    return r;
}

}  // namespace

int BeginNodeFileCursor(EngineContext& ctx, int slot, NodeFileCursor& cursor) {
    // Count stays 0 from this reset when the result is 2, so later steps read nothing.
    cursor = NodeFileCursor();
    cursor.Slot = slot;
    return OnSlotFiles(ctx, slot, [&] {
        const int64_t size = FileSize(ctx, H(ctx, kNodeHandle));
        if (size < kHighSentinelNode + static_cast<int64_t>(WordNode::kSize)) return 2;
        // Offsets of nodes are 32-bit: records beyond them cannot be linked.
        const int64_t usable = std::min<int64_t>(size, INT32_MAX);
        // E.g. a file of kLowSentinelNode + 10 * kSize + 3 bytes gives Count 10; the trailing
        // partial record is not counted.
        cursor.Count = (usable - kLowSentinelNode) / static_cast<int64_t>(WordNode::kSize);
        return 1;
    });
}

int StepNodeFileCursor(EngineContext& ctx, NodeFileCursor& cursor, int maxNodes,
                       std::vector<StoredEntry>& out) {
    // Nothing is opened once every record is visited or when maxNodes is not positive.
    if (cursor.Next >= cursor.Count || maxNodes <= 0) return 0;
    return OnSlotFiles(ctx, cursor.Slot, [&] {
        // Wrapped so that a read that finds the files inconsistent restores `cursor` and drops its
        // appended entries before running again.
        return StepAgainWhileWritten(ctx, cursor.Slot, cursor, out,
                                     [&] { return StepOpenCursor(ctx, cursor, maxNodes, out); });
    });
}

int StepNodeWalk(EngineContext& ctx, NodeWalk& walk, int maxNodes, int maxEntries,
                 std::vector<WalkEntry>& out) {
    // A walk begun at node 0 ends here without opening files.
    if (walk.Next == 0) walk.End = true;
    if (walk.End || maxNodes <= 0) return 0;
    auto step = [&] {
        return StepAgainWhileWritten(ctx, walk.Slot, walk, out,
                                     [&] { return StepOpenWalk(ctx, walk, maxNodes, maxEntries, out); });
    };
    // Unlike OnSlotFiles, no cache of its own is started when the slot is already open.
    if (ctx.OpenSlot == walk.Slot && H(ctx, kNodeHandle) != kNoFile) return step();
    if (OpenSlotForReading(ctx, walk.Slot) != 1) return -1;
    const int r = step();
    CloseSlotFiles(ctx);
    return r;
}

}  // namespace lex
