// The kinds of step that write a slot and the action log, named as the rows
// of the log's protocol (the table at the top of log_settle.cpp): row
// "<Step>.<n>" is a stop before write n of that step, counted from 1.
#pragma once

#include <string>

namespace lex {

enum class LogStep {
    AddToWord,           // a translation added to a word that is there
    AddWordNewKey,       // a new word whose key has no record yet
    AddWordExistingKey,  // a new word whose key has its record
    NewPronunciation,    // a translation added to a word that is there, with a new pronunciation
    DeleteTranslation,
    DeleteWord,
    UndoGroup,
    RedoGroup,
    UnloggedDeletion,  // a deletion the log could not take a record of
};

constexpr LogStep kLogSteps[] = {LogStep::AddToWord,         LogStep::AddWordNewKey, LogStep::AddWordExistingKey,
                                 LogStep::NewPronunciation,  LogStep::DeleteTranslation, LogStep::DeleteWord,
                                 LogStep::UndoGroup,         LogStep::RedoGroup,     LogStep::UnloggedDeletion};

inline const char* LogStepName(LogStep step) {
    switch (step) {
    case LogStep::AddToWord: return "AddToWord";
    case LogStep::AddWordNewKey: return "AddWordNewKey";
    case LogStep::AddWordExistingKey: return "AddWordExistingKey";
    case LogStep::NewPronunciation: return "NewPronunciation";
    case LogStep::DeleteTranslation: return "DeleteTranslation";
    case LogStep::DeleteWord: return "DeleteWord";
    case LogStep::UndoGroup: return "UndoGroup";
    case LogStep::RedoGroup: return "RedoGroup";
    case LogStep::UnloggedDeletion: return "UnloggedDeletion";
    }
    return "?";
}

// The row of a stop before write `write` (from 1) of `step`: "AddToWord.3".
inline std::string LogProtocolRow(LogStep step, int write) {
    return std::string(LogStepName(step)) + "." + std::to_string(write);
}

}  // namespace lex
