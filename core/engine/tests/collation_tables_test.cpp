// Every byte of every collation table against its weight, and the rules of
// the mapping in every combination of letter case. The tables below are this
// test's own list of each language's letters; they must agree byte for byte
// with what the engine maps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/engine/collation.h"

namespace {

using Weights = std::vector<int>;

// One weight and the bytes that emit it.
struct Row {
    int weight;
    const char* bytes;
};

// Czech, English and German letters as Windows-1250 bytes.
const Row kTableA[] = {
    { 1, "\x20\x2c\x3b\x2a"},  // space , ; *
    { 2, "\x61\x41\xe1\xc1\xe4\xc4"},  // a A á Á ä Ä
    { 3, "\x62\x42"},  // b B
    { 4, "\x63\x43"},  // c C
    { 5, "\xe8\xc8"},  // č Č
    { 6, "\x64\x44\xef\xcf"},  // d D ď Ď
    { 7, "\x65\x45\xe9\xc9\xec\xcc"},  // e E é É ě Ě
    { 8, "\x66\x46"},  // f F
    { 9, "\x67\x47"},  // g G
    {10, "\x68\x48"},  // h H
    {12, "\x69\x49\xed\xcd"},  // i I í Í
    {13, "\x6a\x4a"},  // j J
    {14, "\x6b\x4b"},  // k K
    {15, "\x6c\x4c"},  // l L
    {16, "\x6d\x4d"},  // m M
    {17, "\x6e\x4e\xf2\xd2"},  // n N ň Ň
    {18, "\x6f\x4f\xf3\xd3\xf6\xd6"},  // o O ó Ó ö Ö
    {19, "\x70\x50"},  // p P
    {20, "\x71\x51"},  // q Q
    {21, "\x72\x52"},  // r R
    {22, "\xf8\xd8"},  // ř Ř
    {23, "\x73\x53\xdf"},  // s S ß
    {24, "\x9a\x8a"},  // š Š
    {25, "\x74\x54\x9d\x8d"},  // t T ť Ť
    {26, "\x75\x55\xfa\xf9\xda\xfc\xdc\xd9"},  // u U ú ů Ú ü Ü Ů
    {27, "\x76\x56"},  // v V
    {28, "\x77\x57"},  // w W
    {29, "\x78\x58"},  // x X
    {30, "\x79\x59\xfd\xdd"},  // y Y ý Ý
    {31, "\x7a\x5a"},  // z Z
    {32, "\x9e\x8e"},  // ž Ž
};
// Russian letters as Windows-1251 bytes.
const Row kTableB[] = {
    { 1, "\x20\x2c\x3b\x2a"},  // space , ; *
    { 2, "\xe0\xc0"},  // а А
    { 3, "\xe1\xc1"},  // б Б
    { 4, "\xe2\xc2"},  // в В
    { 5, "\xe3\xc3"},  // г Г
    { 6, "\xe4\xc4"},  // д Д
    { 7, "\xe5\xc5"},  // е Е
    { 8, "\xb8\xa8"},  // ё Ё
    { 9, "\xe6\xc6"},  // ж Ж
    {10, "\xe7\xc7"},  // з З
    {11, "\xe8\xc8"},  // и И
    {12, "\xe9\xc9"},  // й Й
    {13, "\xea\xca"},  // к К
    {14, "\xeb\xcb"},  // л Л
    {15, "\xec\xcc"},  // м М
    {16, "\xed\xcd"},  // н Н
    {17, "\xee\xce"},  // о О
    {18, "\xef\xcf"},  // п П
    {19, "\xf0\xd0"},  // р Р
    {20, "\xf1\xd1"},  // с С
    {21, "\xf2\xd2"},  // т Т
    {22, "\xf3\xd3"},  // у У
    {23, "\xf4\xd4"},  // ф Ф
    {24, "\xf5\xd5"},  // х Х
    {25, "\xf6\xd6"},  // ц Ц
    {26, "\xf7\xd7"},  // ч Ч
    {27, "\xf8\xd8"},  // ш Ш
    {28, "\xf9\xd9"},  // щ Щ
    {29, "\xfa\xda"},  // ъ Ъ
    {30, "\xfb\xdb"},  // ы Ы
    {31, "\xfc\xdc"},  // ь Ь
    {32, "\xfd\xdd"},  // э Э
    {33, "\xfe\xde"},  // ю Ю
    {34, "\xff\xdf"},  // я Я
    {35, "\x9e\x8e"},  // the bytes 9E 8E
};
// Western letters as Windows-1252 bytes.
const Row kTableC[] = {
    { 1, "\x20\x2c\x3b\x2a"},  // space , ; *
    { 2, "\x61\x41\xe1\xc1\xe0\xc0\xe2\xc2"},  // a A á Á à À â Â
    { 3, "\x62\x42"},  // b B
    { 4, "\x63\x43\xe7\xc7"},  // c C ç Ç
    { 6, "\x64\x44"},  // d D
    { 7, "\x65\x45\xe9\xc9\xe8\xc8\xea\xca"},  // e E é É è È ê Ê
    { 8, "\x66\x46"},  // f F
    { 9, "\x67\x47"},  // g G
    {10, "\x68\x48"},  // h H
    {11, "\x69\x49\xec\xcc\xed\xcd\xef\xcf\xee\xce"},  // i I ì Ì í Í ï Ï î Î
    {12, "\x6a\x4a"},  // j J
    {13, "\x6b\x4b"},  // k K
    {14, "\x6c\x4c"},  // l L
    {16, "\x6d\x4d"},  // m M
    {17, "\x6e\x4e"},  // n N
    {18, "\xf1\xd1"},  // ñ Ñ
    {19, "\x6f\x4f\xf2\xd2\xf4\xd4\xf3\xd3"},  // o O ò Ò ô Ô ó Ó
    {20, "\x9c\x8c"},  // œ Œ
    {21, "\x70\x50"},  // p P
    {22, "\x71\x51"},  // q Q
    {23, "\x72\x52"},  // r R
    {24, "\x73\x53"},  // s S
    {25, "\x74\x54"},  // t T
    {26, "\x75\x55\xfa\xda\xf9\xd9"},  // u U ú Ú ù Ù
    {27, "\x76\x56"},  // v V
    {28, "\x77\x57"},  // w W
    {29, "\x78\x58"},  // x X
    {30, "\x79\x59"},  // y Y
    {31, "\x7a\x5a"},  // z Z
    {32, "\xe6\xc6"},  // æ Æ
    {33, "\xf8\xd8"},  // ø Ø
    {34, "\xe5\xc5"},  // å Å
    {35, "\x9e\x8e"},  // ž Ž
};
// Rumanian letters as Windows-1250 bytes.
const Row kTableD[] = {
    { 1, "\x20\x2c\x3b\x2a"},  // space , ; *
    { 2, "\x41\x61"},  // A a
    { 3, "\xc3\xe3\xc2\xe2"},  // Ă ă Â â
    { 4, "\x62\x42"},  // b B
    { 5, "\x63\x43"},  // c C
    { 6, "\x64\x44"},  // d D
    { 7, "\x65\x45"},  // e E
    { 8, "\x66\x46"},  // f F
    { 9, "\x67\x47"},  // g G
    {10, "\x48\x68"},  // H h
    {11, "\x69\x49"},  // i I
    {12, "\xee\xce"},  // î Î
    {13, "\x4a\x6a"},  // J j
    {14, "\x4b\x6b"},  // K k
    {15, "\x4c\x6c"},  // L l
    {16, "\x4d\x6d"},  // M m
    {17, "\x4e\x6e"},  // N n
    {18, "\x4f\x6f"},  // O o
    {19, "\x50\x70"},  // P p
    {20, "\x51\x71"},  // Q q
    {21, "\x52\x72"},  // R r
    {22, "\x53\x73"},  // S s
    {23, "\xba\xaa"},  // ş Ş
    {24, "\x54\x74"},  // T t
    {25, "\xfe\xde"},  // ţ Ţ
    {26, "\x55\x75"},  // U u
    {27, "\x56\x76"},  // V v
    {28, "\x57\x77"},  // W w
    {29, "\x58\x78"},  // X x
    {30, "\x79\x59"},  // y Y
    {31, "\x5a\x7a"},  // Z z
};
// Polish letters as Windows-1250 bytes.
const Row kTableE[] = {
    { 1, "\x20\x2c\x3b\x2a"},  // space , ; *
    { 2, "\x61\x41"},  // a A
    { 3, "\xa5\xb9"},  // Ą ą
    { 4, "\x62\x42"},  // b B
    { 5, "\x63\x43"},  // c C
    { 6, "\xc6\xe6"},  // Ć ć
    { 7, "\x64\x44"},  // d D
    { 8, "\x65\x45"},  // e E
    { 9, "\xca\xea"},  // Ę ę
    {10, "\x66\x46"},  // f F
    {11, "\x67\x47"},  // g G
    {12, "\x68\x48"},  // h H
    {13, "\x69\x49"},  // i I
    {14, "\x6a\x4a"},  // j J
    {15, "\x6b\x4b"},  // k K
    {16, "\x6c\x4c"},  // l L
    {17, "\xa3\xb3"},  // Ł ł
    {18, "\x6d\x4d"},  // m M
    {19, "\x6e\x4e"},  // n N
    {20, "\xf1\xd1"},  // ń Ń
    {21, "\x6f\x4f"},  // o O
    {22, "\xf3\xd3"},  // ó Ó
    {23, "\x70\x50"},  // p P
    {24, "\x71\x51"},  // q Q
    {25, "\x72\x52"},  // r R
    {26, "\x73\x53"},  // s S
    {27, "\x9c\x8c"},  // ś Ś
    {28, "\x74\x54"},  // t T
    {29, "\x75\x55"},  // u U
    {30, "\x76\x56"},  // v V
    {31, "\x77\x57"},  // w W
    {32, "\x78\x58"},  // x X
    {33, "\x79\x59"},  // y Y
    {34, "\x7a"},  // z
    {35, "\x5a"},  // Z
    {36, "\x9f\x8f"},  // ź Ź
    {37, "\xaf\xbf"},  // Ż ż
};
// Persian letters as bytes.
const Row kTableF[] = {
    { 1, "\x8f\x20\x2c\x3b\x2a"},  // 8F 20 2C 3B 2A
    { 2, "\x91\x90\x8d\x80"},  // 91 90 8D 80
    { 3, "\x93\x92"},  // 93 92
    { 4, "\x94\x95"},  // 94 95
    { 5, "\x97\x96"},  // 97 96
    { 6, "\x98\x99"},  // 98 99
    { 7, "\x9b\x9a"},  // 9B 9A
    { 8, "\x9d\x9c"},  // 9D 9C
    { 9, "\x9f\x9e"},  // 9F 9E
    {10, "\xb0\xa1"},  // B0 A1
    {11, "\xa2"},  // A2
    {12, "\xa3"},  // A3
    {13, "\xa4"},  // A4
    {14, "\xa5"},  // A5
    {15, "\xa6"},  // A6
    {16, "\xa7\xa8"},  // A7 A8
    {17, "\xaa\xa9"},  // AA A9
    {18, "\xac\xab"},  // AC AB
    {19, "\xad\xae"},  // AD AE
    {20, "\xaf"},  // AF
    {21, "\xe0"},  // E0
    {22, "\xe2\xe3\xe4\xe1"},  // E2 E3 E4 E1
    {23, "\xe8\xe7\xe6\xe5"},  // E8 E7 E6 E5
    {24, "\xea\xe9"},  // EA E9
    {25, "\xeb\xec"},  // EB EC
    {26, "\xee\xed"},  // EE ED
    {27, "\xef\xf0"},  // EF F0
    {28, "\xf3\xf1"},  // F3 F1
    {29, "\xf2"},  // F2
    {30, "\xf5\xf4"},  // F5 F4
    {31, "\xf6\xf7"},  // F6 F7
    {32, "\xf8"},  // F8
    {33, "\xf9\xfa\xfb"},  // F9 FA FB
    {34, "\xfe\xfc\xfd\x8e"},  // FE FC FD 8E
};

struct Table {
    const char* name;
    const Row* rows;
    size_t count;
    int characters;           // how many bytes the table knows
    std::vector<int> types;   // the sort types that map through it
};

template <size_t N>
Table MakeTable(const char* name, const Row (&rows)[N], int characters, std::vector<int> types) {
    return Table{name, rows, N, characters, std::move(types)};
}

const Table kTables[] = {
    MakeTable("A", kTableA, 93, {lex::kSortEnglish, lex::kSortCzech, lex::kSortGerman}),
    MakeTable("B", kTableB, 72, {lex::kSortRussian}),
    MakeTable("C", kTableC, 100, {lex::kSortFrench, lex::kSortSpanish, lex::kSortItalian, lex::kSortDanish}),
    MakeTable("D", kTableD, 66, {lex::kSortRumanian}),
    MakeTable("E", kTableE, 74, {lex::kSortPolish}),
    MakeTable("F", kTableF, 71, {lex::kSortPersian}),
};

const Table& TableOfType(int type) {
    for (const Table& t : kTables)
        for (int u : t.types)
            if (u == type) return t;
    ADD_FAILURE() << "no table for sort type " << type;
    return kTables[0];
}

// The weight of each byte in `table` (0: the byte is dropped).
std::vector<int> WeightOfByte(const Table& table) {
    std::vector<int> w(256, 0);
    for (size_t r = 0; r < table.count; ++r)
        for (const char* p = table.rows[r].bytes; *p; ++p) w[static_cast<uint8_t>(*p)] = table.rows[r].weight;
    return w;
}

// What one byte alone maps to under `type`: its table weight, except where a
// rule of the language gives more than one weight; with `apostrophe` the
// apostrophe weighs 33 (table A', English match lengths).
Weights ExpectedOfByte(int type, uint8_t byte, bool apostrophe) {
    if (type == lex::kSortGerman && byte == 0xDF) return {23, 23};
    if (type >= lex::kSortFrench && type <= lex::kSortDanish && (byte == 0x9C || byte == 0x8C)) return {19, 7};
    if (type == lex::kSortPersian && byte == 0xF2) return {28, 2};
    if (apostrophe && byte == 0x27) return {33};
    const int w = WeightOfByte(TableOfType(type))[byte];
    return w ? Weights{w} : Weights{};
}

Weights Mapped(const std::string& word, int type) {
    uint8_t out[lex::kMaxWeights];
    const size_t n = lex::WordSortBytes(word, out, type);
    return Weights(out, out + n);
}

int32_t KeyOf(const Weights& w) {
    int32_t k[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < 4 && i < w.size(); ++i) k[i] = w[i];
    return 1 + k[0] * 125000 + k[1] * 2500 + k[2] * 50 + k[3];
}

std::string Hex(uint8_t b) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

TEST(CollationTables, EachTableKnowsItsCharacters) {
    for (const Table& t : kTables) {
        int n = 0;
        for (int w : WeightOfByte(t)) n += w != 0;
        EXPECT_EQ(n, t.characters) << "table " << t.name;
    }
}

// Each of the 256 bytes alone, under every sort type of its table: the
// weights it emits and the sort key they make.
TEST(CollationTables, EveryByteMapsToItsWeight) {
    for (const Table& t : kTables)
        for (int type : t.types)
            for (int b = 0; b < 256; ++b) {
                const uint8_t byte = static_cast<uint8_t>(b);
                const Weights expected = ExpectedOfByte(type, byte, false);
                const std::string word(1, static_cast<char>(byte));
                EXPECT_EQ(Mapped(word, type), expected) << "table " << t.name << " type " << type << " byte " << Hex(byte);
                EXPECT_EQ(lex::SortKeyOf(word, type), KeyOf(expected))
                    << "table " << t.name << " type " << type << " byte " << Hex(byte);
            }
}

// The bytes that make `weights` in `table` (the first byte of each row).
std::string Spelling(const Table& table, const Weights& weights) {
    std::string s;
    for (int w : weights)
        for (size_t r = 0; r < table.count; ++r)
            if (table.rows[r].weight == w) {
                s += table.rows[r].bytes[0];
                break;
            }
    return s;
}

// The match length maps its words through the same tables, except that
// English takes the apostrophe with weight 33 (table A'), which Czech and
// German drop. Each byte stands between two letters of weight 3 and 6 and is
// matched against the spelling of its own weights: the whole length matches
// only when the byte has exactly those weights.
TEST(CollationTables, EveryByteMatchesItsWeightInTheMatchLength) {
    for (const Table& t : kTables)
        for (int type : t.types)
            for (int b = 0; b < 256; ++b) {
                const uint8_t byte = static_cast<uint8_t>(b);
                const Weights expected = ExpectedOfByte(type, byte, type == lex::kSortEnglish);
                std::string spelt = Spelling(t, expected);
                if (type == lex::kSortEnglish && byte == 0x27) spelt = "'";  // table A' only
                ASSERT_EQ(spelt.size(), expected.size()) << "table " << t.name << " byte " << Hex(byte);
                for (int filler : {3, 6}) {
                    const std::string f = Spelling(t, {filler});
                    EXPECT_EQ(lex::MatchLength(f + static_cast<char>(byte) + f, f + spelt + f, type),
                              static_cast<int>(expected.size()) + 2)
                        << "table " << t.name << " type " << type << " byte " << Hex(byte) << " filler " << filler;
                }
            }
}

// The rules that look at more than one byte, in every combination of case.
struct RuleCase {
    int type;
    const char* word;
    Weights weights;
};

const RuleCase kRuleCases[] = {
    // Czech: c or C before h or H is one letter after h; not in English or German.
    {1, "ch", {11}}, {1, "cH", {11}}, {1, "Ch", {11}}, {1, "CH", {11}},
    {0, "ch", {4, 10}}, {0, "cH", {4, 10}}, {0, "Ch", {4, 10}}, {0, "CH", {4, 10}},
    {2, "ch", {4, 10}}, {2, "cH", {4, 10}}, {2, "Ch", {4, 10}}, {2, "CH", {4, 10}},
    {1, "chch", {11, 11}}, {1, "cCH", {4, 11}}, {1, "cHh", {11, 10}}, {1, "hc", {10, 4}},
    {1, "c", {4}}, {1, "c-h", {4, 10}}, {1, "\xe8h", {5, 10}}, {1, "\xc8H", {5, 10}},
    {1, "chyba", {11, 30, 3, 2}}, {1, "CHYBA", {11, 30, 3, 2}},
    // German: sharp s is two s; Czech and English keep it one.
    {2, "\xdf", {23, 23}}, {2, "a\xdf" "e", {2, 23, 23, 7}}, {2, "SS", {23, 23}},
    {1, "\xdf", {23}}, {0, "\xdf", {23}},
    // The French, Spanish, Italian and Danish oe ligature, small and capital,
    // is o, e.
    {4, "\x9c", {19, 7}}, {4, "\x8c", {19, 7}}, {5, "\x9c", {19, 7}}, {5, "\x8c", {19, 7}},
    {6, "\x9c", {19, 7}}, {6, "\x8c", {19, 7}}, {7, "\x9c", {19, 7}}, {7, "\x8c", {19, 7}},
    {4, "c\x9c" "ur", {4, 19, 7, 26, 23}},
    // Spanish: c, C and c-cedilla before h or H; l or L before i or I.
    {5, "ch", {5}}, {5, "cH", {5}}, {5, "Ch", {5}}, {5, "CH", {5}},
    {5, "\xe7h", {5}}, {5, "\xe7H", {5}}, {5, "\xc7h", {5}}, {5, "\xc7H", {5}},
    {5, "li", {15}}, {5, "lI", {15}}, {5, "Li", {15}}, {5, "LI", {15}},
    {5, "l\xed", {14, 11}}, {5, "ll", {14, 14}}, {5, "chi", {5, 11}}, {5, "cli", {4, 15}},
    {5, "lch", {14, 5}}, {5, "hc", {10, 4}},
    {4, "ch", {4, 10}}, {4, "li", {14, 11}}, {6, "CH", {4, 10}}, {6, "LI", {14, 11}},
    {7, "\xc7H", {4, 10}}, {7, "Li", {14, 11}},
    // Persian: 0xF2 is two weights.
    {8, "\xf2", {28, 2}}, {8, "\x91\xf2", {2, 28, 2}},
    // The apostrophe is no letter of the collation itself.
    {0, "don't", {6, 18, 17, 25}}, {1, "don't", {6, 18, 17, 25}},
    // Polish: the capital Z has a weight of its own.
    {10, "zZ", {34, 35}},
};

TEST(CollationTables, RulesInEveryCase) {
    for (const RuleCase& c : kRuleCases)
        EXPECT_EQ(Mapped(c.word, c.type), c.weights) << "type " << c.type << " \"" << c.word << "\"";
}

// The signed match length: at the first differing weight i it is -i when the
// first word's weight is smaller and i when it is larger; a proper prefix
// gives minus its length, the longer word plus; equal words their length.
struct MatchCase {
    int type;
    const char* a;
    const char* b;
    int expected;
};

const MatchCase kMatchCases[] = {
    // The apostrophe weighs 33 in English only, so it sorts after z there.
    {0, "don't", "dont", 3}, {0, "DONT", "don't", -3}, {0, "Don't", "DON'T", 5}, {0, "don'", "donz", 3},
    {0, "dona", "don'", -3}, {0, "don'", "don", 3}, {0, "don", "DON'", -3},
    {1, "don't", "dont", 4}, {1, "DON'T", "dont", 4}, {2, "don't", "DONT", 4}, {2, "don'", "don", 3},
    // Czech ch in every case against c followed by another letter.
    {1, "ach", "acy", 1}, {1, "aCH", "ACY", 1}, {1, "acH", "aCy", 1}, {1, "aCh", "acY", 1},
    {1, "acy", "ACH", -1}, {1, "ach", "aCH", 2}, {1, "ach", "ahx", 1}, {1, "ahx", "aCh", -1},
    {0, "ach", "acy", -2}, {0, "ACH", "acy", -2}, {0, "acy", "aCh", 2}, {2, "aCH", "acy", -2},
    // German sharp s against ss and s.
    {2, "a\xdf", "ass", 3}, {2, "a\xdf", "aSS", 3}, {2, "a\xdf", "as", 2}, {2, "as", "a\xdf", -2},
    {1, "a\xdf", "ass", -2}, {0, "a\xdf", "aSs", -2},
    // Spanish ch and li.
    {5, "ach", "acz", 1}, {5, "aCH", "aCZ", 1}, {5, "acz", "aCh", -1}, {5, "ali", "alz", 1},
    {5, "aLI", "alZ", 1}, {5, "alz", "aLi", -1}, {4, "aLI", "alz", -2},
};

// The same on bytes (mode 1 upper-cases ASCII letters only; mode 0 takes the
// bytes as they are): at the first difference i it is -(i + 1) or i + 1.
const MatchCase kPlainCases[] = {
    {1, "Don't", "DON'T", 5}, {0, "Don't", "DON'T", 2}, {0, "DON'T", "Don't", -2},
    {1, "don't", "dont", -4}, {1, "DONT", "don't", 4},  {0, "don't", "don't", 5},
    {1, "ch", "CH", 2},       {1, "cH", "Ch", 2},       {0, "ch", "CH", 1},  {0, "CH", "ch", -1},
    {1, "\xe8", "\xc8", 1},   {1, "a\xc8", "A\xe8", -2}, {1, "abc", "ABCD", -4}, {1, "ABCD", "abc", 4},
};

TEST(CollationTables, SignedMatchLengthInEveryCase) {
    for (const MatchCase& c : kMatchCases)
        EXPECT_EQ(lex::MatchLength(c.a, c.b, c.type), c.expected) << "type " << c.type << " " << c.a << " / " << c.b;
    for (const MatchCase& c : kPlainCases)
        EXPECT_EQ(lex::MatchLengthPlain(c.a, c.b, c.type), c.expected) << "mode " << c.type << " " << c.a << " / " << c.b;

    // A slot's match length takes the slot's sort type and, unlike its sort
    // key and comparisons, does not reverse a Persian word.
    lex::DictionarySettings s;
    s.SortType[12] = lex::kSortPersian;
    s.SortType[1] = lex::kSortCzech;
    const MatchCase slotCases[] = {
        {12, "\x91\x93", "\x91\x94", -1}, {12, "\x94\x91", "\x93\x91", 0}, {1, "aCh", "acy", 1},
    };
    for (const MatchCase& c : slotCases)
        EXPECT_EQ(lex::SlotMatchLength(c.a, c.b, c.type, s), c.expected) << "slot " << c.type << " " << c.a;
}

}  // namespace
