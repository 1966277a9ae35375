// The word rules of the dictionary: what the add, change, delete-word and
// delete-translation commands write to a language pair (a slot and its
// counterpart), and which entries an add or a change refuses before it writes
// anything. The word dialogs of lexora and lexbulk's add dialog collect the
// fields, ask AddRefusal and show the result; lexbulk's add writes both sides
// by its own rule (AddBothSidesInTurn), beside the dictionary's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/engine/engine.h"

namespace lex {

// The fields of an add: the word with its pronunciation and translation lines
// (the slot's side), and the words of the opposite direction with their
// pronunciations and one translation (the counterpart's side). Each text is
// cut to kMaxTextLength and trimmed by the rules; pronunciations are cut only.
struct WordEntry {
    std::string Word;
    std::string Pronunciation;
    std::vector<std::string> Translations;
    std::vector<std::string> ReverseWords;
    std::vector<std::string> ReversePronunciations;
    std::string ReverseTranslation;
};

// A field as the rules read it: cut to kMaxTextLength, then trimmed.
std::string TrimmedField(std::string text);

// --- Refusals before anything is written ------------------------------------
// The fields of an add, as a refusal asks about them.
enum class EntryField { Word, Pronunciation, Translations, ReverseWords, ReversePronunciations, ReverseTranslation };
// Whether a field's text can be stored in the code page of its slot and side
// (a letter the code page lacks would be stored as '?', and different words
// would become the same "???"). Only the dialog knows: its fields hold the text
// as typed.
using FieldFits = std::function<bool(EntryField)>;

// Why an add or a change of `entry` is refused, or 0 when it may be written:
// kTextWordIsGrammarNote for a word that begins with the grammar-note
// separator (IsGrammarNoteWord); kTextCannotStoreText when a field of a side
// that the command writes does not fit (`fits`; none given: every field fits);
// kTextWordIsGrammarNote for reverse words that ReverseWordsAccepted refuses.
// The slot's side is written when the word is not empty after TrimmedField,
// the counterpart's when the reverse translation is not. Both of lexora's add
// and change and lexbulk's add refuse by this rule, with the message of the
// text id under the caption kTextVocabularyErrorCaption.
int AddRefusal(const WordEntry& entry, char separator, const FieldFits& fits = {});

// --- Grammar notes -----------------------------------------------------------
// Whether the word, trimmed, begins with the grammar-note separator: such a
// word is refused (it would be stored as a grammar note).
bool IsGrammarNoteWord(const std::string& word, char separator);
// Whether the reverse words may be written: a reverse word that begins with the
// separator is refused as the word is, unless it is one of the grammar notes of
// the translations (which "->" copies along); lines compared trimmed.
bool ReverseWordsAccepted(const std::vector<std::string>& translations,
                          const std::vector<std::string>& reverseWords, char separator);

// --- The dictionary's commands ------------------------------------------------
// Each is one command through RunSlotCommand (one action group over the slot
// and its counterpart) and gives its result: 1 done, kCommandNoAccess when
// the log or a slot's files cannot be opened for writing, -1 when an edit
// failed (FailureOf says why). A side whose word (or reverse translation) is
// empty after trimming is left alone.

// Add: every translation line to the word; every reverse word, with the
// pronunciation of its line, translated by the reverse translation.
int AddWordCommand(EngineContext& ctx, int slot, const WordEntry& entry);
// Change: the old word goes and the entry is added again; on the reverse side
// the old word goes from the reverse entry of each old translation first.
int ChangeWordCommand(EngineContext& ctx, int slot, const WordEntry& entry, const std::string& oldWord,
                      const std::vector<std::string>& oldTranslations);
// Delete word: the word with all its translations; on the reverse side the
// reverse translation from each reverse word.
int DeleteWordCommand(EngineContext& ctx, int slot, const std::string& word,
                      const std::vector<std::string>& reverseWords, const std::string& reverseTranslation);
// Delete translation: one translation of the word, and one of the reverse word;
// a side with an empty word or translation is left alone.
int DeleteTranslationCommand(EngineContext& ctx, int slot, const std::string& word, const std::string& translation,
                             const std::string& reverseWord, const std::string& reverseTranslation);

// --- lexbulk's add -----------------------------------------------------------
// The same additions as AddWordCommand (the same cutting, trimming, lines
// and pronunciation column), by lexbulk's own rule; its caller refuses what
// AddRefusal refuses first, as the dictionary's dialogs do. It differs in:
// - it opens the log and each side's files itself, in turn, without the slot
//   check of RunSlotCommand;
// - the reason of an AddEntry failure is taken at the failure, before the
//   files are closed (`failure`), not after the command.
// Gives 1, kCommandNoAccess or -1 as the dictionary's commands do; the log and
// the slot files are closed on every path; what was added before a failure
// stays.
int AddBothSidesInTurn(EngineContext& ctx, int slot, const WordEntry& entry, EngineFailure& failure);

}  // namespace lex
