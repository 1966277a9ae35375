/*
 * Serves one operation's reads from memory: a whole small file, then small records kept one by
 * one, then fixed-size blocks replaced least recently used, else the file itself. Start allocates
 * the block storage once and begins serving; Drop and Forget clear blocks, sizes and records,
 * Forget for one handle. Kept records are all invalidated at once by raising a generation number.
 * A miss loads a block only when it lies near the file's previous miss.
 */
#include "read_cache.h"

#include <algorithm>
#include <cstring>

namespace lex {

void BlockCache::Start() {
    // Dropped first, so a restart begins empty; with the cache disabled it stays inactive and
    // reads go straight to the file.
    Drop();
    if (!enabled_) return;
    // kBlocks * kLargeBlock bytes, allocated once and kept across operations.
    if (data_.empty()) data_.resize(static_cast<size_t>(kLargeBlock) * kBlocks);
    active_ = true;
}

void BlockCache::Drop() {
    active_ = false;
    // lastTooLong_ and the allocated buffers survive a drop; lastBlock_ may then name an emptied
    // block, which just fails the holds test in Read.
    for (Block& b : blocks_) b = Block{};
    files_.clear();
    clock_ = 0;
    wholeFile_ = kNoFile;
    ForgetRecords();
}

void BlockCache::ForgetRecords() {
    // A slot counts only while its Generation equals generation_, so raising the counter empties
    // the table without visiting it.
    records_.clear();
    recordCount_ = 0;
    if (++generation_ == 0) {  // wrapped: no slot may look current
        for (Record& r : recordSlots_) r.Generation = 0;
        generation_ = 1;
    }
}

namespace {

uint32_t SlotOf(FileHandle h, int64_t offset, uint32_t slots) {
    // Offset and handle are each multiplied by a fixed constant and combined; bits from the upper
    // half are masked to the table size, which must be a power of two.
    uint64_t k = static_cast<uint64_t>(offset) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(h) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<uint32_t>(k >> 32) & (slots - 1);
}

}  // namespace

BlockCache::Record* BlockCache::FindRecord(FileHandle h, int64_t offset) {
    if (recordCount_ == 0) return nullptr;
    // Linear probing stops at the first stale slot; KeepRecord fills at most half the table, so a
    // stale slot always exists and the loop ends.
    for (uint32_t i = SlotOf(h, offset, kRecordSlots);; i = (i + 1) & (kRecordSlots - 1)) {
        Record& r = recordSlots_[i];
        if (r.Generation != generation_) return nullptr;
        if (r.File == h && r.Offset == offset) return &r;
    }
}

void BlockCache::KeepRecord(FileHandle h, int64_t offset, const uint8_t* bytes, uint32_t count) {
    // Records longer than kLargestRecord are not kept, nor any once kRecordsKept are held.
    if (count > kLargestRecord || recordCount_ >= kRecordsKept) return;
    if (recordSlots_.empty()) recordSlots_.resize(kRecordSlots);
    for (uint32_t i = SlotOf(h, offset, kRecordSlots);; i = (i + 1) & (kRecordSlots - 1)) {
        Record& r = recordSlots_[i];
        // Current slots holding another place are probed past; for the same place the kept copy
        // stays when at least as long, e.g. a kept 40-byte record is not replaced by a 16-byte
        // read, but is by a 64-byte one.
        if (r.Generation == generation_ && !(r.File == h && r.Offset == offset)) continue;
        if (r.Generation == generation_ && r.Length >= count) return;
        if (r.Generation != generation_) ++recordCount_;
        r.File = h;
        r.Offset = offset;
        r.Length = count;
        r.At = static_cast<uint32_t>(records_.size());
        r.Generation = generation_;
        // The bytes are appended to records_, and At gives where they start.
        records_.insert(records_.end(), bytes, bytes + count);
        return;
    }
}

void BlockCache::Forget(FileHandle h) {
    // The handle's number may come back for another file.
    ForgetRecords();
    // Only this handle's blocks are cleared; its whole-file copy and size and miss state go too.
    for (Block& b : blocks_)
        if (b.File == h) b = Block{};
    if (wholeFile_ == h) wholeFile_ = kNoFile;
    files_.erase(std::remove_if(files_.begin(), files_.end(),
                                [h](const FileState& f) { return f.File == h; }),
                 files_.end());
}

BlockCache::FileState& BlockCache::StateOf(FileHandle h) {
    for (FileState& f : files_)
        if (f.File == h) return f;
    // A handle seen first gets an unknown size and no previous miss.
    files_.push_back({h, -1, -1});
    return files_.back();
}

int64_t BlockCache::Size(FileSystem& fs, FileHandle h) {
    // Inactive, every call goes to the file system; active, once per handle.
    if (!active_) return fs.Size(h);
    FileState& f = StateOf(h);
    if (f.Size < 0) f.Size = fs.Size(h);
    return f.Size;
}

bool BlockCache::HoldWhole(FileSystem& fs, FileHandle h) {
    if (!active_) return false;
    if (wholeFile_ == h) return true;
    // Any file held before is let go, so one file at most is held.
    wholeFile_ = kNoFile;
    FileState& file = StateOf(h);
    // One read asks for a byte more than may be held: a read that comes back
    // shorter holds the whole file and tells its size (no call of its own).
    // After a file too long to hold, the next one's size is asked first, so
    // that a long file costs no copy it cannot use.
    if (file.Size < 0 && lastTooLong_) file.Size = fs.Size(h);
    if (file.Size > static_cast<int64_t>(kWholeFile)) {
        lastTooLong_ = true;
        return false;
    }
    // A known size asks for one byte more, e.g. 100 for a 99-byte file; otherwise kWholeFile + 1.
    // Getting every byte asked means the file is longer than that.
    const uint32_t want = file.Size >= 0 ? static_cast<uint32_t>(file.Size) + 1 : kWholeFile + 1;
    if (whole_.size() < want) whole_.resize(want);
    const int32_t got = fs.ReadSome(h, 0, whole_.data(), want);
    if (got < 0) return false;
    if (static_cast<uint32_t>(got) == want) {  // longer than asked for
        file.Size = fs.Size(h);
        lastTooLong_ = file.Size > static_cast<int64_t>(kWholeFile);
        return false;
    }
    lastTooLong_ = false;
    file.Size = got;
    wholeSize_ = static_cast<uint32_t>(got);
    // An empty file is not held, though its size of 0 is recorded.
    if (got == 0) return false;
    wholeFile_ = h;
    return true;
}

bool BlockCache::Read(FileSystem& fs, FileHandle h, int64_t offset, void* buffer, uint32_t count) {
    if (!active_ || offset < 0) return fs.ReadAt(h, offset, buffer, count);
    if (count == 0) return true;
    // The whole copy serves reads lying fully inside it; kept records match only a read at the
    // same start no longer than the copy.
    if (h == wholeFile_ && offset + count <= static_cast<int64_t>(wholeSize_)) {
        std::memcpy(buffer, whole_.data() + offset, count);
        return true;
    }
    if (const Record* r = FindRecord(h, offset); r && r->Length >= count) {
        std::memcpy(buffer, records_.data() + r->At, count);
        return true;
    }
    FileState& file = StateOf(h);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int64_t pos = offset;
    uint32_t left = count;
    while (left > 0) {
        // Reads in a row mostly fall in the block of the one before.
        auto holds = [&](const Block& b) { return b.File == h && b.Start <= pos && pos < b.Start + b.Length; };
        int slot = holds(blocks_[lastBlock_]) ? lastBlock_ : -1;
        for (int i = 0; i < kBlocks && slot < 0; ++i)
            if (holds(blocks_[i])) slot = i;
        if (slot < 0) {
            // Near means within kNear bytes either side of the previous miss, e.g. a previous miss
            // at 40000 admits 23616 up to 56383; a file's first miss counts as near.
            const bool near = file.LastMiss < 0 || (pos >= file.LastMiss - kNear && pos < file.LastMiss + kNear);
            file.LastMiss = pos;
            // Far from the last miss: only what was asked for, kept when a
            // whole record.
            if (!near) {
                if (!fs.ReadAt(h, pos, out, left)) return false;
                // Kept only when this read starts at the caller's offset, so the record is the
                // whole request.
                if (pos == offset) KeepRecord(h, pos, out, left);
                return true;
            }
            slot = 0;
            // The block with the smallest Used stamp, the least recently used or never used, is
            // replaced.
            for (int i = 1; i < kBlocks; ++i)
                if (blocks_[i].Used < blocks_[slot].Used) slot = i;
            Block& b = blocks_[slot];
            b = Block{};
            // Blocks are aligned to kLargeBlock, e.g. pos 10000 loads the block from 8192.
            const int64_t start = pos / kLargeBlock * kLargeBlock;
            uint8_t* at = data_.data() + static_cast<size_t>(slot) * kLargeBlock;
            const int32_t got = fs.ReadSome(h, start, at, kLargeBlock);
            // A block that ends before `pos` (the end of the file): read directly.
            if (got <= pos - start) return fs.ReadAt(h, offset, buffer, count);
            b.File = h;
            b.Start = start;
            b.Length = static_cast<uint32_t>(got);
        }
        Block& b = blocks_[slot];
        // Stamped from the rising clock, so the replacement choice sees it as most recent.
        b.Used = ++clock_;
        lastBlock_ = slot;
        const uint32_t within = static_cast<uint32_t>(pos - b.Start);
        // A read crossing a block's end copies what the block holds and loops to find or load the
        // next block for the rest.
        const uint32_t n = std::min(left, b.Length - within);
        std::memcpy(out, data_.data() + static_cast<size_t>(slot) * kLargeBlock + within, n);
        out += n;
        pos += n;
        left -= n;
    }
    return true;
}

}  // namespace lex
