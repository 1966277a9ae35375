// Locating a word: the key index, bisected for the word's sort key, gives
// the node to start from; the node list is walked from there to the word's
// place in collation order.
#include <algorithm>
#include <utility>

#include "engine_internal.h"

namespace lex {

using namespace detail;

namespace {

// Binary search of the key index `h` for `key`; leaves the last record read in
// ctx.LastKey and its record number in `mid`.
int SearchKeyIndex(EngineContext& ctx, FileHandle h, int32_t key, int64_t& mid) {
    ctx.Cache.HoldWhole(ctx.Files, h);  // tells the size too when it holds the file
    int64_t size = FileSize(ctx, h);
    if (size < static_cast<int64_t>(KeyRecord::kSize)) return -1;
    int64_t lo = 0, hi = size / static_cast<int64_t>(KeyRecord::kSize) - 1;
    KeyRecord rec;
    do {
        mid = (lo + hi) / 2;
        uint8_t b[KeyRecord::kSize];
        if (!ReadBytes(ctx, h, mid * KeyRecord::kSize, b, sizeof b)) return -1;
        rec = KeyRecord::Decode(b);
        if (key < rec.SortKey)
            hi = mid - 1;
        else
            lo = mid + 1;
    } while (rec.SortKey != key && lo <= hi);
    ctx.LastKey = rec;
    return 1;
}

// The record number where `key` is or would go in the key index `h`; -1 on
// an empty or unreadable key index.
int PositionOfKey(EngineContext& ctx, FileHandle h, int32_t key) {
    int64_t mid = 0;
    if (SearchKeyIndex(ctx, h, key, mid) != 1) return -1;
    if (ctx.LastKey.SortKey < key) return static_cast<int>(mid + 1);
    return static_cast<int>(mid);
}

// Walks the node list of the open slot from the node in ctx.Node (at
// ctx.FoundOffset), comparing with the open slot's collation.
class NodeWalker {
public:
    NodeWalker(EngineContext& ctx, const std::string& word)
        : ctx_(ctx), word_(word, ctx.OpenSlot, ctx.Settings),
          bound_(ctx, H(ctx, kNodeHandle), kLowSentinelNode, WordNode::kSize) {}

    bool MoveTo(int32_t offset) {
        // Each walk may pass a node twice (forward, then back).
        if (bound_.Exceeded((++steps_) / 2)) return false;  // a cycle in the list
        if (ReadNodeAt(ctx_, offset) != 1) return false;
        ctx_.FoundOffset = offset;
        return true;
    }
    int Collation() const {
        return word_.CompareWith(ctx_.Node.Word);
    }
    // Forward while the node sorts before the word, then back while after it.
    bool WalkToCollation(int& cmp) {
        cmp = Collation();
        while (cmp < 0) {
            if (!MoveTo(ctx_.Node.Node.Next)) return false;
            cmp = Collation();
        }
        while (cmp > 0) {
            if (!MoveTo(ctx_.Node.Node.Previous)) return false;
            cmp = Collation();
        }
        return true;
    }

private:
    EngineContext& ctx_;
    const SlotWordCollation word_;
    WalkBound bound_;
    int64_t steps_ = 0;
};

// A file of `slot`: its handle while the slot is open, else the file opened
// read-only for the time of the object.
class SlotFileUse {
public:
    SlotFileUse(EngineContext& ctx, int slot, int handle, const std::string& path) : ctx_(ctx) {
        if (ctx.OpenSlot == slot && ctx.Handles[handle] != kNoFile) {
            h_ = ctx.Handles[handle];
        } else {
            h_ = ctx.Files.Open(path, kOpenReadShared);
            owned_ = true;
        }
    }
    ~SlotFileUse() {
        if (owned_) CloseOwnFile(ctx_, h_);
    }
    SlotFileUse(const SlotFileUse&) = delete;
    SlotFileUse& operator=(const SlotFileUse&) = delete;
    FileHandle Get() const { return h_; }

private:
    EngineContext& ctx_;
    FileHandle h_ = kNoFile;
    bool owned_ = false;
};

}  // namespace

int KeyIndexPosition(EngineContext& ctx, const std::string& word) {
    return PositionOfKey(ctx, H(ctx, kKeyIndexHandle), WordSortKey(word, ctx.OpenSlot, ctx.Settings));
}

int LocateWord(EngineContext& ctx, const std::string& word) {
    const int32_t key = WordSortKey(word, ctx.OpenSlot, ctx.Settings);
    int64_t mid = 0;
    if (SearchKeyIndex(ctx, H(ctx, kKeyIndexHandle), key, mid) != 1) return -1;
    int32_t start;
    if (ctx.LastKey.SortKey == key) {
        ctx.InsertPosition = -1;
        start = ctx.LastKey.Node;
    } else if (ctx.LastKey.SortKey < key) {
        ctx.InsertPosition = static_cast<int32_t>((mid + 1) * KeyRecord::kSize);
        start = ctx.LastKey.Node;
    } else {
        if (mid == 0) return -1;  // the first record holds the lowest key
        ctx.InsertPosition = static_cast<int32_t>(mid * KeyRecord::kSize);
        uint8_t b[KeyRecord::kSize];
        if (!ReadBytes(ctx, H(ctx, kKeyIndexHandle), (mid - 1) * KeyRecord::kSize, b, sizeof b))
            return -1;
        ctx.LastKey = KeyRecord::Decode(b);
        start = ctx.LastKey.Node;
    }

    NodeWalker walk(ctx, word);
    if (!walk.MoveTo(start)) return -1;
    int cmp;
    if (!walk.WalkToCollation(cmp)) return -1;
    if (cmp != 0) {
        ctx.ExactMatch = -1;
        return 1;
    }
    // Among entries of equal collation the forward byte order decides, whatever
    // the typing direction, so that every program orders and finds them alike.
    while (cmp == 0 && CompareText(ctx.Node.Word, word) < 0) {
        NodeBuffer before = ctx.Node;
        int32_t beforeOffset = ctx.FoundOffset;
        if (!walk.MoveTo(ctx.Node.Node.Next)) return -1;
        if (walk.Collation() != 0) {
            ctx.Node = std::move(before);
            ctx.FoundOffset = beforeOffset;
            break;
        }
    }
    while (cmp == 0 && CompareText(ctx.Node.Word, word) > 0) {
        if (!walk.MoveTo(ctx.Node.Node.Previous)) return -1;
        cmp = walk.Collation();
    }
    ctx.ExactMatch = (cmp == 0 && CompareText(ctx.Node.Word, word) == 0) ? 1 : -1;
    return 1;
}

int FindWord(EngineContext& ctx, const std::string& word) {
    const int32_t key = WordSortKey(word, ctx.OpenSlot, ctx.Settings);
    int64_t mid = 0;
    if (SearchKeyIndex(ctx, H(ctx, kKeyIndexHandle), key, mid) != 1) return -1;
    if (ctx.LastKey.SortKey != key) {
        ctx.ExactMatch = -1;
        return 1;
    }
    // Only the leading run of letters of the entries counts here.
    auto cut = [&ctx] {
        std::string& w = ctx.Node.Word;
        for (size_t i = 1; i < w.size(); ++i)
            if (static_cast<uint8_t>(w[i]) < 0x41) {
                w.resize(i);
                break;
            }
    };
    NodeWalker walk(ctx, word);
    if (!walk.MoveTo(ctx.LastKey.Node)) return -1;
    cut();
    int cmp = walk.Collation();
    while (cmp < 0) {
        if (!walk.MoveTo(ctx.Node.Node.Next)) return -1;
        cut();
        cmp = walk.Collation();
    }
    while (cmp > 0) {
        if (!walk.MoveTo(ctx.Node.Node.Previous)) return -1;
        cut();
        cmp = walk.Collation();
    }
    ctx.ExactMatch = cmp == 0 ? 1 : -1;
    return 1;
}

int WordKeyPosition(EngineContext& ctx, int slot, const std::string& word, KeyPosition& out) {
    out = KeyPosition{};
    if (!IsValidSlot(slot)) return -1;
    SlotFileUse keys(ctx, slot, kKeyIndexHandle, ctx.Settings.KeyIndexPaths[slot]);
    if (keys.Get() == kNoFile) return -1;
    out.Position = PositionOfKey(ctx, keys.Get(), WordSortKey(word, slot, ctx.Settings));
    const int64_t size = FileSize(ctx, keys.Get());
    out.Records = size > 0 ? static_cast<int32_t>(size / static_cast<int64_t>(KeyRecord::kSize)) : 0;
    return 1;
}

int KeyRecordNode(EngineContext& ctx, int slot, int32_t position, int32_t& node) {
    if (!IsValidSlot(slot)) return -1;
    SlotFileUse keys(ctx, slot, kKeyIndexHandle, ctx.Settings.KeyIndexPaths[slot]);
    if (keys.Get() == kNoFile) return -1;
    const int64_t size = ctx.Files.Size(keys.Get());
    const int64_t records = size > 0 ? size / static_cast<int64_t>(KeyRecord::kSize) : 0;
    if (records == 0) return 2;
    const int64_t record = std::clamp<int64_t>(position, 0, records - 1);
    uint8_t raw[KeyRecord::kSize];
    if (!ReadAt(ctx.Files, keys.Get(), record * static_cast<int64_t>(KeyRecord::kSize), raw, sizeof raw))
        return 2;
    node = KeyRecord::Decode(raw).Node;
    return 1;
}

}  // namespace lex
