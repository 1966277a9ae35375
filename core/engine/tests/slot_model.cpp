/*
 * Models one slot and its undo log. Nodes keep chains of indexes into Translations, and deleting
 * only sets flags, so every index a record holds stays valid. Each command takes a group from
 * NextGroup and writes its records through Append. Undo and Redo move Current over one whole
 * group, calling Apply on each record. LogRoom and StopAfter cut a command short, and View shows
 * the state in the form the engine's files are compared in.
 */
#include "slot_model.h"

#include <algorithm>
#include <set>

namespace lextest {

std::string SlotView::Describe() const {
    std::string out = "count " + std::to_string(Count) + ", log at " + std::to_string(Current) + " of " +
                      std::to_string(Written) + ", keys";
    for (int32_t k : Keys) out += " " + std::to_string(k);
    out += ", entries:";
    for (const std::string& e : Entries) out += " [" + e + "]";
    return out;
}

void SlotModel::Ship(const std::string& word, const std::string& pronunciation,
                     const std::vector<std::string>& translations) {
    ModelNode node{word, pronunciation, false, {}};
    for (const std::string& t : translations) {
        // The translation's index is the size of Translations before the push. Shipped entries
        // write no record and leave WordCount alone.
        node.Chain.push_back(static_cast<int>(Translations.size()));
        Translations.push_back({t, false});
    }
    Nodes.push_back(node);
}

int SlotModel::Find(const std::string& word) const {
    for (size_t i = 0; i < Nodes.size(); ++i)
        if (Nodes[i].Word == word) return static_cast<int>(i);
    return -1;
}

bool SlotModel::Live(int node) const {
    for (int t : Nodes[node].Chain)
        if (!Translations[t].Deleted) return true;
    return false;
}

int SlotModel::LiveTranslations() const {
    int n = 0;
    for (size_t i = 0; i < Nodes.size(); ++i)
        if (!Nodes[i].Deleted)
            for (int t : Nodes[i].Chain) n += !Translations[t].Deleted;
    return n;
}

bool SlotModel::KeyPresent(const std::string& word, int slot, const lex::DictionarySettings& settings) const {
    const int32_t key = lex::WordSortKey(word, slot, settings);
    for (const ModelNode& n : Nodes)
        if (lex::WordSortKey(n.Word, slot, settings) == key) return true;
    return false;
}

bool SlotModel::Append(uint8_t action, int32_t group, int node, int translation) {
    // A negative LogRoom never runs out; a positive one counts down to 0.
    if (LogRoom == 0) return false;
    if (LogRoom > 0) --LogRoom;
    const ModelRecord rec{action, group, node, translation};
    // Writing at Current overwrites records an Undo passed over. Setting Written to the new
    // Current drops any later ones from Redo. Example: five records with Current 3 after an Undo;
    // the append fills Log[3], and Written becomes 4.
    if (static_cast<size_t>(Current) < Log.size())
        Log[Current] = rec;
    else
        Log.push_back(rec);
    Written = ++Current;
    return true;
}

int SlotModel::Add(const std::string& word, const std::string& pronunciation, const std::string& translation) {
    // The group is one past the group of the record before Current. It is taken before any change,
    // so records of undone commands do not shift it.
    const int32_t group = NextGroup();
    // This is the index the translation gets when it is pushed below.
    const int t = static_cast<int>(Translations.size());
    int n = Find(word);
    if (n >= 0) {
        // The node takes the new pronunciation and comes back if deleted,
        // whether or not the translation is new.
        ModelNode& node = Nodes[n];
        node.Pronunciation = pronunciation;
        node.Deleted = false;
        for (int c : node.Chain)
            if (!Translations[c].Deleted && Translations[c].Text == translation) return 2;
        node.Chain.push_back(t);
    } else {
        n = static_cast<int>(Nodes.size());
        Nodes.push_back({word, pronunciation, false, {t}});
    }
    Translations.push_back({translation, false});
    Append(lex::kActionAdded, group, n, t);
    ++WordCount;
    return 1;
}

int SlotModel::DeleteWord(const std::string& word) {
    const int n = Find(word);
    if (n < 0) return 2;
    const int32_t group = NextGroup();
    for (int t : Nodes[n].Chain) {
        if (Translations[t].Deleted) continue;
        // Each live translation is checked before it is deleted. Example: StopAfter 1 and three
        // live translations: the first is deleted, the second stops the command, and the node
        // stays live.
        if (StopsHere()) return -1;
        Append(lex::kActionDeleted, group, n, t);
        Translations[t].Deleted = true;
        --WordCount;
    }
    Nodes[n].Deleted = true;
    return 1;
}

int SlotModel::DeleteTranslation(const std::string& word, const std::string& translation) {
    const int n = Find(word);
    if (n < 0) return 2;
    const int32_t group = NextGroup();
    for (int t : Nodes[n].Chain) {
        if (Translations[t].Deleted || Translations[t].Text != translation) continue;
        Translations[t].Deleted = true;
        Append(lex::kActionDeleted, group, n, t);
        --WordCount;
        // The node is marked deleted only once its last live translation is gone.
        if (!Live(n)) Nodes[n].Deleted = true;
        return 1;
    }
    return 2;
}

bool SlotModel::StopsHere() {
    // A StopAfter of 0 stops, a negative one never does, and a positive one lets that many changes
    // through.
    if (StopAfter == 0) return true;
    if (StopAfter > 0) --StopAfter;
    return false;
}

void SlotModel::Apply(const ModelRecord& rec, bool undo) {
    // Undo takes an addition back and gives a deletion's translation back;
    // Redo does the record again.
    const bool deleting = (rec.Action == lex::kActionAdded) == undo;
    // The count follows the flag: a translation a deletion without records
    // took already is not counted twice.
    if (Translations[rec.Translation].Deleted != deleting) WordCount += deleting ? -1 : 1;
    Translations[rec.Translation].Deleted = deleting;
    if (!deleting)
        Nodes[rec.Node].Deleted = false;
    else if (!Live(rec.Node))
        Nodes[rec.Node].Deleted = true;
}

int SlotModel::Undo() {
    if (Current == 0) return -1;
    const int32_t group = Log[Current - 1].Group;
    // Current is decremented before Apply, so a stop leaves it just past the last record still
    // applied.
    while (Current > 0 && Log[Current - 1].Group == group) {
        if (StopsHere()) return -1;
        Apply(Log[--Current], true);
    }
    return 1;
}

int SlotModel::Redo() {
    // Redo reaches only records up to Written, never the stale ones beyond it.
    if (Current >= Written) return -1;
    const int32_t group = Log[Current].Group;
    while (Current < Written && Log[Current].Group == group) {
        if (StopsHere()) return -1;
        Apply(Log[Current++], false);
    }
    return 1;
}

SlotView SlotModel::View(int slot, const lex::DictionarySettings& settings) const {
    SlotView v;
    // The set keeps the keys unique and ascending, and it always holds both sentinel keys.
    std::set<int32_t> keys{lex::kLowSentinelKey, lex::kHighSentinelKey};
    for (const ModelNode& n : Nodes) {
        // The key is taken before the deleted check because the key index never loses a key.
        keys.insert(lex::WordSortKey(n.Word, slot, settings));
        if (n.Deleted) continue;
        std::string line = n.Word + "|" + n.Pronunciation;
        for (int t : n.Chain)
            if (!Translations[t].Deleted) line += "|" + Translations[t].Text;
        v.Entries.push_back(line);
    }
    std::sort(v.Entries.begin(), v.Entries.end());
    v.Count = WordCount;
    v.Keys.assign(keys.begin(), keys.end());
    v.Current = Current;
    v.Written = Written;
    return v;
}

}  // namespace lextest
