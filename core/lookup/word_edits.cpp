// The word rules of the add, change and delete commands.
#include "core/lookup/word_edits.h"

#include <algorithm>
#include <utility>

#include "core/engine/slots.h"
#include "core/engine/trim_word.h"
#include "core/texts/text_ids.h"

namespace lex {

namespace {

std::string Cut(std::string text) {
    if (text.size() > kMaxTextLength) text.resize(kMaxTextLength);
    return text;
}

bool BeginsWith(const std::string& trimmed, char separator) {
    return !trimmed.empty() && trimmed[0] == separator;
}

// The words one side of an add writes, each with its pronunciation.
using SideWords = std::vector<std::pair<std::string, std::string>>;

// The slot's side of an entry: its word, or nothing when the word is empty.
SideWords ForwardWords(const WordEntry& e) {
    // The word is cut and trimmed; when nothing is left, the empty vector tells the callers to
    // leave the slot's side without an edit.
    const std::string word = TrimmedField(e.Word);
    if (word.empty()) return {};
    return {{word, Cut(e.Pronunciation)}};
}

// The counterpart's side: every reverse word with the pronunciation of its
// line (empty where the pronunciations have fewer lines).
SideWords ReverseWords(const WordEntry& e) {
    SideWords words;
    for (size_t i = 0; i < e.ReverseWords.size(); ++i) {
        // Words and pronunciations are paired by index. With three reverse words and one
        // pronunciation line, the second and third words get empty pronunciations, and extra
        // pronunciation lines are ignored.
        const std::string pron = i < e.ReversePronunciations.size() ? e.ReversePronunciations[i] : std::string();
        // Empty words are kept here so the index pairing holds; AddSideEntries skips them later.
        words.emplace_back(TrimmedField(e.ReverseWords[i]), Cut(pron));
    }
    return words;
}

// Adds every translation to every word of one side (the slot's files are
// open); empty words and translations are passed over. 1, or -1 at the first
// failure; an entry already there is no failure.
int AddSideEntries(EngineContext& ctx, const SideWords& words, const std::vector<std::string>& translations) {
    for (const auto& w : words) {
        if (w.first.empty()) continue;
        for (const std::string& line : translations) {
            std::string translation = TrimmedField(line);
            if (translation.empty()) continue;
            // The first -1 stops both loops. Entries added earlier in this call stay, and later
            // words and translations are not tried.
            if (AddEntry(ctx, w.first, w.second, translation, 1) == -1) return -1;
        }
    }
    return 1;
}

}  // namespace

std::string TrimmedField(std::string text) {
    // Cutting comes first, so the length limit applies to the raw text and trimming works on the
    // cut text.
    text = Cut(std::move(text));
    TrimWord(text);
    return text;
}

bool IsGrammarNoteWord(const std::string& word, char separator) {
    // The word is trimmed on a copy and not cut, unlike TrimmedField; an empty word never counts
    // as a note.
    std::string trimmed = word;
    TrimWord(trimmed);
    return BeginsWith(trimmed, separator);
}

bool ReverseWordsAccepted(const std::vector<std::string>& translations,
                          const std::vector<std::string>& reverseWords, char separator) {
    // notes holds the trimmed translation lines that begin with the separator; a reverse note must
    // equal one of them exactly.
    std::vector<std::string> notes;
    for (std::string line : translations) {
        TrimWord(line);
        if (BeginsWith(line, separator)) notes.push_back(line);
    }
    for (std::string line : reverseWords) {
        TrimWord(line);
        // With separator '#', translations {"#n", "house"} and reverse words {"#n", "Haus"} are
        // accepted; the reverse word "#v" would return false.
        if (BeginsWith(line, separator) && std::find(notes.begin(), notes.end(), line) == notes.end())
            return false;
    }
    return true;
}

int AddRefusal(const WordEntry& entry, char separator, const FieldFits& fits) {
    const std::string word = TrimmedField(entry.Word);
    // The grammar-note check comes before the fits check, so such a word reports
    // kTextWordIsGrammarNote even when its fields do not fit either.
    if (IsGrammarNoteWord(word, separator)) return kTextWordIsGrammarNote;
    const bool reverse = !TrimmedField(entry.ReverseTranslation).empty();
    std::vector<EntryField> written;
    // Only the fields of sides that will be written are asked of fits; an empty word leaves Word,
    // Pronunciation and Translations unchecked.
    if (!word.empty()) written.insert(written.end(), {EntryField::Word, EntryField::Pronunciation, EntryField::Translations});
    if (reverse)
        written.insert(written.end(),
                       {EntryField::ReverseTranslation, EntryField::ReverseWords, EntryField::ReversePronunciations});
    if (fits)
        for (EntryField field : written)
            if (!fits(field)) return kTextCannotStoreText;
    // This runs after the fits check, so kTextCannotStoreText wins when both would refuse, and
    // only when the counterpart side is written.
    if (reverse && !ReverseWordsAccepted(entry.Translations, entry.ReverseWords, separator))
        return kTextWordIsGrammarNote;
    return 0;
}

// --- The dictionary's commands ------------------------------------------------

int AddWordCommand(EngineContext& ctx, int slot, const WordEntry& entry) {
    const SideWords forward = ForwardWords(entry);
    const std::string reverse = TrimmedField(entry.ReverseTranslation);
    SlotEdit left{slot, {}}, right{CounterpartSlot(slot), {}};
    // The lambdas capture locals by reference, which holds because RunSlotCommand runs them before
    // this function returns; an unset Edit leaves that side alone.
    if (!forward.empty()) left.Edit = [&] { return AddSideEntries(ctx, forward, entry.Translations); };
    // The reverse side gets one translation, the reverse translation, and its words are built only
    // when the edit runs.
    if (!reverse.empty()) right.Edit = [&] { return AddSideEntries(ctx, ReverseWords(entry), {reverse}); };
    return RunSlotCommand(ctx, left, right);
}

int ChangeWordCommand(EngineContext& ctx, int slot, const WordEntry& entry, const std::string& oldWord,
                      const std::vector<std::string>& oldTranslations) {
    const SideWords forward = ForwardWords(entry);
    const std::string reverse = TrimmedField(entry.ReverseTranslation);
    // The old word is cut but not trimmed, unlike the new word.
    const std::string old = Cut(oldWord);
    SlotEdit left{slot, {}}, right{CounterpartSlot(slot), {}};
    if (!forward.empty()) {
        left.Edit = [&] {
            // The old word goes before the new entries are added; a failed delete returns -1 with
            // nothing added.
            if (DeleteWord(ctx, old) == -1) return -1;
            return AddSideEntries(ctx, forward, entry.Translations);
        };
    }
    if (!reverse.empty()) {
        right.Edit = [&] {
            // The old word goes from the reverse entry of each old translation.
            for (std::string line : oldTranslations) {
                TrimWord(line);
                if (line.empty()) continue;
                // Each call gets a fresh copy of old, so old stays the same for later lines
                // whatever DeleteTranslation does with its argument.
                std::string translation = old;
                // The reverse entry is keyed by the old translation line, trimmed but not cut, and
                // loses the old word as its translation.
                if (DeleteTranslation(ctx, line, translation) == -1) return -1;
            }
            return AddSideEntries(ctx, ReverseWords(entry), {reverse});
        };
    }
    return RunSlotCommand(ctx, left, right);
}

int DeleteWordCommand(EngineContext& ctx, int slot, const std::string& word,
                      const std::vector<std::string>& reverseWords, const std::string& reverseTranslation) {
    // These texts are trimmed only, not cut as on the add path.
    std::string w = word, reverse = reverseTranslation;
    TrimWord(w);
    TrimWord(reverse);
    SlotEdit left{slot, {}}, right{CounterpartSlot(slot), {}};
    // Any DeleteWord result other than -1 counts as done.
    if (!w.empty()) left.Edit = [&] { return DeleteWord(ctx, w) == -1 ? -1 : 1; };
    if (!reverse.empty()) {
        right.Edit = [&] {
            // Each trimmed, non-empty reverse word loses the reverse translation; the first
            // failure stops the loop.
            for (std::string other : reverseWords) {
                TrimWord(other);
                if (other.empty()) continue;
                std::string translation = reverse;
                if (DeleteTranslation(ctx, other, translation) == -1) return -1;
            }
            return 1;
        };
    }
    return RunSlotCommand(ctx, left, right);
}

int DeleteTranslationCommand(EngineContext& ctx, int slot, const std::string& word, const std::string& translation,
                             const std::string& reverseWord, const std::string& reverseTranslation) {
    // w and t are captured by value into the returned edit, so it outlives this helper; a side
    // with an empty word or translation gets no edit.
    auto side = [&ctx](std::string w, std::string t, int sideSlot) {
        TrimWord(w);
        TrimWord(t);
        SlotEdit edit{sideSlot, {}};
        if (!w.empty() && !t.empty())
            edit.Edit = [&ctx, w, t]() mutable { return DeleteTranslation(ctx, w, t) == -1 ? -1 : 1; };
        return edit;
    };
    const SlotEdit left = side(word, translation, slot);
    const SlotEdit right = side(reverseWord, reverseTranslation, CounterpartSlot(slot));
    return RunSlotCommand(ctx, left, right);
}

// --- lexbulk's add -----------------------------------------------------------

namespace {

// One side of lexbulk's add (the log is open): opens the slot's files, names
// the slot to the log, adds, closes.
int AddSideInTurn(EngineContext& ctx, int slot, const SideWords& words, const std::vector<std::string>& translations,
                  EngineFailure& failure) {
    // Each side opens its own files; when they cannot be opened, kCommandNoAccess is returned and
    // failure is left untouched.
    if (OpenSlotFiles(ctx, slot, kOpenWriteDenyWrite) != 1) return kCommandNoAccess;
    // The slot is named to the log before any entry is added.
    SetActionSlot(ctx, slot);
    const int result = AddSideEntries(ctx, words, translations);
    if (result == -1) failure = FailureOf(ctx);
    CloseSlotFiles(ctx);
    return result;
}

}  // namespace

int AddBothSidesInTurn(EngineContext& ctx, int slot, const WordEntry& entry, EngineFailure& failure) {
    // failure is reset so that a result of 1 or kCommandNoAccess always comes with None.
    failure = EngineFailure::None;
    if (OpenActionLog(ctx) != 1) return kCommandNoAccess;
    int result = 1;
    const SideWords forward = ForwardWords(entry);
    // With no forward word, result stays 1, so the reverse side still runs.
    if (!forward.empty()) result = AddSideInTurn(ctx, slot, forward, entry.Translations, failure);
    const std::string reverse = TrimmedField(entry.ReverseTranslation);
    // The reverse side runs only after the forward side succeeded, while CloseActionLog runs
    // whatever the result.
    if (result == 1 && !reverse.empty())
        result = AddSideInTurn(ctx, CounterpartSlot(slot), ReverseWords(entry), {reverse}, failure);
    CloseActionLog(ctx);
    return result;
}

}  // namespace lex
