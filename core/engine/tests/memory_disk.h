// A disk in memory for tests that run a great many commands: files are byte
// strings by path, so a test takes the whole disk as it is and puts it back
// in one copy. It can be full: with Room set, a write that makes a file
// longer uses the room up, stores what fits (a short write) and after that
// nothing; writes inside a file always succeed, and cutting a file gives its
// room back, as on a real disk. Share modes are not kept (one process);
// the whole disk is put back only while no file is open.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/files/file_system.h"

namespace lextest {

class MemoryDisk : public lex::FileSystem {
public:
    // Every file by path.
    using Contents = std::map<std::string, std::string>;
    Contents Files;
    int64_t Room = -1;  // bytes the files may still grow by; -1: no limit
    int64_t Grown = 0;  // bytes the files grew by, in all

    int OpenCount() const {
        return static_cast<int>(std::count_if(open_.begin(), open_.end(), [](const Handle& f) { return f.bytes; }));
    }

    lex::FileHandle Open(const std::string& path, int) override {
        return Files.count(path) ? Track(path) : lex::kNoFile;
    }
    lex::FileHandle Create(const std::string& path) override {
        Files[path].clear();
        return Track(path);
    }
    lex::FileHandle CreateNew(const std::string& path) override {
        return Files.count(path) ? lex::kNoFile : Create(path);
    }
    int32_t Read(lex::FileHandle h, void* buffer, uint32_t count) override {
        Handle* f = Find(h);
        if (!f) return -1;
        const std::string& bytes = *f->bytes;
        if (f->at >= static_cast<int64_t>(bytes.size())) return 0;
        const size_t n = std::min<size_t>(count, bytes.size() - static_cast<size_t>(f->at));
        std::memcpy(buffer, bytes.data() + f->at, n);
        f->at += static_cast<int64_t>(n);
        return static_cast<int32_t>(n);
    }
    int32_t Write(lex::FileHandle h, const void* buffer, uint32_t count) override {
        Handle* f = Find(h);
        if (!f) return -1;
        if (count == 0) return 0;
        std::string& bytes = *f->bytes;
        const int64_t size = static_cast<int64_t>(bytes.size());
        const int64_t grow = std::max<int64_t>(0, f->at + count - size);
        if (Room >= 0 && grow > Room) {
            const int64_t fits = static_cast<int64_t>(count) - (grow - Room);
            if (fits <= 0) return -1;
            count = static_cast<uint32_t>(fits);
        }
        const size_t end = static_cast<size_t>(f->at) + count;
        if (end > bytes.size()) bytes.resize(end, '\0');
        std::memcpy(&bytes[static_cast<size_t>(f->at)], buffer, count);
        f->at = static_cast<int64_t>(end);
        const int64_t grew = std::max<int64_t>(0, static_cast<int64_t>(end) - size);
        Grown += grew;
        if (Room >= 0) Room -= grew;
        return static_cast<int32_t>(count);
    }
    int64_t Seek(lex::FileHandle h, int64_t offset) override {
        Handle* f = Find(h);
        if (!f || offset < 0) return -1;
        return f->at = offset;
    }
    int64_t Size(lex::FileHandle h) override {
        Handle* f = Find(h);
        if (!f) return -1;
        return f->at = static_cast<int64_t>(f->bytes->size());
    }
    bool Close(lex::FileHandle h) override {
        Handle* f = Find(h);
        if (!f) return false;
        f->bytes = nullptr;
        return true;
    }
    bool Exists(const std::string& path) override { return Files.count(path) != 0; }
    int64_t FileSize(const std::string& path) override {
        const auto it = Files.find(path);
        return it == Files.end() ? lex::kNoFileSize : static_cast<int64_t>(it->second.size());
    }
    bool Replace(const std::string& from, const std::string& to) override {
        const auto it = Files.find(from);
        if (it == Files.end() || Held(from) || Held(to)) return false;
        Files[to] = std::move(it->second);
        Files.erase(from);
        return true;
    }
    bool Remove(const std::string& path) override {
        if (Held(path)) return false;
        Files.erase(path);
        return true;
    }
    bool Truncate(lex::FileHandle h, int64_t size) override {
        Handle* f = Find(h);
        if (!f) return false;
        std::string& bytes = *f->bytes;
        if (size < 0 || size > static_cast<int64_t>(bytes.size())) return false;
        if (Room >= 0) Room += static_cast<int64_t>(bytes.size()) - size;
        bytes.resize(static_cast<size_t>(size));
        return true;
    }
    void Pause(int) override {}

private:
    struct Handle {
        std::string* bytes = nullptr;  // in Files, which keeps it while it is open; none: closed
        int64_t at = 0;
    };
    // Handle h is open_[h - 1].
    Handle* Find(lex::FileHandle h) {
        if (h < 1 || static_cast<size_t>(h) > open_.size() || !open_[h - 1].bytes) return nullptr;
        return &open_[h - 1];
    }
    // An open file is not removed or replaced (as on Windows).
    bool Held(const std::string& path) {
        const auto it = Files.find(path);
        if (it == Files.end()) return false;
        return std::any_of(open_.begin(), open_.end(), [&](const Handle& f) { return f.bytes == &it->second; });
    }
    lex::FileHandle Track(const std::string& path) {
        auto free = std::find_if(open_.begin(), open_.end(), [](const Handle& f) { return !f.bytes; });
        if (free == open_.end()) free = open_.insert(open_.end(), Handle());
        *free = {&Files[path], 0};
        return static_cast<lex::FileHandle>(free - open_.begin()) + 1;
    }
    std::vector<Handle> open_;
};

}  // namespace lextest
