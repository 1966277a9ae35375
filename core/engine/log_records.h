// The action log's records, counts and notes, and what a record's slot
// files hold of its change: shared by the log's writer (action_log.cpp),
// its settle (log_settle.cpp) and the dry run of CanUndo and CanRedo
// (log_dry_run.cpp).
#pragma once

#include <cstdint>

#include "engine_internal.h"

namespace lex {
namespace detail {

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

// Records written (the redo limit) and the state block with the current count.
struct LogCounts {
    int32_t Written = 0;
    ActionRecord State;
    int32_t Current() const { return State.Node; }
};

inline int64_t RecordOffset(int32_t index) {
    return kLogFirstRecord + static_cast<int64_t>(ActionRecord::kSize) * index;
}

inline bool IsTranslationAction(uint8_t action) { return action == kActionDeleted || action == kActionAdded; }

// Whether the log holds a step to take: a record before the current position
// (undo) or one at it (redo).
inline bool HasStep(const LogCounts& c, bool undo) { return undo ? c.Current() > 0 : c.Current() < c.Written; }
// The record the next step applies.
inline int32_t NextStep(const LogCounts& c, bool undo) { return undo ? c.Current() - 1 : c.Current(); }

bool ReadCounts(EngineContext& ctx, FileHandle h, LogCounts& c);
bool ReadRecord(EngineContext& ctx, FileHandle h, int32_t index, ActionRecord& rec);
bool WriteState(EngineContext& ctx, FileHandle h, const ActionRecord& state);
bool WriteCounts(EngineContext& ctx, FileHandle h, int32_t written, const ActionRecord& state);

// What the files of a slot hold of the change one record names.
struct RecordData {
    bool TranslationWhole = false;  // the record's head and text lie inside the file
    bool TranslationLast = false;   // ...and end the file (a translation appended last)
    TranslationHead Head;
    bool NodeWhole = false;
    WordNode Node;
    bool NodeIsLast = false;  // no whole node follows it in the file (it may be new)
    // The neighbours the node's links name.
    bool PrevRead = false, NextRead = false;
    WordNode Prev, Next;
    bool ChainRead = false;  // the node's chain in the user translations file
    bool Reachable = false;  // the record's translation is in that chain
    bool OtherLive = false;  // a live translation besides the record's is in it
    bool CountRead = false;  // the slot's word count
    int32_t Count = 0;
};
int ReadRecordData(EngineContext& ctx, FileHandle nodes, FileHandle userTr, const ActionRecord& rec,
                   RecordData& d, bool neighbours = true);

enum class NodeLinks { kLinked, kNotLinked, kFromPrevious, kDamaged };
NodeLinks LinksOf(const ActionRecord& rec, const RecordData& d);
bool FlagAgrees(const ActionRecord& rec, const RecordData& d);
bool Describes(const ActionRecord& rec, const RecordData& d, bool noted);
bool InEffect(const ActionRecord& rec, const RecordData& d);
bool CanTakeBack(const ActionRecord& rec, const RecordData& d, bool noted);
int TakeBack(EngineContext& ctx, FileHandle nodes, FileHandle userTr, const ActionRecord& rec,
             const RecordData& d, bool noted, bool newNode);
uint8_t FlagsAfterChain(const ActionRecord& rec, const RecordData& d, bool revive);
int MatchNodeToChain(EngineContext& ctx, FileHandle nodes, const ActionRecord& rec, const RecordData& d,
                     bool revive);

// Notes of a step. Before a step of a command, an Undo or a Redo changes
// anything it leaves a note past the last record of the log (where no
// reader looks): a settle that finds the step stopped half-way finishes or
// takes it back from there (the table in log_settle.cpp). A log at rest
// holds no note.
// Its action tells whose note it is; the rest: the record's slot, the
// record's index in the group field, the word count before the step in the
// node field, and in the translation field a command's key position (see
// AppendStep) or the count change of an Undo's or a Redo's step.
constexpr uint8_t kNoteOfAppend = 0x10, kNoteOfUndo = 0x11, kNoteOfRedo = 0x12;
// A deletion the log refused a record of leaves this note instead where it
// can (in place of the note before it, or where the log still has room):
// the node's offset in the group field, the count before it in the node
// field, the translation in its own.
constexpr uint8_t kNoteOfUnlogged = 0x13;
// The notes of a word deletion's steps: as kNoteOfAppend, and the settle of
// a word deletion that stopped between its translations deletes the rest. The note of an add with a new pronunciation holds where
// the word and the pronunciation go in the user words file in place of a
// key position: the settle that keeps the translation gives them to the node.
constexpr uint8_t kNoteOfWordDeletion = 0x14, kNoteOfPronunciation = 0x16;
inline bool IsAppendNote(uint8_t kind) {
    return kind == kNoteOfAppend || kind == kNoteOfWordDeletion || kind == kNoteOfPronunciation;
}
// A note of an add that made a new node (its key position, or kNewNodeKnownKey).
inline bool NotesNewNode(const ActionRecord& note) { return note.Action == kNoteOfAppend && note.Translation != 0; }
bool NoteFor(EngineContext& ctx, FileHandle h, const LogCounts& c, uint8_t kind, int32_t index,
             const ActionRecord& rec, ActionRecord& note);
// How a step moves the word count: an addition or an undone deletion adds one.
inline int32_t CountDelta(const ActionRecord& rec, bool undo) {
    return (rec.Action == kActionAdded) != undo ? 1 : -1;
}
int32_t CountAfter(const ActionRecord& note, const RecordData& d, int32_t delta, bool kept);
int SetCount(EngineContext& ctx, FileHandle userTr, const RecordData& d, int32_t count);
// The note of the last step goes once the steps are done: the log ends with
// its last record again.
void DropNote(FileSystem& fs, FileHandle h, int32_t written);

bool KeyRecordIs(EngineContext& ctx, FileHandle keys, int64_t position, int32_t node);

// The settle (log_settle.cpp): brings the log in line with the slot files
// at every opening. False when the log or a slot file cannot be read or written.
// An Undo or a Redo found stopped inside its group is finished: `finished`
// tells which (kNoteOfUndo, kNoteOfRedo), else 0.
bool SettleLog(EngineContext& ctx, FileHandle h, LogCounts& c, uint8_t* finished = nullptr);

// Steps the records of `group` next to the position (backwards for an
// Undo), each noted first, moving the position over each: 1, -1 on a read
// or write failure or a damaged record.
int StepRecords(EngineContext& ctx, FileHandle h, LogCounts& c, bool undo, int32_t group);

}  // namespace detail
}  // namespace lex
