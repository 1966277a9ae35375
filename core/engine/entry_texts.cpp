// An entry's translations: the chain read from the translations file its
// node names, as the translation field shows it, as the translator writes
// it, and as the list of its live texts.
#include <utility>

#include "engine_internal.h"
#include "lookup_reads.h"
#include "read_beside_writer.h"

namespace lex {

using namespace detail;

namespace detail {

// Fills `out` with the node's live translations in chain order, each with its offset and head.
// Returns 1, also for a node without translations, which leaves `out` empty. Returns -1 when the
// flags name neither file or the chain cannot be read. It reads through the handle that SlotFile
// gives, opening nothing itself.
int ReadEntryTranslations(EngineContext& ctx, const WordNode& node, std::vector<EntryTranslation>& out) {
    out.clear();
    // A zero first offset means the node has no chain.
    if (node.FirstTranslation == 0) return 1;
    const bool user = (node.Flags & kFlagDisk) != 0;
    if (!user && !(node.Flags & kFlagCd)) return -1;
    FileHandle h = SlotFile(ctx, user ? kUserTranslationsHandle : kCdTranslationsHandle);
    // The lowest offset ReadChain accepts: user translations begin at kFirstUserTranslation, the
    // other file's right after its header.
    const int32_t minOffset = user ? kFirstUserTranslation : static_cast<int32_t>(kFileHeaderSize);
    std::vector<ChainRecord> chain;
    if (ReadChain(ctx, h, node.FirstTranslation, minOffset, true, chain) != 1) return -1;
    for (ChainRecord& rec : chain)
        if (!rec.Head.Deleted()) out.push_back({rec.Offset, rec.Head, std::move(rec.Text)});
    return 1;
}

// A slot that a lookup holds open wins over the current slot of the settings.
int TranslationSlot(const EngineContext& ctx) {
    return IsValidSlot(ctx.OpenSlot) ? ctx.OpenSlot : ctx.Settings.CurrentSlot;
}

}  // namespace detail

namespace {

// The translations file that the node flags name, opened read-only: while a
// lookup holds a slot open its handle serves (`owned` false), else the file of
// the current slot is opened for the call.
FileHandle OpenTranslations(EngineContext& ctx, uint8_t nodeFlags, int32_t& minOffset, bool& owned) {
    const int slot = TranslationSlot(ctx);
    owned = false;
    if (!IsValidSlot(slot)) return kNoFile;
    const bool user = (nodeFlags & kFlagDisk) != 0;
    minOffset = user ? kFirstUserTranslation : static_cast<int32_t>(kFileHeaderSize);
    const int handle = user ? kUserTranslationsHandle : kCdTranslationsHandle;
    // The lookup's handle is reused only when it belongs to this slot and that file is open.
    // Otherwise the slot's path is opened and `owned` tells the caller to close it.
    if (ctx.OpenSlot == slot && SlotFile(ctx, handle) != kNoFile) return ctx.Handles[handle];
    owned = true;
    return ctx.Files.Open(user ? ctx.Settings.UserTranslationsPaths[slot]
                               : ctx.Settings.CdTranslationsPaths[slot],
                          kOpenReadShared);
}

bool NamesAFile(uint8_t flags) { return (flags & kFlagDisk) || (flags & kFlagCd); }

bool IsGrammarNote(const std::string& text) {
    return !text.empty() && static_cast<uint8_t>(text[0]) == kGrammarNoteByte;
}

}  // namespace

namespace detail {

// Works without an open slot, unlike ReadEntryTranslations, and closes a file it opened whatever
// ReadChain returned. Deleted records stay in `chain` for the caller to skip.
int ReadTranslations(EngineContext& ctx, int32_t firstTranslation, uint8_t nodeFlags,
                     std::vector<ChainRecord>& chain) {
    // Flags naming neither file are reported and give -1.
    if (!NamesAFile(nodeFlags)) {
        ReportImpossible(ctx, "E", "E");
        return -1;
    }
    int32_t minOffset = 0;
    bool owned = false;
    FileHandle h = OpenTranslations(ctx, nodeFlags, minOffset, owned);
    if (h == kNoFile) return -1;
    int r = ReadChain(ctx, h, firstTranslation, minOffset, true, chain);
    if (owned) CloseOwnFile(ctx, h);
    return r;
}

// Writes the live texts, grammar notes left out, with ", " between them. The first failed write
// ends it with false. For example, live "cat" and "tom" give "cat, tom".
bool WriteChainTexts(const std::vector<ChainRecord>& chain, int language, TranslationOutput& out) {
    bool first = true;
    for (const ChainRecord& rec : chain) {
        if (rec.Head.Deleted()) continue;
        if (IsGrammarNote(rec.Text)) continue;
        if (!first && !out.Write(", ", 0)) return false;
        if (!out.Write(rec.Text, language)) return false;
        first = false;
    }
    return true;
}

}  // namespace detail

// Builds the entry's lines in two passes over one chain. The first pass takes the plain live
// texts, then kSeparatorLine is added, then the second pass takes the live grammar notes with
// their marker byte replaced by the settings' GrammarSeparator. When keyWaiting reports a key, it
// returns 1 at once with the lines gathered so far and ScrollToTop left unset.
int ReadEntryText(EngineContext& ctx, int32_t firstTranslation, uint8_t nodeFlags, const KeyWaiting& keyWaiting,
                  EntryText& out) {
    // The reset keeps an earlier entry's lines out of an empty chain or an early return.
    out = EntryText();
    if (firstTranslation == 0) return 1;
    std::vector<ChainRecord> chain;
    if (ReadTranslations(ctx, firstTranslation, nodeFlags, chain) != 1) return -1;
    auto given = [&keyWaiting] { return keyWaiting && keyWaiting(); };
    for (ChainRecord& rec : chain) {
        if (given()) return 1;
        if (rec.Head.Deleted()) continue;
        if (IsGrammarNote(rec.Text)) continue;
        out.Lines.push_back(std::move(rec.Text));
    }
    out.Lines.push_back(kSeparatorLine);
    for (ChainRecord& rec : chain) {
        if (given()) return 1;
        if (rec.Head.Deleted()) continue;
        if (!IsGrammarNote(rec.Text)) continue;
        // Index 0 exists here, because IsGrammarNote has just checked that the text is not empty.
        rec.Text[0] = ctx.Settings.GrammarSeparator;
        out.Lines.push_back(std::move(rec.Text));
    }
    out.ScrollToTop = true;
    return 1;
}

// Gives the same texts as ReadEntryTranslations, with grammar notes kept in chain order but their
// marker swapped. A throwaway node carries the offset and flags, so the slot's open handle is
// needed.
int ReadLiveTranslations(EngineContext& ctx, int32_t firstTranslation, uint8_t nodeFlags,
                         std::vector<std::string>& out) {
    out.clear();
    WordNode node;
    node.FirstTranslation = firstTranslation;
    node.Flags = nodeFlags;
    std::vector<EntryTranslation> live;
    if (ReadEntryTranslations(ctx, node, live) != 1) return -1;
    for (EntryTranslation& rec : live) {
        if (IsGrammarNote(rec.Text)) rec.Text[0] = ctx.Settings.GrammarSeparator;
        out.push_back(std::move(rec.Text));
    }
    return 1;
}

int WriteTranslationChain(EngineContext& ctx, int32_t firstTranslation, uint8_t nodeFlags,
                          TranslationOutput& out) {
    if (firstTranslation == 0) return 1;
    std::vector<ChainRecord> chain;
    if (ReadTranslations(ctx, firstTranslation, nodeFlags, chain) != 1) return -1;
    // The texts go out in the language of the counterpart of the translation slot.
    return WriteChainTexts(chain, CounterpartSlot(TranslationSlot(ctx)), out) ? 1 : -1;
}

}  // namespace lex
