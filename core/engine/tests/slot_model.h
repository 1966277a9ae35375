// A small model of one slot and its action log, as the user's commands
// change them: the nodes (one per word ever added, deleted ones included)
// with their pronunciation and their chain of translations in the order
// they were added, the word count, and the log's records in groups with the
// undo position and the records written. Its commands follow the rules of
// adding, deleting, Undo and Redo alone; the tests run the same commands on
// the engine and compare what the files hold with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/engine/engine.h"

namespace lextest {

struct ModelTranslation {
    std::string Text;
    bool Deleted = false;
};

struct ModelNode {
    std::string Word, Pronunciation;
    bool Deleted = false;
    std::vector<int> Chain;  // indexes into SlotModel::Translations, in chain order
};

struct ModelRecord {
    uint8_t Action = 0;  // lex::kActionDeleted or lex::kActionAdded
    int32_t Group = 0;
    int Node = 0, Translation = 0;
};

// What a slot and its log show from outside: the live entries
// ("word|pronunciation|translation|..." sorted), the word count, the keys of
// the key index in file order (a record that names a node of another key
// reads -1; a part of a record at the end adds -2), and the log's undo
// position and records written.
struct SlotView {
    std::vector<std::string> Entries;
    int32_t Count = 0;
    std::vector<int32_t> Keys;
    int32_t Current = 0, Written = 0;

    bool SameContent(const SlotView& o) const { return Entries == o.Entries && Count == o.Count; }
    bool operator==(const SlotView& o) const {
        return SameContent(o) && Keys == o.Keys && Current == o.Current && Written == o.Written;
    }
    bool operator!=(const SlotView& o) const { return !(*this == o); }
    std::string Describe() const;
};

class SlotModel {
public:
    std::vector<ModelNode> Nodes;
    std::vector<ModelTranslation> Translations;
    int32_t WordCount = 0;
    // Records up to Written are counted; those past Current are the ones Redo
    // offers. Records past Written are no longer counted.
    std::vector<ModelRecord> Log;
    int32_t Current = 0, Written = 0;
    // Appends a deletion may still make when the log cannot take more
    // (-1: as many as it needs). A deletion goes on without its records.
    int LogRoom = -1;
    // Translations a word deletion, an Undo or a Redo still changes before
    // it stops half-way (-1: it runs to its end). Such a command gives -1.
    int StopAfter = -1;

    // A shipped entry (no record, no count).
    void Ship(const std::string& word, const std::string& pronunciation,
              const std::vector<std::string>& translations);

    // The commands, with the engine's results: 1 done, 2 already there or
    // not there, -1 nothing to undo or redo.
    int Add(const std::string& word, const std::string& pronunciation, const std::string& translation);
    int DeleteWord(const std::string& word);
    int DeleteTranslation(const std::string& word, const std::string& translation);
    int Undo();
    int Redo();

    // The node of `word` (deleted or not), -1 when there is none.
    int Find(const std::string& word) const;
    bool Live(int node) const;  // a live translation is in its chain
    int LiveTranslations() const;
    // Whether a word of `word`'s key is in the slot (deleted ones count: the
    // key index only grows).
    bool KeyPresent(const std::string& word, int slot, const lex::DictionarySettings& settings) const;

    SlotView View(int slot, const lex::DictionarySettings& settings) const;

private:
    // The group the next command's records get.
    int32_t NextGroup() const { return (Current > 0 ? Log[Current - 1].Group : 0) + 1; }
    // Appends a record of the running command (group `group`); false when
    // the log takes no more (LogRoom).
    bool Append(uint8_t action, int32_t group, int node, int translation);
    // One record taken back or applied again.
    void Apply(const ModelRecord& rec, bool undo);
    // Whether the command stops before its next change (StopAfter).
    bool StopsHere();
};

}  // namespace lextest
