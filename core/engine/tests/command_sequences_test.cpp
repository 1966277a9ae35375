// Random sequences of user commands (adds, deletions, Undo, Redo) over a few
// words that meet on the same translations, nodes and keys, run on the engine
// and on a small model of the slot (slot_model.h). Every command of every
// sequence is run once whole, and then again from the files before it with a
// stop at each of its writes: the process killed before the write, the disk
// full there, and for a deletion while the log takes no writes, the log
// refusing them from that write on (such a deletion killed is not checked:
// with nothing in the log nothing can tell the next opening that it
// stopped). The rows are those of the engine's protocol (log_protocol.h),
// counted by kind of stop. After the next opening of the log the
// files hold what the model holds before or after the command: the live
// entries, the word count, one key record per key and the log's position;
// and one Undo and one Redo from there are exact. A deletion the log takes
// no more records of goes on without them. A command of many records found
// stopped between two of them (its records so far in the log) fails a test
// of its own, and the Undo and Redo from there are checked all the same.
//
// The sequences are the same on every run (seeds 1 to N). LEX_SEQUENCES=N
// runs more of them; LEX_SEQUENCE_SEED=S runs sequence S alone and shows
// each command as it goes.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>

#include "core/engine/log_protocol.h"
#include "engine_fixture.h"
#include "memory_disk.h"
#include "slot_model.h"
#include "tools/slotgen/generated_slot.h"

namespace {

using lextest::MemoryDisk;
using lextest::SlotModel;
using lextest::SlotView;
using lex::LogStep;

constexpr int kSlot = 0;

// What the sequences check; each has a test of its own below.
enum Property {
    kModel,          // a command run whole does what the model does
    kBeforeOrAfter,  // after a stop: the entries and the count as before or as after the command
    kKeyIndex,       // ...and one key record for each key present
    kLogPosition,    // ...and the log's position with them
    kUndoRedo,       // ...and one Undo, then one Redo, exact from there
    kUnlogged,       // a deletion the log cannot take goes on without its records
    kWholeOrNothing, // a command of many records is not found stopped half-way
    kPropertyCount
};

// The few words: "bank" and "banker" share a key (they differ past its four
// letters), so do "band" and the shipped "bandit"; "Bank" differs from
// "bank" in case only; "ban", "banner" (shipped) and "cat" have keys of their
// own.
const char* const kWords[] = {"bank", "banker", "Bank", "band", "ban", "cat", "banner", "bandit"};
const char* const kTranslations[] = {"breh", "banka", "lavice", "pas", "prapor"};
const char* const kPronunciations[] = {"", "b\xe6nk"};
const char kLogName[] = "akce1.idx";

struct Command {
    enum Kind { kAdd, kDeleteTranslation, kDeleteWord, kUndo, kRedo } Kind = kAdd;
    std::string Word, Pronunciation, Translation;
    bool Unlogged = false;  // a deletion while the log refuses every write

    std::string Name() const {
        switch (Kind) {
        case kAdd: return "add " + Word + "/" + Pronunciation + "/" + Translation;
        case kDeleteTranslation:
            return std::string(Unlogged ? "unlogged " : "") + "delete " + Word + "/" + Translation;
        case kDeleteWord: return std::string(Unlogged ? "unlogged " : "") + "delete " + Word;
        case kUndo: return "undo";
        case kRedo: return "redo";
        }
        return "";
    }
    bool Appends() const { return Kind != kUndo && Kind != kRedo; }
    bool Deletes() const { return Kind == kDeleteTranslation || Kind == kDeleteWord; }

    int RunOn(SlotModel& m) const {
        switch (Kind) {
        case kAdd: return m.Add(Word, Pronunciation, Translation);
        case kDeleteTranslation: return m.DeleteTranslation(Word, Translation);
        case kDeleteWord: return m.DeleteWord(Word);
        case kUndo: return m.Undo();
        case kRedo: return m.Redo();
        }
        return 0;
    }
};

// How a command is stopped.
struct Stop {
    enum Kind { kKill, kFullDisk, kLogRefuses } Kind;
    int Write;         // the write it stops before (1 = the first)
    int64_t Room = 0;  // of a full disk: bytes the files may still grow by
    std::string Name() const {
        switch (Kind) {
        case kKill: return "killed before write " + std::to_string(Write);
        case kFullDisk:
            return "disk full at write " + std::to_string(Write) + " (" + std::to_string(Room) + " bytes of room)";
        case kLogRefuses: return "the log refuses its writes from its write " + std::to_string(Write) + " on";
        }
        return "";
    }
};

// One state the files may be found in after a stopped command.
struct Outcome {
    std::string Name;
    SlotModel Model;
    bool Done = false;  // the command's change is in it
    bool Part = false;  // a part of its records, as far as it got: the rest is not in the log
};

struct Figures {
    int Sequences = 0, Commands = 0, Stops = 0, Held = 0, Unchecked = 0;
    std::array<int, kPropertyCount> Failures{};
    std::array<std::vector<std::string>, kPropertyCount> Shown;  // the first few, in full
    struct Row {
        std::array<int, 3> Tried{}, Held{};  // by Stop::Kind
    };
    std::map<std::pair<int, int>, Row> Rows;  // by step and write
};

constexpr size_t kShownFailures = 3;

class SequenceRun {
public:
    SequenceRun(Figures& figures, bool trace) : figures_(figures), trace_(trace) {
        files_.Inner = std::make_unique<MemoryDisk>();
        disk_ = static_cast<MemoryDisk*>(files_.Inner.get());
        lex::FillSlotPaths(settings_, "cd", "disk");
        for (int s = 0; s < lex::kSlotCount; ++s)
            settings_.SortType[s] = static_cast<int16_t>(lex::DefaultSortType(s));
        settings_.ActionLogPath = kLogName;
        settings_.CurrentSlot = kSlot;
        const std::vector<lex::GeneratedEntry> shipped = {{"banner", "", {"prapor", "transparent"}, false},
                                                          {"bandit", "", {"bandita"}, false}};
        for (const lex::GeneratedEntry& e : shipped) base_.Ship(e.Word, e.Pronunciation, e.Translations);
        ready_ = lex::WriteShippedSlot(ctx_, kSlot, shipped) == 1 &&
                 lex::CreateActionLog(ctx_, settings_.ActionLogPath) == 1;
        baseFiles_ = disk_->Files;
    }

    bool Ready() const { return ready_; }

    // Sequence `seed`: `length` commands, each tried under every stop.
    void Run(unsigned seed, int length) {
        seed_ = seed;
        rng_.seed(seed);
        disk_->Files = baseFiles_;
        model_ = base_;
        done_.clear();
        ++figures_.Sequences;
        for (int i = 0; i < length; ++i)
            if (!RunCommand(Generate())) return;
    }

private:
    Figures& figures_;
    const bool trace_;
    lex::DictionarySettings settings_;
    lextest::TrackingFileSystem files_;
    MemoryDisk* disk_ = nullptr;
    lex::RecordingDisplay display_;
    lex::RecordingHooks hooks_;
    lex::EngineContext ctx_{settings_, files_, display_, hooks_};
    SlotModel base_, model_;
    MemoryDisk::Contents baseFiles_;
    bool ready_ = false;
    unsigned seed_ = 0;
    std::mt19937 rng_;
    std::vector<std::string> done_;  // the commands of the sequence so far
    std::vector<Property> caseFailures_;  // of the stop being checked
    // The files each stop of the running command left (with its result and
    // kind), and what failed from there.
    std::map<std::string, std::vector<Property>> seenStops_;
    // The files after the settle, with the state they were found in, from
    // which an Undo and a Redo were checked.
    std::map<std::string, bool> settled_;  // true: they were exact

    // Every file of the disk, in one string.
    std::string Contents() const {
        std::string all;
        for (const auto& [path, bytes] : disk_->Files) all += path + '\0' + bytes + '\0';
        return all;
    }

    template <class T, size_t N>
    const T& Pick(const T (&from)[N]) {
        return from[rng_() % N];
    }

    // A command that meets the slot as it is: mostly words and translations
    // it holds.
    Command Generate() {
        Command c;
        const int roll = static_cast<int>(rng_() % 100);
        std::vector<int> live;
        for (size_t i = 0; i < model_.Nodes.size(); ++i)
            if (!model_.Nodes[i].Deleted) live.push_back(static_cast<int>(i));
        auto someWord = [&] {
            if (!live.empty() && rng_() % 4 != 0) return model_.Nodes[live[rng_() % live.size()]].Word;
            return std::string(Pick(kWords));
        };
        if (roll < 40) {
            c.Kind = Command::kAdd;
            c.Word = Pick(kWords);
            const int n = model_.Find(c.Word);
            c.Pronunciation = n >= 0 && rng_() % 4 != 0 ? model_.Nodes[n].Pronunciation : Pick(kPronunciations);
            c.Translation = Pick(kTranslations);
        } else if (roll < 65) {
            c.Kind = roll < 52 ? Command::kDeleteTranslation : Command::kDeleteWord;
            c.Unlogged = roll % 6 == 0;
            c.Word = someWord();
            c.Translation = Pick(kTranslations);
            const int n = model_.Find(c.Word);
            if (n >= 0 && rng_() % 4 != 0) {
                std::vector<std::string> texts;
                for (int t : model_.Nodes[n].Chain)
                    if (!model_.Translations[t].Deleted) texts.push_back(model_.Translations[t].Text);
                if (!texts.empty()) c.Translation = texts[rng_() % texts.size()];
            }
        } else {
            // Redo mostly where there is something to redo.
            const bool redoable = model_.Current < model_.Written;
            c.Kind = roll < (redoable ? 78 : 90) ? Command::kUndo : Command::kRedo;
        }
        return c;
    }

    LogStep StepOf(const Command& c) const {
        if (c.Unlogged) return LogStep::UnloggedDeletion;
        switch (c.Kind) {
        case Command::kAdd: {
            const int n = model_.Find(c.Word);
            if (n >= 0) return model_.Nodes[n].Pronunciation != c.Pronunciation ? LogStep::NewPronunciation
                                                                                 : LogStep::AddToWord;
            return model_.KeyPresent(c.Word, kSlot, settings_) ? LogStep::AddWordExistingKey : LogStep::AddWordNewKey;
        }
        case Command::kDeleteTranslation: return LogStep::DeleteTranslation;
        case Command::kDeleteWord: return LogStep::DeleteWord;
        case Command::kUndo: return LogStep::UndoGroup;
        case Command::kRedo: return LogStep::RedoGroup;
        }
        return LogStep::AddToWord;
    }

    int RunOnEngine(const Command& c) {
        std::string tr = c.Translation;
        std::function<int()> edit;
        switch (c.Kind) {
        case Command::kAdd: edit = [&] { return lex::AddEntry(ctx_, c.Word, c.Pronunciation, tr, 1); }; break;
        case Command::kDeleteTranslation: edit = [&] { return lex::DeleteTranslation(ctx_, c.Word, tr); }; break;
        case Command::kDeleteWord: edit = [&] { return lex::DeleteWord(ctx_, c.Word); }; break;
        case Command::kUndo: return lex::UndoLastAction(ctx_);
        case Command::kRedo: return lex::RedoAction(ctx_);
        }
        const int r = lex::RunSlotCommand(ctx_, kSlot, edit);
        return r == lex::kCommandNoAccess ? -1 : r;
    }

    // What the files hold, after the next opening of the log (which settles
    // what a stopped writer left). False, with the reason, when they cannot
    // be read.
    bool Observe(SlotView& v, std::string& why) {
        if (lex::OpenActionLog(ctx_) != 1) {
            why = "the log does not open";
            return false;
        }
        v.Current = ctx_.LogState.Node;
        v.Written = ctx_.LogRecordsWritten;
        lex::CloseActionLog(ctx_);
        if (lex::OpenSlotFiles(ctx_, kSlot, lex::kOpenReadShared) != 1) {
            why = "the slot does not open";
            return false;
        }
        lex::NodeWalk walk = lex::WalkFromNode(kSlot, lex::kLowSentinelNode);
        walk.WithTranslations = true;
        std::vector<lex::WalkEntry> entries;
        int r;
        while ((r = lex::StepNodeWalk(ctx_, walk, 100000, 0, entries)) > 0) {
        }
        if (r < 0) {
            lex::CloseSlotFiles(ctx_);
            why = "the list does not read";
            return false;
        }
        v.Entries.clear();
        for (const lex::WalkEntry& e : entries) {
            std::string line = e.Word + "|" + e.Pronunciation;
            for (const lex::EntryTranslation& t : e.Translations) line += "|" + t.Text;
            v.Entries.push_back(line);
        }
        std::sort(v.Entries.begin(), v.Entries.end());
        v.Count = lex::ReadWordCount(ctx_);
        // The key index record by record: the key, when the record names a
        // node of that key (the sentinels theirs).
        const std::string& index = disk_->Files[settings_.KeyIndexPaths[kSlot]];
        const size_t records = index.size() / lex::KeyRecord::kSize;
        v.Keys.clear();
        for (size_t i = 0; i < records; ++i) {
            const lex::KeyRecord k =
                lex::KeyRecord::Decode(reinterpret_cast<const uint8_t*>(index.data()) + i * lex::KeyRecord::kSize);
            bool names;
            if (k.SortKey == lex::kLowSentinelKey)
                names = k.Node == lex::kLowSentinelNode;
            else if (k.SortKey == lex::kHighSentinelKey)
                names = k.Node == lex::kHighSentinelNode;
            else
                names = lex::ReadNodeAt(ctx_, k.Node) == 1 &&
                        lex::WordSortKey(ctx_.Node.Word, kSlot, settings_) == k.SortKey;
            v.Keys.push_back(names ? k.SortKey : -1);
        }
        if (index.size() % lex::KeyRecord::kSize != 0) v.Keys.push_back(-2);
        lex::CloseSlotFiles(ctx_);
        return true;
    }

    std::string Where(const Command& c, const Stop* stop) const {
        std::string out = "seed " + std::to_string(seed_) + " (LEX_SEQUENCE_SEED=" + std::to_string(seed_) +
                          " runs it alone), after:";
        for (const std::string& d : done_) out += " [" + d + "]";
        out += "\n  command [" + c.Name() + "] (" + lex::LogStepName(StepOf(c)) + ")";
        if (stop) out += ", " + stop->Name();
        return out;
    }

    // A failure of the stop being checked; one that repeats an earlier one
    // has no text.
    void Fail(Property p, const std::string& text) {
        caseFailures_.push_back(p);
        if (++figures_.Failures[p] <= static_cast<int>(kShownFailures) && !text.empty())
            figures_.Shown[p].push_back(text);
    }

    // Runs the command whole, checks it against the model, then from the
    // files before it under every stop. False when the engine and the model
    // part (the rest of the sequence would say nothing).
    bool RunCommand(const Command& c) {
        const MemoryDisk::Contents before = disk_->Files;
        const SlotModel modelBefore = model_;
        const LogStep step = StepOf(c);
        ++figures_.Commands;

        // Whole: its writes, and what the files grew by before each.
        std::vector<int64_t> grownBefore;
        disk_->Grown = 0;
        files_.BeforeWrite = [&](const std::string&) { grownBefore.push_back(disk_->Grown); };
        if (c.Unlogged) files_.FailWritesTo = kLogName;
        const int result = RunOnEngine(c);
        files_.BeforeWrite = nullptr;
        files_.FailWritesTo.clear();
        grownBefore.push_back(disk_->Grown);
        const int writes = static_cast<int>(grownBefore.size()) - 1;

        SlotModel after = modelBefore;
        after.LogRoom = c.Unlogged ? 0 : -1;
        const int expected = c.RunOn(after);
        after.LogRoom = -1;
        if (trace_)
            std::printf("[%s] gives %d (the model %d), %d writes\n", c.Name().c_str(), result, expected, writes);
        SlotView seen;
        std::string why;
        const SlotView wanted = after.View(kSlot, settings_);
        const bool agreed = Observe(seen, why) && result == expected && seen == wanted;
        if (!agreed) {
            // A deletion the log takes nothing of is left out of the sequence.
            Fail(c.Unlogged ? kUnlogged : kModel,
                 Where(c, nullptr) + "\n  result " + std::to_string(result) + ", the model's " +
                     std::to_string(expected) + "\n  found " + (why.empty() ? seen.Describe() : why) +
                     "\n  model " + wanted.Describe());
            if (!c.Unlogged) return false;
        }
        const MemoryDisk::Contents afterFiles = agreed ? disk_->Files : before;

        seenStops_.clear();
        settled_.clear();
        const std::vector<Outcome> outcomes = OutcomesOf(c, modelBefore, after);
        // On a full disk the log may take no more records while a deletion
        // can still flag its translations: it goes on without them.
        std::vector<Outcome> onFullDisk = outcomes;
        if (c.Deletes()) {
            const std::vector<Outcome> logged = LoggedOutcomesOf(c, modelBefore);
            onFullDisk.insert(onFullDisk.end(), logged.begin(), logged.end());
        }
        for (const Stop& stop : StopsOf(grownBefore)) {
            // A deletion killed while its log takes no write at all left
            // nothing that tells the next opening it stopped: not checked.
            if (c.Unlogged && stop.Kind == Stop::kKill) {
                ++figures_.Unchecked;
                continue;
            }
            RunStopped(c, step, stop, before, stop.Kind == Stop::kFullDisk ? onFullDisk : outcomes);
        }
        if (c.Unlogged) {
            // The log takes some of the records and then no more: the
            // deletion goes on, with those records in the log.
            int logWrites = 0;
            disk_->Files = before;
            files_.BeforeWrite = [&](const std::string& path) { logWrites += path == kLogName; };
            RunOnEngine(c);
            files_.BeforeWrite = nullptr;
            const std::vector<Outcome> logged = LoggedOutcomesOf(c, modelBefore);
            for (int k = 2; k <= logWrites; ++k) RunStopped(c, step, {Stop::kLogRefuses, k}, before, logged);
        }

        disk_->Files = afterFiles;
        if (agreed) {
            model_ = after;
            done_.push_back(c.Name());
        }
        return true;
    }

    // The number of records `c` writes on `m` (or takes back or applies again).
    static int RecordsOf(const Command& c, const SlotModel& m) {
        SlotModel whole = m;
        c.RunOn(whole);
        return std::abs(whole.Current - m.Current);
    }

    // The states a stopped command may leave.
    static std::vector<Outcome> OutcomesOf(const Command& c, const SlotModel& before, const SlotModel& after) {
        std::vector<Outcome> outcomes = {{"before", before, false}, {"after", after, true}};
        if (c.Appends() && before.Current < before.Written) {
            // Nothing of it is left, and the records for Redo went with its first record.
            Outcome dropped{"before, without the records for Redo", before, false};
            dropped.Model.Written = dropped.Model.Current;
            outcomes.push_back(dropped);
        }
        // A word deletion, Undo or Redo of many records stopped between two
        // of them, the log at the record it got to.
        if (c.Kind == Command::kAdd || c.Kind == Command::kDeleteTranslation) return outcomes;
        const int records = RecordsOf(c, before);
        for (int part = 1; part < records; ++part) {
            Outcome o{"stopped after " + std::to_string(part) + " of its records", before, false, true};
            o.Model.StopAfter = part;
            if (c.Unlogged) o.Model.LogRoom = 0;
            c.RunOn(o.Model);
            o.Model.StopAfter = o.Model.LogRoom = -1;
            outcomes.push_back(o);
        }
        return outcomes;
    }

    // The states a deletion leaves when the log takes some of its records.
    static std::vector<Outcome> LoggedOutcomesOf(const Command& c, const SlotModel& before) {
        std::vector<Outcome> logged;
        for (int room = 0; room <= RecordsOf(c, before); ++room) {
            Outcome o{std::to_string(room) + " records logged", before, true};
            o.Model.LogRoom = room;
            c.RunOn(o.Model);
            o.Model.LogRoom = -1;
            logged.push_back(o);
        }
        if (before.Current < before.Written) {
            // The records for Redo were no longer counted before the log
            // refused the first record, and it took nothing more.
            Outcome dropped = logged.front();
            dropped.Name += ", without the records for Redo";
            dropped.Model.Written = dropped.Model.Current;
            logged.push_back(dropped);
        }
        return logged;
    }

    // A kill before each write, and a full disk at each write that makes a
    // file longer: no room at all, and room for its first byte.
    static std::vector<Stop> StopsOf(const std::vector<int64_t>& grownBefore) {
        const int writes = static_cast<int>(grownBefore.size()) - 1;
        std::vector<Stop> stops;
        for (int k = 1; k <= writes; ++k) stops.push_back({Stop::kKill, k});
        for (int k = 0; k < writes; ++k) {
            const int64_t grows = grownBefore[k + 1] - grownBefore[k];
            if (grows <= 0) continue;
            stops.push_back({Stop::kFullDisk, k + 1, grownBefore[k]});
            if (grows > 1) stops.push_back({Stop::kFullDisk, k + 1, grownBefore[k] + 1});
        }
        return stops;
    }

    void RunStopped(const Command& c, LogStep step, const Stop& stop, const MemoryDisk::Contents& before,
                    const std::vector<Outcome>& outcomes) {
        disk_->Files = before;
        caseFailures_.clear();
        ++figures_.Stops;
        switch (stop.Kind) {
        case Stop::kKill: files_.StopAtChange(stop.Write); break;
        case Stop::kFullDisk: disk_->Room = stop.Room; break;
        case Stop::kLogRefuses:
            files_.FailWritesTo = kLogName;
            files_.FailAfterWrites = stop.Write - 1;
            break;
        }
        if (c.Unlogged) files_.FailWritesTo = kLogName;
        const int result = RunOnEngine(c);
        files_.ClearFaults();
        files_.FailWritesTo.clear();
        files_.FailAfterWrites = 0;
        disk_->Room = -1;
        // Files the command left as an earlier stop of it did, and with the
        // same result, go the same way from here.
        std::string left = std::to_string(result) + (stop.Kind == Stop::kKill ? 'k' : stop.Kind == Stop::kFullDisk ? 'd' : 'l');
        left += Contents();
        const auto seen = seenStops_.find(left);
        if (seen == seenStops_.end()) {
            Check(c, stop, result, outcomes);
            seenStops_.emplace(std::move(left), caseFailures_);
        } else {
            for (Property p : seen->second) ++figures_.Failures[p];
            caseFailures_ = seen->second;
        }
        const bool held = caseFailures_.empty();
        Figures::Row& row = figures_.Rows[{static_cast<int>(step), stop.Write}];
        ++row.Tried[stop.Kind];
        row.Held[stop.Kind] += held;
        figures_.Held += held;
    }

    void Check(const Command& c, const Stop& stop, int result, const std::vector<Outcome>& outcomes) {
        const Property content = stop.Kind == Stop::kLogRefuses ? kUnlogged : kBeforeOrAfter;
        if (files_.OpenCount() != 0) Fail(content, Where(c, &stop) + "\n  files stay open");
        SlotView seen;
        std::string why;
        if (!Observe(seen, why)) {
            Fail(content, Where(c, &stop) + "\n  " + why);
            return;
        }
        std::vector<SlotView> views;
        std::string expected;
        for (const Outcome& o : outcomes) {
            views.push_back(o.Model.View(kSlot, settings_));
            expected += "\n  " + o.Name + ": " + views.back().Describe();
        }
        const Outcome* match = nullptr;
        const Outcome* sameContent = nullptr;
        for (size_t i = 0; i < outcomes.size(); ++i) {
            if (!match && seen == views[i]) match = &outcomes[i];
            if (!sameContent && seen.SameContent(views[i])) sameContent = &outcomes[i];
        }
        const std::string found = "\n  result " + std::to_string(result) + ", found: " + seen.Describe() + expected;
        if (!match) {
            if (!sameContent)
                Fail(content, Where(c, &stop) + found);
            else if (seen.Keys != views[sameContent - outcomes.data()].Keys)
                Fail(kKeyIndex, Where(c, &stop) + found);
            else
                Fail(kLogPosition, Where(c, &stop) + found);
            return;
        }
        if (match->Part) Fail(kWholeOrNothing, Where(c, &stop) + found);
        if (stop.Kind == Stop::kLogRefuses && result != 1)
            Fail(kUnlogged, Where(c, &stop) + "\n  the deletion reported " + std::to_string(result) + found);
        if (stop.Kind == Stop::kFullDisk && result == 1 && !match->Done)
            Fail(kBeforeOrAfter, Where(c, &stop) + "\n  reported done, and not done" + found);

        // One Undo and one Redo from there (once for each state the
        // files were settled in).
        const auto settled = settled_.emplace(Contents() + match->Name, true);
        if (!settled.second) {
            if (!settled.first->second) Fail(kUndoRedo, std::string());
            return;
        }
        SlotModel m = match->Model;
        for (bool undo : {true, false}) {
            const int wanted = undo ? m.Undo() : m.Redo();
            const int got = undo ? lex::UndoLastAction(ctx_) : lex::RedoAction(ctx_);
            SlotView now;
            const SlotView model = m.View(kSlot, settings_);
            if (!Observe(now, why) || got != wanted || now != model) {
                Fail(kUndoRedo, Where(c, &stop) + ", found " + match->Name + "\n  then " +
                                    (undo ? "Undo" : "Redo") + " gives " + std::to_string(got) + " (the model " +
                                    std::to_string(wanted) + "): " + (why.empty() ? now.Describe() : why) +
                                    "\n  model: " + model.Describe());
                settled.first->second = false;
                return;
            }
        }
    }
};

int FromEnvironment(const char* name, int otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : otherwise;
}

#ifdef _WIN32
constexpr int kDefaultSequences = 3000;  // the Windows build is not sanitized
#else
constexpr int kDefaultSequences = 400;
#endif
constexpr int kCommandsPerSequence = 10;

// The sequences are run once for all the tests below.
const Figures& Sweep() {
    static const Figures figures = [] {
        Figures f;
        const int alone = FromEnvironment("LEX_SEQUENCE_SEED", 0);
        SequenceRun run(f, alone > 0);
        if (!run.Ready()) {
            f.Failures[kModel] = 1;
            f.Shown[kModel].push_back("the slot and the log could not be made");
            return f;
        }
        if (alone > 0) {
            run.Run(static_cast<unsigned>(alone), kCommandsPerSequence);
        } else {
            const int sequences = FromEnvironment("LEX_SEQUENCES", kDefaultSequences);
            for (int seed = 1; seed <= sequences; ++seed) run.Run(static_cast<unsigned>(seed), kCommandsPerSequence);
        }
        std::printf("sequences %d, commands %d, stops tried %d, held %d; kills of deletions whose log takes no "
                    "write, not checked: %d\n",
                    f.Sequences, f.Commands, f.Stops, f.Held, f.Unchecked);
        std::string never;
        for (LogStep step : lex::kLogSteps) {
            const auto first = f.Rows.lower_bound({static_cast<int>(step), 0});
            if (first == f.Rows.end() || first->first.first != static_cast<int>(step))
                never += std::string(" ") + lex::LogStepName(step);
        }
        if (!never.empty()) std::printf("steps never stopped:%s\n", never.c_str());
        std::printf("%-24s %13s %13s %13s\n", "row", "killed", "disk full", "log refuses");
        auto cell = [](int held, int tried) {
            return tried ? std::to_string(held) + "/" + std::to_string(tried) : std::string("-");
        };
        for (const auto& [key, row] : f.Rows)
            std::printf("%-24s %13s %13s %13s\n",
                        lex::LogProtocolRow(static_cast<LogStep>(key.first), key.second).c_str(),
                        cell(row.Held[Stop::kKill], row.Tried[Stop::kKill]).c_str(),
                        cell(row.Held[Stop::kFullDisk], row.Tried[Stop::kFullDisk]).c_str(),
                        cell(row.Held[Stop::kLogRefuses], row.Tried[Stop::kLogRefuses]).c_str());
        return f;
    }();
    return figures;
}

void ExpectHeld(Property p) {
    const Figures& f = Sweep();
    std::string shown;
    for (const std::string& s : f.Shown[p]) shown += "\n" + s;
    EXPECT_EQ(0, f.Failures[p]) << "of " << f.Stops << " stops in " << f.Sequences << " sequences; the first:" << shown;
}

TEST(CommandSequencesTest, WholeCommandsDoWhatTheModelDoes) { ExpectHeld(kModel); }

TEST(CommandSequencesTest, StoppedCommandLeavesTheSlotAsBeforeOrAfter) { ExpectHeld(kBeforeOrAfter); }

TEST(CommandSequencesTest, StoppedCommandLeavesOneKeyRecordPerKey) { ExpectHeld(kKeyIndex); }

TEST(CommandSequencesTest, StoppedCommandLeavesTheLogPositionWithTheSlot) { ExpectHeld(kLogPosition); }

TEST(CommandSequencesTest, OneUndoAndOneRedoAreExactAfterAStop) { ExpectHeld(kUndoRedo); }

TEST(CommandSequencesTest, DeletionGoesOnWhenTheLogTakesNoMore) { ExpectHeld(kUnlogged); }

TEST(CommandSequencesTest, StoppedCommandIsNotLeftHalfWay) { ExpectHeld(kWholeOrNothing); }

}  // namespace
