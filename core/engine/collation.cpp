/*
 * Turns words into byte weights by the sort type of a slot's language, then orders, keys and
 * measures matches on those weights. Each word is cut at kMaxTextLength bytes and run through the
 * table chosen by its sort type, with some language-specific letter pairs and expansions; bytes
 * whose weight is 0 are dropped. Persian words are reversed before they are mapped. In the
 * slot-level comparisons, a word of at least 100 bytes of 0x9E sorts above everything. After that,
 * empty words come first, then words that start with the grammar-note byte. SlotWordCollation maps
 * one word once so it can be compared with many.
 */
#include "collation.h"

#include <algorithm>
#include <cstring>

#include "collation_tables.h"

namespace lex {
namespace {

// Table A' (match lengths of type 0): table A plus the apostrophe.
struct TableAApostrophe {
    uint8_t w[256];
    // Built at compile time: a copy of table A in which byte 0x27 gets weight 33 instead of its
    // table A value.
    constexpr TableAApostrophe() : w{} {
        for (int i = 0; i < 256; ++i) w[i] = tables::kTableA[i];
        w[0x27] = 33;
    }
};
constexpr TableAApostrophe kTableAApostrophe;

bool IsH(uint8_t c) { return c == 'h' || c == 'H'; }
bool IsI(uint8_t c) { return c == 'i' || c == 'I'; }

// English, Czech and German: table A (A' for English with `apostrophe`);
// Czech c before h weighs as one letter, German sharp s as two.
size_t MapWithTableA(const uint8_t* s, size_t n, uint8_t* out, int sortType, bool apostrophe) {
    // A' applies only to English with `apostrophe` set; Czech and German always use plain table A.
    const uint8_t* t = (sortType == kSortEnglish && apostrophe) ? kTableAApostrophe.w
                                                                : tables::kTableA;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = s[i];
        uint8_t w = t[c];
        // A byte of weight 0 adds nothing, so it takes no part in ordering or in match lengths.
        if (!w) continue;
        // A weight-4 byte followed by h or H gives the single weight 11 and uses up both bytes: a
        // three-byte word with such a pair yields two weights.
        if (sortType == kSortCzech && w == 4 && i + 1 < n && IsH(s[i + 1])) {
            out[count++] = 11;
            ++i;
        } else if (sortType == kSortGerman && c == 0xDF) {
            out[count++] = w;
            out[count++] = w;
        } else {
            out[count++] = w;
        }
    }
    return count;
}

// French, Spanish, Italian and Danish: table C; in Spanish c before h and
// l before i weigh as one letter each.
size_t MapWithTableC(const uint8_t* s, size_t n, uint8_t* out, int sortType) {
    // The oe ligature is spelt out as o, e first.
    uint8_t expanded[2 * kMaxTextLength];
    size_t m = 0;
    for (size_t i = 0; i < n; ++i) {
        if (s[i] == 0x9C || s[i] == 0x8C) {
            expanded[m++] = 'o';
            expanded[m++] = 'e';
        } else {
            expanded[m++] = s[i];
        }
    }
    size_t count = 0;
    for (size_t i = 0; i < m; ++i) {
        uint8_t w = tables::kTableC[expanded[i]];
        if (!w) continue;
        if (sortType == kSortSpanish && w == 4 && i + 1 < m && IsH(expanded[i + 1])) {
            out[count++] = 5;
            ++i;
        } else if (sortType == kSortSpanish && w == 14 && i + 1 < m && IsI(expanded[i + 1])) {
            out[count++] = 15;
            ++i;
        } else {
            out[count++] = w;
        }
    }
    return count;
}

// Persian: table F, with two weights for 0xF2.
size_t MapWithTableF(const uint8_t* s, size_t n, uint8_t* out) {
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
        // 0xF2 is handled before the table, so its entry in table F is never used; it yields the
        // weights 28 then 2.
        if (s[i] == 0xF2) {
            out[count++] = 28;
            out[count++] = 2;
        } else if (uint8_t w = tables::kTableF[s[i]]) {
            out[count++] = w;
        }
    }
    return count;
}

// The weights of `table` for the bytes that have one.
size_t MapWithTable(const uint8_t* s, size_t n, uint8_t* out, const uint8_t* table) {
    size_t count = 0;
    for (size_t i = 0; i < n; ++i)
        if (uint8_t w = table[s[i]]) out[count++] = w;
    return count;
}

// The mapping of one word; `apostrophe` selects table A' for type 0.
size_t MapWord(const std::string& word, uint8_t* out, int sortType, bool apostrophe) {
    // Bytes past kMaxTextLength are ignored, so two words that differ only there map the same.
    const size_t n = std::min(word.size(), kMaxTextLength);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(word.data());
    switch (sortType) {
    case kSortEnglish:
    case kSortCzech:
    case kSortGerman:
        return MapWithTableA(s, n, out, sortType, apostrophe);
    case kSortRussian:
        return MapWithTable(s, n, out, tables::kTableB);
    case kSortFrench:
    case kSortSpanish:
    case kSortItalian:
    case kSortDanish:
        return MapWithTableC(s, n, out, sortType);
    case kSortPersian:
        return MapWithTableF(s, n, out);
    case kSortRumanian:
        return MapWithTable(s, n, out, tables::kTableD);
    case kSortPolish:
        return MapWithTable(s, n, out, tables::kTableE);
    default:  // unknown sort types collate like English
        return MapWithTable(s, n, out, tables::kTableA);
    }
}

int SlotSortType(int slot, const DictionarySettings& settings) {
    // A slot outside 0..kSlotCount-1 gets sort type 0.
    return (slot >= 0 && slot < kSlotCount) ? settings.SortType[slot] : 0;
}

bool StartsWithNote(const std::string& s) {
    return !s.empty() && static_cast<uint8_t>(s[0]) == kGrammarNoteByte;
}

std::string Reversed(const std::string& s) { return std::string(s.rbegin(), s.rend()); }

}  // namespace

size_t WordSortBytes(const std::string& word, uint8_t* out, int sortType) {
    return MapWord(word, out, sortType, false);
}

int32_t SortKeyOf(const std::string& word, int sortType) {
    // Only the first four weights count, as digits of a base-50 number plus 1, and missing ones
    // count as 0. Example: weights 2, 3 give 1 + 250000 + 7500 = 257501.
    uint8_t w[kMaxWeights];
    size_t n = MapWord(word, w, sortType, false);
    int32_t k[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 4 && i < n; ++i) k[i] = w[i];
    return 1 + k[0] * 125000 + k[1] * 2500 + k[2] * 50 + k[3];
}

int32_t WordSortKey(const std::string& word, int slot, const DictionarySettings& settings) {
    // An empty word gets key 1, the same as a word whose bytes all weigh 0.
    if (word.empty()) return 1;
    int type = SlotSortType(slot, settings);
    if (type == kSortPersian) return SortKeyOf(Reversed(word), type);
    return SortKeyOf(word, type);
}

namespace {

int CompareWeights(const uint8_t* wa, size_t na, const uint8_t* wb, size_t nb) {
    // On a common prefix, the shorter weight list sorts first.
    size_t n = std::min(na, nb);
    for (size_t i = 0; i < n; ++i)
        if (wa[i] != wb[i]) return wa[i] < wb[i] ? -1 : 1;
    if (na == nb) return 0;
    return na < nb ? -1 : 1;
}

}  // namespace

int CompareWords(const std::string& a, const std::string& b, int sortType) {
    // The emptiness tests come before the note tests, so an empty word precedes a note. When both
    // words start with the note byte, `a` is still placed first (-1).
    if (a.empty() && !b.empty()) return -1;
    if (!a.empty() && b.empty()) return 1;
    if (a.empty() && b.empty()) return 0;
    if (StartsWithNote(a)) return -1;
    if (StartsWithNote(b)) return 1;
    uint8_t wa[kMaxWeights], wb[kMaxWeights];
    size_t na = MapWord(a, wa, sortType, false);
    size_t nb = MapWord(b, wb, sortType, false);
    return CompareWeights(wa, na, wb, nb);
}

bool IsHighSentinelWord(const std::string& word) {
    // Words longer than 100 bytes count as the sentinel too, as long as their first 100 bytes are
    // all 0x9E.
    if (word.size() < 100) return false;
    for (size_t i = 0; i < 100; ++i)
        if (static_cast<uint8_t>(word[i]) != 0x9E) return false;
    return true;
}

int CompareSlotWords(const std::string& a, const std::string& b, int slot,
                     const DictionarySettings& settings) {
    // The test on `a` comes first, so two sentinel words give 1, not 0.
    if (IsHighSentinelWord(a)) return 1;
    if (IsHighSentinelWord(b)) return -1;
    int type = SlotSortType(slot, settings);
    if (type == kSortPersian) return CompareWords(Reversed(a), Reversed(b), type);
    return CompareWords(a, b, type);
}

// The stored word is reversed for Persian before it is mapped, so note_ then tests the original
// word's last byte.
SlotWordCollation::SlotWordCollation(const std::string& word, int slot,
                                     const DictionarySettings& settings)
    : type_(SlotSortType(slot, settings)), high_(IsHighSentinelWord(word)), empty_(word.empty()) {
    const std::string mapped = type_ == kSortPersian ? Reversed(word) : word;
    note_ = StartsWithNote(mapped);
    count_ = MapWord(mapped, weights_, type_, false);
}

// Gives the same result as CompareSlotWords(a, word, ...), with the steps in the same order, but
// maps the stored word only once.
int SlotWordCollation::CompareWith(const std::string& a) const {
    if (IsHighSentinelWord(a)) return 1;
    if (high_) return -1;
    if (a.empty() && !empty_) return -1;
    if (!a.empty() && empty_) return 1;
    if (a.empty() && empty_) return 0;
    if (type_ == kSortPersian) return CompareMapped(Reversed(a));
    return CompareMapped(a);
}

int SlotWordCollation::CompareMapped(const std::string& a) const {
    if (StartsWithNote(a)) return -1;
    if (note_) return 1;
    uint8_t wa[kMaxWeights];
    const size_t na = MapWord(a, wa, type_, false);
    return CompareWeights(wa, na, weights_, count_);
}

// Plain byte order; with `reversed`, the bytes are compared from each word's end.
int CompareText(const std::string& a, const std::string& b, bool reversed) {
    if (reversed) return CompareText(Reversed(a), Reversed(b), false);
    if (a.empty() && b.empty()) return 0;
    size_t n = std::min(a.size(), b.size());
    int c = n ? std::memcmp(a.data(), b.data(), n) : 0;
    if (c != 0) return c < 0 ? -1 : 1;
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? 1 : -1;  // a proper prefix compares greater
}

// The magnitude is the index of the first differing weight and the sign gives the order. Example:
// weights 5,6,7 against 5,6,9 give -2. Equal weights give the weight count; a prefix gives minus
// the shorter count. Empty words give the byte-length sum and notes give ±100. English uses table
// A' here.
int MatchLength(const std::string& a, const std::string& b, int sortType) {
    const int la = static_cast<int>(a.size()), lb = static_cast<int>(b.size());
    if (la == 0 && lb > 0) return -(la + lb);
    if (la > 0 && lb == 0) return la + lb;
    if (la == 0 && lb == 0) return 0;
    if (StartsWithNote(a)) return -100;
    if (StartsWithNote(b)) return 100;
    uint8_t wa[kMaxWeights], wb[kMaxWeights];
    int na = static_cast<int>(MapWord(a, wa, sortType, true));
    int nb = static_cast<int>(MapWord(b, wb, sortType, true));
    int n = std::min(na, nb);
    for (int i = 0; i < n; ++i)
        if (wa[i] != wb[i]) return wa[i] < wb[i] ? -i : i;
    if (na == nb) return na;
    return na < nb ? -n : n;
}

int SlotMatchLength(const std::string& a, const std::string& b, int slot,
                    const DictionarySettings& settings) {
    const int sum = static_cast<int>(a.size() + b.size());
    if (IsHighSentinelWord(a)) return sum;
    if (IsHighSentinelWord(b)) return -sum;
    return MatchLength(a, b, SlotSortType(slot, settings));
}

// Bytewise match; mode 1 upper-cases ASCII a-z first. Example: "cat" against "car" differ at index
// 2, and 't' > 'r' gives 3. Equal words give their length; a prefix gives ±(shorter length + 1).
// Notes give only ±1.
int MatchLengthPlain(const std::string& a, const std::string& b, int mode) {
    const int la = static_cast<int>(a.size()), lb = static_cast<int>(b.size());
    if (la == 0 && lb >= 1) return -(la + lb);
    if (la > 0 && lb == 0) return la + lb;
    if (la == 0 && lb == 0) return 0;
    if (StartsWithNote(a)) return -1;
    if (StartsWithNote(b)) return 1;
    auto at = [mode](const std::string& s, int i) {
        uint8_t c = static_cast<uint8_t>(s[i]);
        if (mode == 1 && c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
        return c;
    };
    int n = std::min(la, lb);
    for (int i = 0; i < n; ++i) {
        uint8_t ca = at(a, i), cb = at(b, i);
        if (ca != cb) return ca < cb ? -(i + 1) : i + 1;
    }
    if (la == lb) return la;
    return la < lb ? -(n + 1) : n + 1;
}

// `slot` is unused; the sentinel checks mirror SlotMatchLength and return ± the byte-length sum.
int SlotMatchLengthPlain(const std::string& a, const std::string& b, int /*slot*/, int mode) {
    const int sum = static_cast<int>(a.size() + b.size());
    if (IsHighSentinelWord(a)) return sum;
    if (IsHighSentinelWord(b)) return -sum;
    return MatchLengthPlain(a, b, mode);
}

void ReverseText(std::string& text) { std::reverse(text.begin(), text.end()); }

}  // namespace lex
