// The letters of the dictionary's languages as bytes of their Windows code
// page (1250 for the Latin letters, 1251 for the Cyrillic ones) and as UTF-16
// code units: every letter in both cases, grouped by language.
#pragma once

#include <cstddef>

namespace lexora_test {

struct PageLetter {
    unsigned char byte;
    char16_t unit;
};

struct LetterGroup {
    const char* name;
    unsigned codePage;
    const PageLetter* letters;
    size_t count;
};

// The Czech letters that Windows 1250 and Latin 1 do not share (both cases).
inline constexpr PageLetter kCzechLetters[] = {
    {0xE8, u'\u010D'}, {0xEF, u'\u010F'}, {0xEC, u'\u011B'}, {0xF2, u'\u0148'}, {0xF8, u'\u0159'},  // č ď ě ň ř
    {0x9A, u'\u0161'}, {0x9D, u'\u0165'}, {0xF9, u'\u016F'}, {0x9E, u'\u017E'}, {0xC8, u'\u010C'},  // š ť ů ž Č
    {0xCF, u'\u010E'}, {0xCC, u'\u011A'}, {0xD2, u'\u0147'}, {0xD8, u'\u0158'}, {0x8A, u'\u0160'},  // Ď Ě Ň Ř Š
    {0x8D, u'\u0164'}, {0xD9, u'\u016E'}, {0x8E, u'\u017D'},  // Ť Ů Ž
};
// The other Czech letters.
inline constexpr PageLetter kCzechLatinLetters[] = {
    {0xE1, u'\u00E1'}, {0xE9, u'\u00E9'}, {0xED, u'\u00ED'}, {0xF3, u'\u00F3'}, {0xFA, u'\u00FA'},  // á é í ó ú
    {0xFD, u'\u00FD'}, {0xC1, u'\u00C1'}, {0xC9, u'\u00C9'}, {0xCD, u'\u00CD'}, {0xD3, u'\u00D3'},  // ý Á É Í Ó
    {0xDA, u'\u00DA'}, {0xDD, u'\u00DD'},  // Ú Ý
};
// Slovak, beyond the Czech letters.
inline constexpr PageLetter kSlovakLetters[] = {
    {0xE4, u'\u00E4'}, {0xE5, u'\u013A'}, {0xBE, u'\u013E'}, {0xF4, u'\u00F4'}, {0xE0, u'\u0155'},  // ä ĺ ľ ô ŕ
    {0xC4, u'\u00C4'}, {0xC5, u'\u0139'}, {0xBC, u'\u013D'}, {0xD4, u'\u00D4'}, {0xC0, u'\u0154'},  // Ä Ĺ Ľ Ô Ŕ
};
// Polish.
inline constexpr PageLetter kPolishLetters[] = {
    {0xB9, u'\u0105'}, {0xE6, u'\u0107'}, {0xEA, u'\u0119'}, {0xB3, u'\u0142'}, {0xF1, u'\u0144'},  // ą ć ę ł ń
    {0xF3, u'\u00F3'}, {0x9C, u'\u015B'}, {0x9F, u'\u017A'}, {0xBF, u'\u017C'}, {0xA5, u'\u0104'},  // ó ś ź ż Ą
    {0xC6, u'\u0106'}, {0xCA, u'\u0118'}, {0xA3, u'\u0141'}, {0xD1, u'\u0143'}, {0xD3, u'\u00D3'},  // Ć Ę Ł Ń Ó
    {0x8C, u'\u015A'}, {0x8F, u'\u0179'}, {0xAF, u'\u017B'},  // Ś Ź Ż
};
// Rumanian.
inline constexpr PageLetter kRomanianLetters[] = {
    {0xE3, u'\u0103'}, {0xE2, u'\u00E2'}, {0xEE, u'\u00EE'}, {0xBA, u'\u015F'}, {0xFE, u'\u0163'},  // ă â î ş ţ
    {0xC3, u'\u0102'}, {0xC2, u'\u00C2'}, {0xCE, u'\u00CE'}, {0xAA, u'\u015E'}, {0xDE, u'\u0162'},  // Ă Â Î Ş Ţ
};
// German, beyond the Slovak ä.
inline constexpr PageLetter kGermanLetters[] = {
    {0xF6, u'\u00F6'}, {0xFC, u'\u00FC'}, {0xDF, u'\u00DF'}, {0xD6, u'\u00D6'}, {0xDC, u'\u00DC'},  // ö ü ß Ö Ü
};
// The Russian letters.
inline constexpr PageLetter kRussianLetters[] = {
    {0xA8, u'\u0401'}, {0xB8, u'\u0451'}, {0xC0, u'\u0410'}, {0xC1, u'\u0411'}, {0xC2, u'\u0412'},  // Ё ё А Б В
    {0xC3, u'\u0413'}, {0xC4, u'\u0414'}, {0xC5, u'\u0415'}, {0xC6, u'\u0416'}, {0xC7, u'\u0417'},  // Г Д Е Ж З
    {0xC8, u'\u0418'}, {0xC9, u'\u0419'}, {0xCA, u'\u041A'}, {0xCB, u'\u041B'}, {0xCC, u'\u041C'},  // И Й К Л М
    {0xCD, u'\u041D'}, {0xCE, u'\u041E'}, {0xCF, u'\u041F'}, {0xD0, u'\u0420'}, {0xD1, u'\u0421'},  // Н О П Р С
    {0xD2, u'\u0422'}, {0xD3, u'\u0423'}, {0xD4, u'\u0424'}, {0xD5, u'\u0425'}, {0xD6, u'\u0426'},  // Т У Ф Х Ц
    {0xD7, u'\u0427'}, {0xD8, u'\u0428'}, {0xD9, u'\u0429'}, {0xDA, u'\u042A'}, {0xDB, u'\u042B'},  // Ч Ш Щ Ъ Ы
    {0xDC, u'\u042C'}, {0xDD, u'\u042D'}, {0xDE, u'\u042E'}, {0xDF, u'\u042F'}, {0xE0, u'\u0430'},  // Ь Э Ю Я а
    {0xE1, u'\u0431'}, {0xE2, u'\u0432'}, {0xE3, u'\u0433'}, {0xE4, u'\u0434'}, {0xE5, u'\u0435'},  // б в г д е
    {0xE6, u'\u0436'}, {0xE7, u'\u0437'}, {0xE8, u'\u0438'}, {0xE9, u'\u0439'}, {0xEA, u'\u043A'},  // ж з и й к
    {0xEB, u'\u043B'}, {0xEC, u'\u043C'}, {0xED, u'\u043D'}, {0xEE, u'\u043E'}, {0xEF, u'\u043F'},  // л м н о п
    {0xF0, u'\u0440'}, {0xF1, u'\u0441'}, {0xF2, u'\u0442'}, {0xF3, u'\u0443'}, {0xF4, u'\u0444'},  // р с т у ф
    {0xF5, u'\u0445'}, {0xF6, u'\u0446'}, {0xF7, u'\u0447'}, {0xF8, u'\u0448'}, {0xF9, u'\u0449'},  // х ц ч ш щ
    {0xFA, u'\u044A'}, {0xFB, u'\u044B'}, {0xFC, u'\u044C'}, {0xFD, u'\u044D'}, {0xFE, u'\u044E'},  // ъ ы ь э ю
    {0xFF, u'\u044F'},  // я
};
// The other Cyrillic letters of 1251 (Ukrainian, Belarusian, Serbian, Macedonian).
inline constexpr PageLetter kOtherCyrillicLetters[] = {
    {0x80, u'\u0402'}, {0x81, u'\u0403'}, {0x83, u'\u0453'}, {0x8A, u'\u0409'}, {0x8C, u'\u040A'},  // Ђ Ѓ ѓ Љ Њ
    {0x8D, u'\u040C'}, {0x8E, u'\u040B'}, {0x8F, u'\u040F'}, {0x90, u'\u0452'}, {0x9A, u'\u0459'},  // Ќ Ћ Џ ђ љ
    {0x9C, u'\u045A'}, {0x9D, u'\u045C'}, {0x9E, u'\u045B'}, {0x9F, u'\u045F'}, {0xA1, u'\u040E'},  // њ ќ ћ џ Ў
    {0xA2, u'\u045E'}, {0xA3, u'\u0408'}, {0xA5, u'\u0490'}, {0xAA, u'\u0404'}, {0xAF, u'\u0407'},  // ў Ј Ґ Є Ї
    {0xB2, u'\u0406'}, {0xB3, u'\u0456'}, {0xB4, u'\u0491'}, {0xBA, u'\u0454'}, {0xBC, u'\u0458'},  // І і ґ є ј
    {0xBD, u'\u0405'}, {0xBE, u'\u0455'}, {0xBF, u'\u0457'},  // Ѕ ѕ ї
};

template <size_t N>
constexpr LetterGroup Group(const char* name, unsigned codePage, const PageLetter (&letters)[N]) {
    return LetterGroup{name, codePage, letters, N};
}

inline constexpr LetterGroup kLetterGroups[] = {
    Group("Czech", 1250, kCzechLetters),
    Group("CzechLatin", 1250, kCzechLatinLetters),
    Group("Slovak", 1250, kSlovakLetters),
    Group("Polish", 1250, kPolishLetters),
    Group("Romanian", 1250, kRomanianLetters),
    Group("German", 1250, kGermanLetters),
    Group("Russian", 1251, kRussianLetters),
    Group("OtherCyrillic", 1251, kOtherCyrillicLetters),
};

}  // namespace lexora_test
