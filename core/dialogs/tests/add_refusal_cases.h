// What an add refuses before it writes anything, as one table for every add
// dialog (lexora's add and change, lexbulk's add): each dialog is driven with
// it, so that all of them refuse the same inputs with the same message.
#pragma once

#include <optional>

#include "core/lookup/word_edits.h"
#include "core/texts/text_ids.h"

namespace lextest {

// After the translations "dům" and ".n. noun" and "->" (which copies both to
// the reverse words and the word to the reverse translation), `text` goes
// into `field` (none: nothing more), then OK. The slots' fields are in code
// page 1250.
struct AddRefusalCase {
    const char* what;
    std::optional<lex::EntryField> field;
    const wchar_t* text;
    int message;  // 0: OK writes the entry
};

inline const AddRefusalCase kAddRefusalCases[] = {
    {"Cyrillic word", lex::EntryField::Word, L"\u0434\u043e\u043c", lex::kTextCannotStoreText},
    {"IPA pronunciation", lex::EntryField::Pronunciation, L"\u02c8s\u0259\u028af\u0259", lex::kTextCannotStoreText},
    {"a translation line", lex::EntryField::Translations, L"d\u016fm\r\n\u0434\u043e\u043c", lex::kTextCannotStoreText},
    {"a reverse word", lex::EntryField::ReverseWords, L"d\u016fm\r\n\u0434\u043e\u043c\r\n", lex::kTextCannotStoreText},
    {"a reverse pronunciation", lex::EntryField::ReversePronunciations, L"\u02c8s\u0259\u028af\u0259",
     lex::kTextCannotStoreText},
    {"the reverse translation", lex::EntryField::ReverseTranslation, L"h\u00f8use", lex::kTextCannotStoreText},
    {"grammar-note reverse word", lex::EntryField::ReverseWords, L"d\u016fm\r\n .n. \r\n", lex::kTextWordIsGrammarNote},
    {"grammar-note word", lex::EntryField::Word, L" .n.house", lex::kTextWordIsGrammarNote},
    {"copied grammar note", std::nullopt, nullptr, 0},
};

}  // namespace lextest
