/*
 * Implements the shared endings of the bulk jobs and a chunked file reader. A run stops through
 * FailWith or FinishWith: each records the caption, hands the text id to the stepper's Fail or
 * SetResult, then calls Release so the subclass closes what it holds. Engine failure reasons
 * become message text ids in one place, and the job-level variant turns a refused write into the
 * message saying added entries stay. ChunkReader keeps a handle, the file's size and the bytes
 * read so far, which a job can use for its progress.
 */
#include "bulk_job.h"

#include "core/texts/text_ids.h"

namespace lexbulk {

BulkJob::~BulkJob() = default;

lex::JobProgress BulkJob::Progress() const {
    lex::JobProgress p;
    p.done = done_;
    p.total = total_;
    p.text = lastWord_;
    return p;
}

void BulkJob::RestartCounters() {
    count_ = 0;
    done_ = 0;
    total_ = 0;
    lastWord_.clear();
    lastTranslation_.clear();
}

bool BulkJob::OpenSlotReader(int slot, bool& slotOpen, lex::NodeFileCursor& cursor) {
    if (lex::OpenSlotFiles(ctx_, slot, lex::kOpenReadShared) != 1)
        return FailWith(lex::kTextVocabularyErrorCaption, lex::kTextDataFilesInaccessible);
    // slotOpen is set as soon as the files open, before the cursor check, so cleanup driven by
    // that flag also covers the corrupt-slot failure just below.
    slotOpen = true;
    // A node file without its two sentinels is a corrupt slot, not an empty one.
    if (lex::BeginNodeFileCursor(ctx_, slot, cursor) != 1)
        return FailWith(lex::kTextVocabularyErrorCaption, lex::kTextDataFilesCorrupted);
    return true;
}

int EngineFailureText(const lex::EngineContext& ctx) { return EngineFailureText(lex::FailureOf(ctx)); }

int EngineFailureText(lex::EngineFailure failure) {
    // Only a refused write and a file that was not opened get their own text; every other reason,
    // None included, falls to the corrupted-files text.
    switch (failure) {
    case lex::EngineFailure::WriteRefused:
        return lex::kTextWriteFailed;
    case lex::EngineFailure::NotOpened:
        return lex::kTextEntryLocked;
    default:
        return lex::kTextDataFilesCorrupted;
    }
}

int BulkJob::EngineFailureText() const {
    // A refused write stops the run, but what it added before stays (one
    // Undo takes the whole run back): the slot's files did not stay as they were.
    const int text = lexbulk::EngineFailureText(ctx_);
    return text == lex::kTextWriteFailed ? lex::kTextAddedEntriesStay : text;
}

bool BulkJob::FailWith(int caption, int text) {
    caption_ = caption;
    // Release follows Fail, so this path closes what the run holds just as a cancel does.
    Fail(text);
    Release();
    return false;
}

bool BulkJob::FinishWith(int caption, int text) {
    caption_ = caption;
    SetResult(text);
    Release();
    // A run that knew its total ends with a full bar, e.g. 950 of 1000 becomes 1000 of 1000; a
    // zero total stays zero.
    if (total_ != 0) done_ = total_;
    return false;
}

// --- ChunkReader -------------------------------------------------------------

bool ChunkReader::Open(const std::string& path) {
    Close();
    handle_ = files_.Open(path, lex::kOpenReadShared);
    if (handle_ == lex::kNoFile) return false;
    size_ = files_.Size(handle_);
    position_ = 0;
    // A negative size or a failed seek to the start leaves the reader closed, so IsOpen is false
    // whenever Open returned false.
    if (size_ < 0 || files_.Seek(handle_, 0) != 0) {
        Close();
        return false;
    }
    return true;
}

void ChunkReader::Close() {
    if (handle_ != lex::kNoFile) files_.Close(handle_);
    handle_ = lex::kNoFile;
}

int32_t ChunkReader::Next(char* buffer) {
    if (handle_ == lex::kNoFile) return 0;
    int32_t n = files_.Read(handle_, buffer, kChunk);
    // Only positive counts advance position_: a -1 read error leaves it as it was, and 0 marks the
    // end.
    if (n > 0) position_ += n;
    return n;
}

}  // namespace lexbulk
