// CanUndo and CanRedo: the settle as the next Undo or Redo makes it, in
// files that keep what is written in memory.
#include <algorithm>
#include <cstring>
#include <map>

#include "core/files/whole_files.h"
#include "log_records.h"

namespace lex {

using namespace detail;

namespace {

// The files of the settle of CanUndo and CanRedo: what is written is kept in
// memory and read back from there, nothing reaches the files. Every file is
// opened for reading with sharing (the settle's own opens for writing would
// be refused beside a writer).
class DryRunFiles : public FileSystem {
public:
    explicit DryRunFiles(FileSystem& inner) : inner_(inner) {}
    FileHandle Open(const std::string& path, int) override {
        const FileHandle h = inner_.Open(path, kOpenReadShared);
        if (h != kNoFile) open_[h] = {path, 0};
        return h;
    }
    FileHandle Create(const std::string&) override { return kNoFile; }
    FileHandle CreateNew(const std::string&) override { return kNoFile; }
    int32_t Read(FileHandle h, void* buffer, uint32_t count) override {
        const int32_t n = ReadSome(h, Where(h), buffer, count);
        if (n > 0) open_[h].at += n;
        return n;
    }
    int32_t Write(FileHandle h, const void* buffer, uint32_t count) override {
        std::string* bytes = Copy(h);
        if (!bytes) return -1;
        const size_t at = static_cast<size_t>(Where(h));
        if (bytes->size() < at + count) bytes->resize(at + count, '\0');
        std::memcpy(&(*bytes)[at], buffer, count);
        open_[h].at += count;
        return static_cast<int32_t>(count);
    }
    int64_t Seek(FileHandle h, int64_t offset) override {
        if (offset < 0 || !open_.count(h)) return -1;
        return open_[h].at = offset;
    }
    int64_t Size(FileHandle h) override {
        if (!open_.count(h)) return -1;
        const auto copy = copies_.find(open_[h].path);
        const int64_t size = copy != copies_.end() ? static_cast<int64_t>(copy->second.size()) : inner_.Size(h);
        open_[h].at = size;
        return size;
    }
    bool Close(FileHandle h) override {
        open_.erase(h);
        return inner_.Close(h);
    }
    bool ReadAt(FileHandle h, int64_t offset, void* buffer, uint32_t count) override {
        return ReadSome(h, offset, buffer, count) == static_cast<int32_t>(count);
    }
    int32_t ReadSome(FileHandle h, int64_t offset, void* buffer, uint32_t count) override {
        if (offset < 0 || !open_.count(h)) return -1;
        const auto copy = copies_.find(open_[h].path);
        if (copy == copies_.end()) return inner_.ReadSome(h, offset, buffer, count);
        const std::string& bytes = copy->second;
        if (static_cast<uint64_t>(offset) >= bytes.size()) return 0;
        const size_t n = std::min<size_t>(count, bytes.size() - static_cast<size_t>(offset));
        std::memcpy(buffer, bytes.data() + offset, n);
        return static_cast<int32_t>(n);
    }
    bool Exists(const std::string& path) override { return copies_.count(path) || inner_.Exists(path); }
    int64_t FileSize(const std::string& path) override {
        const auto copy = copies_.find(path);
        return copy != copies_.end() ? static_cast<int64_t>(copy->second.size()) : inner_.FileSize(path);
    }
    bool Replace(const std::string&, const std::string&) override { return false; }
    bool Remove(const std::string&) override { return false; }
    bool Truncate(FileHandle h, int64_t size) override {
        std::string* bytes = Copy(h);
        if (!bytes || size < 0 || static_cast<uint64_t>(size) > bytes->size()) return false;
        bytes->resize(static_cast<size_t>(size));
        return true;
    }
    void Pause(int milliseconds) override { inner_.Pause(milliseconds); }

private:
    struct OpenedFile {
        std::string path;
        int64_t at;
    };
    int64_t Where(FileHandle h) { return open_.count(h) ? open_[h].at : -1; }
    // The file of `h` in memory, read whole the first time it is written.
    std::string* Copy(FileHandle h) {
        if (!open_.count(h)) return nullptr;
        const std::string& path = open_[h].path;
        auto copy = copies_.find(path);
        if (copy != copies_.end()) return &copy->second;
        const int64_t size = inner_.Size(h);
        if (size < 0 || size > kMaxWholeFileSize) return nullptr;
        std::string bytes(static_cast<size_t>(size), '\0');
        if (size > 0 && !inner_.ReadAt(h, 0, &bytes[0], static_cast<uint32_t>(size))) return nullptr;
        return &copies_.emplace(path, std::move(bytes)).first->second;
    }
    FileSystem& inner_;
    std::map<FileHandle, OpenedFile> open_;
    std::map<std::string, std::string> copies_;
};

int CanStep(EngineContext& ctx, bool undo) {
    DryRunFiles files(ctx.Files);
    EngineContext dry(ctx.Settings, files, ctx.Display, ctx.Hooks);
    FileHandle h = files.Open(ctx.Settings.ActionLogPath, kOpenReadShared);
    if (h == kNoFile) return 0;
    LogCounts c;
    uint8_t finished = 0;
    bool ok = ReadCounts(dry, h, c) && SettleLog(dry, h, c, &finished);
    files.Close(h);
    if (!ok) return -1;
    // An Undo or Redo that stopped half-way is finished by the next one, which
    // is then that step: it is offered as long as the settle would finish it.
    return finished == (undo ? kNoteOfUndo : kNoteOfRedo) || HasStep(c, undo) ? 1 : 0;
}

}  // namespace

int CanUndo(EngineContext& ctx) { return CanStep(ctx, true); }
int CanRedo(EngineContext& ctx) { return CanStep(ctx, false); }

}  // namespace lex
