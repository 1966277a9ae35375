// Runs the import, export and archive steppers on a generated slot and prints
// entries per second. Usage: lexbulk_bench [entries] [folder]
//   entries: how many entries the generated text holds (default 150000)
//   folder:  where the slots and files go (default: a new temporary folder)
// lexbulk_bench --undo [entries] [rounds] times the import of the entries
// into emptied files, one Undo of it and one Redo, round after round (default
// 294536 entries, 3 rounds), and prints the median of each with the ratios
// Undo/import and Redo/import; one more round on a counting file system gives
// the calls of the file layer per entry.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/files/testing/faulty_file_system.h"
#include "lexbulk/bench/import_text.h"
#include "lexbulk/jobs/archive_jobs.h"
#include "lexbulk/jobs/export_job.h"
#include "lexbulk/jobs/import_job.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The budget of one dialog tick.
constexpr std::chrono::milliseconds kBudget(8);

bool RunJob(const char* name, lexbulk::BulkJob& job, long entries) {
    const auto start = Clock::now();
    const lex::JobState state = lex::RunToEnd(job, lex::SystemClock(), kBudget);
    const double s = Seconds(start);
    std::printf("%-22s %8ld entries %8.2f s %10.0f entries/s  (%s)\n", name, entries, s, s > 0 ? entries / s : 0.0,
                state == lex::JobState::Done ? "done" : "FAILED");
    return state == lex::JobState::Done;
}

std::filesystem::path NewFolder() {
    return std::filesystem::temp_directory_path() / ("lexbulk-bench-" + std::to_string(std::random_device()()));
}

// The slot paths and sort types of a bench folder.
lex::DictionarySettings BenchSettings(const std::filesystem::path& base) {
    std::filesystem::create_directories(base / "cd");
    std::filesystem::create_directories(base / "disk");
    lex::DictionarySettings settings;
    lex::FillSlotPaths(settings, (base / "cd").string(), (base / "disk").string());
    for (int s = 0; s < lex::kSlotCount; ++s) settings.SortType[s] = static_cast<int16_t>(lex::DefaultSortType(s));
    settings.ActionLogPath = (base / "akce0.idx").string();
    return settings;
}

// Empty files of slots 0 and 2 and an empty action log.
bool CreateSlots(lex::EngineContext& ctx) {
    return lex::CreateSlotFiles(ctx, 0) == 1 && lex::CreateSlotFiles(ctx, 2) == 1 &&
           lex::CreateActionLog(ctx, ctx.Settings.ActionLogPath) == 1;
}

// The text: word, pronunciation, translation per entry, words in random order.
// Empty, said on the error output, when it cannot be written.
std::string WriteEntries(const std::filesystem::path& base, long count) {
    const std::string text = (base / "entries.txt").string();
    const std::string bytes = lexbulk::GeneratedImportText(count);
    auto files = lex::MakePlatformFileSystem();
    if (lex::WriteFileReplacing(*files, text, bytes) == lex::WriteOutcome::Done) return text;
    std::fprintf(stderr, "cannot write %s\n", text.c_str());
    return std::string();
}

bool Import(lex::EngineContext& ctx, const std::string& text) {
    lexbulk::ImportJob import(ctx, nullptr);
    lexbulk::ImportRequest in;
    in.Path = text;
    import.SetRequest(in);
    return lex::RunToEnd(import, lex::SystemClock(), kBudget) == lex::JobState::Done;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Import, Undo and Redo of the same entries, round after round, each round
// on emptied files; then one round counting the calls of the file layer.
int UndoBench(long count, int rounds) {
    const std::filesystem::path base = NewFolder();
    const lex::DictionarySettings settings = BenchSettings(base);
    const std::string text = WriteEntries(base, count);
    if (text.empty()) return 1;
    std::printf("%ld generated entries in %s, %d rounds\n", count, base.string().c_str(), rounds);
    enum { kImport, kUndo, kRedo, kPhases };
    static const char* kNames[kPhases] = {"import", "undo", "redo"};
    std::vector<double> seconds[kPhases];
    long calls[kPhases][3] = {};
    bool ok = true;
    for (int round = 0; round <= rounds && ok; ++round) {
        const bool counting = round == rounds;
        lex::testing::FaultyFileSystem counter;
        auto platform = lex::MakePlatformFileSystem();
        lex::FileSystem& files = counting ? static_cast<lex::FileSystem&>(counter) : *platform;
        lex::RecordingDisplay display;
        lex::RecordingHooks hooks;
        lex::EngineContext ctx(settings, files, display, hooks);
        if (!CreateSlots(ctx)) {
            std::fprintf(stderr, "cannot create the slots in %s\n", base.string().c_str());
            return 1;
        }
        for (int phase = 0; phase < kPhases && ok; ++phase) {
            const int opens = counter.Opens, reads = counter.Reads, writes = counter.Writes;
            const auto start = Clock::now();
            ok = phase == kImport ? Import(ctx, text)
                                  : (phase == kUndo ? lex::UndoLastAction(ctx) : lex::RedoAction(ctx)) == 1;
            const double s = Seconds(start);
            if (!ok) std::fprintf(stderr, "%s FAILED\n", kNames[phase]);
            if (counting) {
                calls[phase][0] = counter.Opens - opens;
                calls[phase][1] = counter.Reads - reads;
                calls[phase][2] = counter.Writes - writes;
            } else {
                seconds[phase].push_back(s);
                std::printf("round %d %-6s %8.2f s\n", round + 1, kNames[phase], s);
            }
        }
    }
    if (ok) {
        const double import = Median(seconds[kImport]);
        for (int phase = 0; phase < kPhases; ++phase)
            std::printf("%-6s median %8.2f s  %5.2f x import  per entry: %6.3f opens %6.2f reads %6.2f writes\n",
                        kNames[phase], Median(seconds[phase]), import > 0 ? Median(seconds[phase]) / import : 0.0,
                        double(calls[phase][0]) / count, double(calls[phase][1]) / count,
                        double(calls[phase][2]) / count);
    }
    std::filesystem::remove_all(base);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--undo")
        return UndoBench(argc > 2 ? std::atol(argv[2]) : 294536, argc > 3 ? std::max(1, std::atoi(argv[3])) : 3);
    const long count = argc > 1 ? std::atol(argv[1]) : 150000;
    std::filesystem::path base = argc > 2 ? std::filesystem::path(argv[2]) : NewFolder();
    const lex::DictionarySettings settings = BenchSettings(base);
    auto files = lex::MakePlatformFileSystem();
    lex::RecordingDisplay display;
    lex::RecordingHooks hooks;
    lex::EngineContext ctx(settings, *files, display, hooks);
    if (!CreateSlots(ctx)) {
        std::fprintf(stderr, "cannot create the slots in %s\n", base.string().c_str());
        return 1;
    }
    const std::string text = WriteEntries(base, count);
    if (text.empty()) return 1;
    std::printf("%ld generated entries in %s\n", count, base.string().c_str());

    lexbulk::ImportJob import(ctx, nullptr);
    lexbulk::ImportRequest in;
    in.Path = text;
    import.SetRequest(in);
    bool ok = RunJob("import", import, count);

    for (bool sorted : {false, true}) {
        lexbulk::ExportJob job(ctx);
        lexbulk::ExportRequest r;
        r.Path = (base / (sorted ? "sorted.txt" : "quick.txt")).string();
        r.Sorted = sorted;
        job.SetRequest(r);
        ok = RunJob(sorted ? "export sorted" : "export quick", job, count) && ok;
    }

    lexbulk::SlotSelection slot0{};
    slot0[0] = true;
    const std::string archive = (base / "archive.ars").string();
    lexbulk::ArchiveSaveJob save(ctx);
    save.SetRequest(archive, slot0);
    ok = RunJob("archive save", save, count) && ok;
    // Load into emptied files of the same slot.
    lex::CreateSlotFiles(ctx, 0);
    lex::CreateActionLog(ctx, settings.ActionLogPath);
    lexbulk::ArchiveLoadJob load(ctx);
    load.SetRequest(archive, slot0);
    ok = RunJob("archive load", load, count) && ok;

    if (argc <= 2) std::filesystem::remove_all(base);
    return ok ? 0 : 1;
}
