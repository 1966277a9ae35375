// The lookups: a word located in a slot opened for the call, the text of its
// entry and the rows of the list from its place on, drawn into the lookup
// window or given back.
#include <utility>

#include "engine_internal.h"
#include "lookup_reads.h"
#include "read_beside_writer.h"

namespace lex {

using namespace detail;

namespace {

std::string PreparedWord(const std::string& word) {
    std::string w = word;
    if (TrimWord(w) == 0) w = " ";
    return w;
}

void Draw(EngineDisplay& d, const EntryText& text) {
    for (const std::string& line : text.Lines) {
        d.AppendTranslation(line);
        d.AppendTranslation("\r\n");
    }
    if (text.ScrollToTop) d.ScrollTranslationToTop();
}

KeyWaiting DisplayKeyCheck(EngineContext& ctx) {
    return [&ctx] { return ctx.Display.QualifyingKeyWaiting(); };
}

// Opens `slot` for reading, runs `read` on its files (again while another
// program writes them, see ReadAgainWhileWritten) and closes them: the
// result of `read`, -1 when the files cannot be opened.
template <class Read>
int ReadOpenedSlot(EngineContext& ctx, int slot, Read read) {
    if (OpenSlotForReading(ctx, slot) != 1) return -1;
    const int r = ReadAgainWhileWritten(ctx, slot, read);
    CloseSlotFiles(ctx);
    return r;
}

}  // namespace

int ShowTranslations(EngineContext& ctx, int32_t firstTranslation, uint8_t nodeFlags) {
    EntryText text;
    if (ReadEntryText(ctx, firstTranslation, nodeFlags, DisplayKeyCheck(ctx), text) != 1) return -1;
    Draw(ctx.Display, text);
    return 1;
}

int LookupWordQuietly(EngineContext& ctx, const std::string& word, int slot, bool keyPosition,
                      const KeyWaiting& keyWaiting, WordLookup& out) {
    out = WordLookup();
    if (OpenSlotForReading(ctx, slot) != 1) return -1;
    out.Opened = true;
    if (keyPosition && WordKeyPosition(ctx, slot, word, out.Key) != 1) out.Key = KeyPosition();
    if (LocateWord(ctx, PreparedWord(word)) != 1) {
        CloseSlotFiles(ctx);
        return -1;
    }
    const int32_t found = ctx.FoundOffset;
    if (ctx.ExactMatch == 1 && !ctx.Node.Node.Deleted()) {
        const NodeBuffer entry = ctx.Node;
        out.Shown = true;
        std::string pron = entry.Pronunciation;
        TrimWord(pron);
        std::string label = "[" + pron + "]";
        if (label.size() > 2) out.Pronunciation = std::move(label);
        if (ReadEntryText(ctx, entry.Node.FirstTranslation, entry.Node.Flags, keyWaiting, out.Text) != 1) {
            CloseSlotFiles(ctx);
            return -1;
        }
        ctx.Hooks.AddToHistory(entry.Word, slot);
    }
    int n = FillRows(ctx, found, out.Rows);
    CloseSlotFiles(ctx);
    return n;
}

int LookupWord(EngineContext& ctx, const std::string& word, std::vector<ResultRow>& rows,
               int slot) {
    rows.clear();
    ctx.Display.ClearTranslation();
    ctx.Display.SetPronunciation("");
    WordLookup found;
    const int n = LookupWordQuietly(ctx, word, slot, false, DisplayKeyCheck(ctx), found);
    if (found.Shown) {
        ctx.Display.SetPronunciation(found.Pronunciation);
        Draw(ctx.Display, found.Text);
    }
    rows = std::move(found.Rows);
    return n;
}

int FindCandidates(EngineContext& ctx, const std::string& word, std::vector<ResultRow>& rows,
                   int slot) {
    rows.clear();
    return ReadOpenedSlot(ctx, slot, [&] {
        rows.clear();
        if (LocateWord(ctx, PreparedWord(word)) != 1) return -1;
        int32_t start = ctx.FoundOffset;
        if (ctx.Node.Node.Previous >= kLowSentinelNode) start = ctx.Node.Node.Previous;
        return FillRows(ctx, start, rows);
    });
}

int LookupTranslations(EngineContext& ctx, const std::string& word, TranslationOutput& out,
                       int slot) {
    // Read whole first, so that a read that runs again writes nothing twice.
    std::vector<ChainRecord> chain;
    int language = 0;
    const int r = ReadOpenedSlot(ctx, slot, [&] {
        chain.clear();
        if (LocateWord(ctx, PreparedWord(word)) != 1) return -1;
        const WordNode node = ctx.Node.Node;
        if (ctx.ExactMatch != 1 || node.Deleted() || node.FirstTranslation == 0) return 0;
        language = CounterpartSlot(TranslationSlot(ctx));
        return ReadTranslations(ctx, node.FirstTranslation, node.Flags, chain) == 1 ? 0 : -1;
    });
    if (r < 0 || !WriteChainTexts(chain, language, out)) return -1;
    return 0;
}

}  // namespace lex
