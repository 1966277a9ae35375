// The write side: adding entries and translations, deleting words and
// translations, copying shipped entries to the Disk files.
#include <climits>
#include <cstring>

#include "log_records.h"

namespace lex {

using namespace detail;

namespace {

bool LogIsOpen(const EngineContext& ctx) { return ctx.LogHandle != kNoFile; }

void MarkNote(EngineContext& ctx, std::string& translation) {
    if (!translation.empty() && translation[0] == ctx.Settings.GrammarSeparator)
        translation[0] = static_cast<char>(kGrammarNoteByte);
}

bool AppendBytes(EngineContext& ctx, FileHandle h, int64_t offset, const std::string& a,
                 const std::string& b = std::string()) {
    std::string all = a + b;
    return WriteWhole(ctx.Files, h, offset, all.data(), static_cast<uint32_t>(all.size()));
}

bool WriteTranslationRecord(EngineContext& ctx, int64_t offset, const TranslationHead& head,
                            const std::string& text) {
    uint8_t b[TranslationHead::kSize + kMaxTextLength];
    head.Encode(b);
    std::memcpy(b + TranslationHead::kSize, text.data(), text.size());
    return WriteWhole(ctx.Files, H(ctx, kUserTranslationsHandle), offset, b,
                      static_cast<uint32_t>(TranslationHead::kSize + text.size()));
}

constexpr int64_t kKeySize = static_cast<int64_t>(KeyRecord::kSize);

// Chain of the entry in ctx.Node from the user translations file.
int ReadUserChain(EngineContext& ctx, bool texts, std::vector<ChainRecord>& chain) {
    return ReadChain(ctx, H(ctx, kUserTranslationsHandle), ctx.Node.Node.FirstTranslation,
                     kFirstUserTranslation, texts, chain);
}

bool TooLong(const std::string& s) { return s.size() > kMaxTextLength; }

// Deletes one live translation of the node at `at` for a deletion: its
// record in the log, its deleted flag, the word count one down. A log that
// cannot take the record does not stop the deletion: it goes on unlogged
// (no Undo brings it back; the records for Redo stay as they were, as a log
// that took nothing of the command keeps them). 1 done; -1 when the translation could not be deleted, and then
// nothing of it stays (a logged one is taken back with its record).
int DeleteOneTranslation(EngineContext& ctx, int32_t at, ChainRecord& rec, bool wholeWord) {
    const uint8_t kind = wholeWord ? kNoteOfWordDeletion : kNoteOfAppend;
    const bool logged = AppendStep(ctx, kActionDeleted, at, rec.Offset, 0, kind) == 1;
    if (!logged) NoteUnloggedDeletion(ctx, at, rec.Offset);
    const FileHandle userTr = H(ctx, kUserTranslationsHandle);
    const TranslationHead live = rec.Head;
    rec.Head.Flags |= kFlagDeleted;
    const bool flagged = WriteHead(ctx, userTr, rec.Offset, rec.Head);
    if (flagged && AdjustWordCount(ctx, -1) == 1) return 1;
    if (logged)
        AbandonLastRecord(ctx, 0);
    else if (flagged)
        WriteHead(ctx, userTr, rec.Offset, live);
    rec.Head = live;
    return -1;
}

// Cuts off what a failed change appended to a file (nothing refers to it).
bool CutTo(FileSystem& fs, FileHandle h, int64_t size) {
    const int64_t now = fs.Size(h);
    return now >= 0 && size >= 0 && (now <= size || fs.Truncate(h, size));
}

}  // namespace

namespace detail {

// The key index ends with room for one more record: a copy of its last record
// after it (row AddWordNewKey.3 of the log's protocol, log_settle.cpp); room
// left by an add that did not finish is used again. Bytes past the last
// whole record (a part of a record a full disk cut short) are written over;
// every reader counts whole records only.
bool MakeKeyRoom(EngineContext& ctx, FileHandle h) {
    FileSystem& fs = ctx.Files;
    const int64_t size = fs.Size(h);
    if (size < 2 * kKeySize) return false;
    const int64_t whole = size - size % kKeySize;
    uint8_t last[2 * KeyRecord::kSize];
    if (!ReadAt(fs, h, whole - 2 * kKeySize, last, sizeof last)) return false;
    if (size == whole && std::memcmp(last, last + KeyRecord::kSize, KeyRecord::kSize) == 0) return true;
    return WriteWhole(fs, h, whole, last + KeyRecord::kSize, KeyRecord::kSize);
}

// Puts a key record at `position` (a multiple of 9 inside the index) into the
// room MakeKeyRoom made: the records from there on move up 9 bytes, from the
// end backwards in 4500-byte blocks. Nothing here makes the file longer.
bool InsertKeyRecord(EngineContext& ctx, FileHandle h, int64_t position, const KeyRecord& rec) {
    FileSystem& fs = ctx.Files;
    const int64_t size = fs.Size(h);
    // The records end where the room begins.
    const int64_t end = size - size % kKeySize - kKeySize;
    if (size < 0 || position < kKeySize || position > end) return false;
    constexpr int64_t kBlock = 4500;
    uint8_t buffer[kBlock];
    int64_t pos = end - kBlock, block = kBlock;
    do {
        if (pos < position) {
            block -= position - pos;
            pos = position;
            if (block <= 0) break;
        }
        if (!ReadAt(fs, h, pos, buffer, static_cast<uint32_t>(block))) return false;
        if (!WriteWhole(fs, h, pos + kKeySize, buffer, static_cast<uint32_t>(block))) return false;
        pos -= block;
    } while (block == kBlock);
    uint8_t b[KeyRecord::kSize];
    rec.Encode(b);
    return WriteWhole(fs, h, position, b, sizeof b);
}

}  // namespace detail

void SetArchiveMode(EngineContext& ctx) { ctx.ArchiveMode = 1; }

int MoveNodeToDisk(EngineContext& ctx) {
    FileSystem& fs = ctx.Files;
    WordNode node = ctx.Node.Node;
    // Read everything first: a corrupt entry is refused before anything is written.
    std::vector<ChainRecord> chain;
    if (ReadChain(ctx, H(ctx, kCdTranslationsHandle), node.FirstTranslation,
                  static_cast<int32_t>(kFileHeaderSize), true, chain) != 1)
        return -1;
    if (node.TextOffset < static_cast<int32_t>(kFileHeaderSize) ||
        node.WordLength > kMaxTextLength || node.PronunciationLength > kMaxTextLength)
        return -1;
    std::string texts(node.WordLength + node.PronunciationLength, '\0');
    if (!ReadAt(fs, H(ctx, kCdWordsHandle), node.TextOffset, &texts[0],
                static_cast<uint32_t>(texts.size())))
        return -1;

    const int64_t trEnd = fs.Size(H(ctx, kUserTranslationsHandle));
    const int64_t wordsEnd = fs.Size(H(ctx, kUserWordsHandle));
    if (trEnd < kFirstUserTranslation || wordsEnd < static_cast<int64_t>(kFileHeaderSize))
        return -1;
    std::string copy;
    for (size_t i = 0; i < chain.size(); ++i) {
        TranslationHead head = chain[i].Head;
        const int64_t own = trEnd + static_cast<int64_t>(copy.size());
        head.Next = (i + 1 < chain.size())
                        ? static_cast<int32_t>(own + TranslationHead::kSize + head.Length)
                        : 0;
        uint8_t b[TranslationHead::kSize];
        head.Encode(b);
        copy.append(reinterpret_cast<const char*>(b), sizeof b);
        copy += chain[i].Text;
    }
    node.Flags = static_cast<uint8_t>((node.Flags | kFlagDisk) & ~kFlagCd);
    // An entry without translations keeps an empty chain.
    node.FirstTranslation = chain.empty() ? 0 : static_cast<int32_t>(trEnd);
    node.TextOffset = static_cast<int32_t>(wordsEnd);
    if (!WriteWhole(fs, H(ctx, kUserTranslationsHandle), trEnd, copy.data(),
                    static_cast<uint32_t>(copy.size())) ||
        !WriteWhole(fs, H(ctx, kUserWordsHandle), wordsEnd, texts.data(),
                    static_cast<uint32_t>(texts.size())) ||
        !WriteNodeRecord(ctx, H(ctx, kNodeHandle), ctx.FoundOffset, node)) {
        // Nothing refers to the copies yet: the files keep their old sizes.
        CutTo(fs, H(ctx, kUserTranslationsHandle), trEnd);
        CutTo(fs, H(ctx, kUserWordsHandle), wordsEnd);
        return -1;
    }
    ctx.Node.Node = node;
    return 1;
}

namespace {

// Files an add writes, and the log's size before it (a failed add cuts the
// log back to it).
struct AddFiles {
    explicit AddFiles(EngineContext& ctx)
        : fs(ctx.Files),
          nodes(H(ctx, kNodeHandle)),
          userWords(H(ctx, kUserWordsHandle)),
          userTr(H(ctx, kUserTranslationsHandle)),
          logFile(ctx.LogHandle),
          logSize(ctx.Files.Size(ctx.LogHandle)) {}
    FileSystem& fs;
    const FileHandle nodes, userWords, userTr, logFile;
    const int64_t logSize;
};

// A translation for the word LocateWord found (in ctx.Node).
int AddToWord(EngineContext& ctx, const AddFiles& f, const std::string& pronunciation,
              const std::string& translation, const TranslationHead& newHead) {
    FileSystem& fs = f.fs;
    const int32_t at = ctx.FoundOffset;
    // A failed add leaves every file as it was: the sizes before it, and
    // a node copied to the Disk files for it pointing at the shipped ones again.
    const WordNode shipped = ctx.Node.Node;
    const int64_t trBefore = fs.Size(f.userTr), wordsBefore = fs.Size(f.userWords);
    const bool moved = (ctx.Node.Node.Flags & kFlagCd) != 0;
    if (trBefore < 0 || wordsBefore < 0 || (moved && MoveNodeToDisk(ctx) != 1)) return -1;
    auto unmove = [&] {
        return !moved || (WriteNodeRecord(ctx, f.nodes, at, shipped) && CutTo(fs, f.userTr, trBefore) &&
                          CutTo(fs, f.userWords, wordsBefore));
    };
    std::vector<ChainRecord> chain;
    if (ReadUserChain(ctx, true, chain) != 1) {
        unmove();
        return -1;
    }
    bool exists = false;
    for (const ChainRecord& rec : chain)
        if (!rec.Head.Deleted() && CompareText(rec.Text, translation) == 0) exists = true;
    WordNode node = ctx.Node.Node;
    node.Flags |= kFlagDisk;
    const bool newPronunciation = pronunciation != ctx.Node.Pronunciation;
    // A deleted word comes back with its new translation.
    node.Flags &= static_cast<uint8_t>(~kFlagDeleted);
    const int64_t wordsEnd = fs.Size(f.userWords);
    auto writeNewPronunciation = [&] {
        if (wordsEnd < static_cast<int64_t>(kFileHeaderSize) ||
            !AppendBytes(ctx, f.userWords, wordsEnd, ctx.Node.Word, pronunciation))
            return false;
        node.TextOffset = static_cast<int32_t>(wordsEnd);
        node.PronunciationLength = static_cast<uint8_t>(pronunciation.size());
        return true;
    };
    if (exists) {
        // The translation is there: only the node changes.
        if ((newPronunciation && !writeNewPronunciation()) || !WriteNodeRecord(ctx, f.nodes, at, node)) {
            if (CutTo(fs, f.userWords, wordsEnd)) unmove();
            return -1;
        }
        ctx.Node.Node = node;
        ctx.Node.Pronunciation = pronunciation;
        return 2;
    }

    const int64_t t = fs.Size(f.userTr);
    // The settle of a stop after the link gives the node its new texts from the note.
    const bool noteTexts = newPronunciation && wordsEnd >= static_cast<int64_t>(kFileHeaderSize);
    if (t < kFirstUserTranslation ||
        AppendStep(ctx, kActionAdded, at, static_cast<int32_t>(t), noteTexts ? static_cast<int32_t>(wordsEnd) : 0,
                   noteTexts ? kNoteOfPronunciation : kNoteOfAppend) != 1) {
        unmove();
        return -1;
    }
    // The writes of the protocol's rows AddToWord and NewPronunciation.
    bool ok = WriteTranslationRecord(ctx, t, newHead, translation) &&
              (!newPronunciation || writeNewPronunciation());
    if (ok && chain.empty()) node.FirstTranslation = static_cast<int32_t>(t);
    const bool linked = ok && !chain.empty();  // the link is tried
    if (linked) {
        TranslationHead last = chain.back().Head;
        last.Next = static_cast<int32_t>(t);
        ok = WriteHead(ctx, f.userTr, chain.back().Offset, last);
    }
    const bool counted = ok && AdjustWordCount(ctx, 1) == 1;
    if (!counted || !WriteNodeRecord(ctx, f.nodes, at, node)) {
        ctx.KeepLogNote = true;
        if ((!linked || WriteHead(ctx, f.userTr, chain.back().Offset, chain.back().Head)) &&
            AbandonLastRecord(ctx, counted ? 1 : 0) && unmove() && CutTo(fs, f.userTr, t) &&
            CutTo(fs, f.userWords, wordsEnd))
            CutTo(fs, f.logFile, f.logSize);
        return -1;
    }
    ctx.Node.Node = node;
    ctx.Node.Pronunciation = pronunciation;
    return 1;
}

// A new word after the node LocateWord stopped at (in ctx.Node).
int AddNewWord(EngineContext& ctx, const AddFiles& f, const std::string& word, const std::string& pronunciation,
               const std::string& translation, const TranslationHead& newHead) {
    FileSystem& fs = f.fs;
    // A new entry N after P, the node the search stopped at, and before Q.
    const int32_t p = ctx.FoundOffset;
    WordNode pNode = ctx.Node.Node;
    WordNode qNode;
    const int32_t q = pNode.Next;
    if (!ReadNodeRecord(ctx, f.nodes, q, qNode)) return -1;
    const int64_t nodesSize = fs.Size(f.nodes), t = fs.Size(f.userTr), w = fs.Size(f.userWords);
    if (nodesSize < kHighSentinelNode + static_cast<int64_t>(WordNode::kSize) || t < kFirstUserTranslation ||
        w < static_cast<int64_t>(kFileHeaderSize))
        return -1;
    // Nodes are read in file order too (archive save, export, search): a part
    // of a node that a full disk cut short is written over.
    const int64_t n = nodesSize - (nodesSize - kLowSentinelNode) % static_cast<int64_t>(WordNode::kSize);
    if (n > INT32_MAX - static_cast<int64_t>(WordNode::kSize)) return -1;
    const bool newKey = ctx.InsertPosition != -1;
    const WordNode node{p, q, static_cast<int32_t>(t), static_cast<int32_t>(w), newHead.Flags,
                        static_cast<uint8_t>(word.size()), static_cast<uint8_t>(pronunciation.size())};
    if (AppendStep(ctx, kActionAdded, static_cast<int32_t>(n), static_cast<int32_t>(t),
                   newKey ? ctx.InsertPosition : kNewNodeKnownKey, kNoteOfAppend) != 1)
        return -1;
    // The writes of the protocol's rows AddWordExistingKey and AddWordNewKey
    // (log_settle.cpp): a reader of the list, or of the nodes in file order,
    // never sees the node before it is live.
    WordNode hidden = node;
    hidden.Flags |= kFlagDeleted;
    const WordNode pBefore = pNode, qBefore = qNode;
    pNode.Next = static_cast<int32_t>(n);
    qNode.Previous = static_cast<int32_t>(n);
    bool roomTried = false, pLinked = false, qLinked = false, counted = false;  // writes tried
    // A failed add takes back what it wrote, as the settle would, and cuts
    // the files to their old sizes; what cannot be written now waits for the
    // next opening of the log.
    auto fail = [&] {
        ctx.KeepLogNote = true;
        if ((!qLinked || WriteNodeRecord(ctx, f.nodes, q, qBefore)) &&
            (!pLinked || WriteNodeRecord(ctx, f.nodes, p, pBefore)) &&
            (!roomTried || TakeBackKeyShift(ctx, H(ctx, kKeyIndexHandle), ctx.InsertPosition) == 1) &&
            AbandonLastRecord(ctx, counted ? 1 : 0) && CutTo(fs, f.nodes, n) && CutTo(fs, f.userWords, w) &&
            CutTo(fs, f.userTr, t))
            CutTo(fs, f.logFile, f.logSize);
        return -1;
    };
    if (newKey && !(roomTried = true, MakeKeyRoom(ctx, H(ctx, kKeyIndexHandle)))) return fail();
    bool ok = WriteTranslationRecord(ctx, t, newHead, translation) &&
              AppendBytes(ctx, f.userWords, w, word, pronunciation) &&
              WriteNodeRecord(ctx, f.nodes, static_cast<int32_t>(n), hidden) &&
              (pLinked = true, WriteNodeRecord(ctx, f.nodes, p, pNode)) &&
              (qLinked = true, WriteNodeRecord(ctx, f.nodes, q, qNode));
    if (!ok || !(counted = AdjustWordCount(ctx, 1) == 1)) return fail();
    if (!WriteNodeRecord(ctx, f.nodes, static_cast<int32_t>(n), node)) return fail();
    if (newKey) {
        KeyRecord rec{ctx.LastKey.Reserved, WordSortKey(word, ctx.OpenSlot, ctx.Settings),
                      static_cast<int32_t>(n)};
        if (!InsertKeyRecord(ctx, H(ctx, kKeyIndexHandle), ctx.InsertPosition, rec)) return fail();
    }
    ctx.FoundOffset = static_cast<int32_t>(n);
    ctx.Node.Node = node;
    ctx.Node.Word = word;
    ctx.Node.Pronunciation = pronunciation;
    return 1;
}

}  // namespace

int AddEntry(EngineContext& ctx, const std::string& word, const std::string& pronunciation,
             std::string& translation, int origin) {
    if (!word.empty() && word[0] == ctx.Settings.GrammarSeparator) return 1;
    if (TooLong(word) || TooLong(pronunciation) || TooLong(translation)) return -1;
    // An add never goes unlogged.
    if (!LogIsOpen(ctx)) return -1;
    if (LocateWord(ctx, word) != 1) return -1;
    MarkNote(ctx, translation);
    const uint8_t newFlags =
        static_cast<uint8_t>((origin & (kFlagDisk | kFlagCd)) | (ctx.ArchiveMode ? kFlagArchive : 0));
    const TranslationHead newHead{0, newFlags, static_cast<uint8_t>(translation.size())};
    const AddFiles files(ctx);
    if (files.logSize < 0) return -1;
    return ctx.ExactMatch == 1 ? AddToWord(ctx, files, pronunciation, translation, newHead)
                               : AddNewWord(ctx, files, word, pronunciation, translation, newHead);
}

int DeleteWord(EngineContext& ctx, const std::string& word) {
    if (!LogIsOpen(ctx)) return -1;
    if (LocateWord(ctx, word) != 1) return -1;
    if (ctx.ExactMatch != 1) return 2;
    const int32_t at = ctx.FoundOffset;
    if ((ctx.Node.Node.Flags & kFlagCd) && MoveNodeToDisk(ctx) != 1) return -1;
    std::vector<ChainRecord> chain;
    if (ReadUserChain(ctx, false, chain) != 1) return -1;
    for (ChainRecord& rec : chain)
        if (!rec.Head.Deleted() && DeleteOneTranslation(ctx, at, rec, true) != 1) return -1;
    WordNode node = ctx.Node.Node;
    node.Flags |= kFlagDeleted;
    if (!WriteNodeRecord(ctx, H(ctx, kNodeHandle), at, node)) return -1;
    ctx.Node.Node = node;
    return 1;
}

int DeleteTranslation(EngineContext& ctx, const std::string& word, std::string& translation) {
    if (!LogIsOpen(ctx)) return -1;
    if (LocateWord(ctx, word) != 1) return -1;
    MarkNote(ctx, translation);
    if (ctx.ExactMatch != 1) return 2;
    const int32_t at = ctx.FoundOffset;
    if ((ctx.Node.Node.Flags & kFlagCd) && MoveNodeToDisk(ctx) != 1) return -1;
    std::vector<ChainRecord> chain;
    if (ReadUserChain(ctx, true, chain) != 1) return -1;
    ChainRecord* target = nullptr;
    for (ChainRecord& rec : chain)
        if (!rec.Head.Deleted() && CompareText(rec.Text, translation) == 0) {
            target = &rec;
            break;
        }
    if (!target) return 2;
    if (DeleteOneTranslation(ctx, at, *target, false) != 1) return -1;
    for (const ChainRecord& rec : chain)
        if (!rec.Head.Deleted()) return 1;
    WordNode node = ctx.Node.Node;
    node.Flags |= kFlagDeleted;
    if (!WriteNodeRecord(ctx, H(ctx, kNodeHandle), at, node)) return -1;
    ctx.Node.Node = node;
    return 1;
}

}  // namespace lex
