// Times an import run through a job dialog (the pacing every long job's
// dialog shares: the import, the export, the archive save and load, the
// full-text search) against the same import run without a window, in one
// run, alternated, each on freshly emptied slot files; prints the median of
// the ratios. The dialog's time runs from the start of the job to its end.
// Windows build only.
//   lexbulk_dialog_bench [entries] [rounds]    (default 3000 entries, 5 rounds)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/ui/job_dialog.h"
#include "lexbulk/bench/import_text.h"
#include "lexbulk/jobs/import_job.h"

namespace {

using Clock = std::chrono::steady_clock;

// The pacing of the bulk utility's dialogs.
constexpr UINT_PTR kTimer = 1;
constexpr UINT kPeriodMs = 10;
constexpr std::chrono::milliseconds kBudget(8);
constexpr int kProgressText = 201;

class BenchDialog : public lex::JobDialog {
public:
    explicit BenchDialog(lex::Stepper& job) : lex::JobDialog(nullptr, L"JOB"), job_(job) {
        SetProgressControls(kProgressText);
        SetTiming(kTimer, kPeriodMs, kBudget);
    }

    // From the start of the job to its end (the dialog's own making and
    // closing not counted).
    double Seconds() const { return std::chrono::duration<double>(ended_ - started_).count(); }

protected:
    void SetupWindow() override {
        lex::JobDialog::SetupWindow();
        started_ = Clock::now();
        StartJob(job_);
    }
    void JobEnded(lex::Stepper&) override {
        ended_ = Clock::now();
        CloseWindow(IDOK);
    }

private:
    lex::Stepper& job_;
    Clock::time_point started_, ended_;
};

}  // namespace

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::atol(argv[1]) : 3000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("lexbulk-dialog-bench-" + std::to_string(std::random_device()()));
    fs::create_directories(base / "cd");
    fs::create_directories(base / "disk");
    lex::DictionarySettings settings;
    lex::FillSlotPaths(settings, (base / "cd").string(), (base / "disk").string());
    for (int s = 0; s < lex::kSlotCount; ++s) settings.SortType[s] = static_cast<int16_t>(lex::DefaultSortType(s));
    settings.ActionLogPath = (base / "akce0.idx").string();
    auto files = lex::MakePlatformFileSystem();
    lex::RecordingDisplay display;
    lex::RecordingHooks hooks;
    lex::EngineContext ctx(settings, *files, display, hooks);

    const std::string text = (base / "entries.txt").string();
    const std::string bytes = lexbulk::GeneratedImportText(count);
    const lex::FileHandle out = files->Create(text);
    const bool written = out != lex::kNoFile && files->Write(out, bytes.data(), static_cast<uint32_t>(bytes.size())) ==
                                                    static_cast<int32_t>(bytes.size());
    if (!files->Close(out) || !written) {
        std::fprintf(stderr, "lexbulk_dialog_bench: cannot write %s\n", text.c_str());
        return 1;
    }
    // One import on emptied files: seconds, or -1 when it did not end well.
    auto importOnce = [&](bool dialog) {
        if (lex::CreateSlotFiles(ctx, 0) != 1 || lex::CreateActionLog(ctx, settings.ActionLogPath) != 1) return -1.0;
        lexbulk::ImportJob job(ctx, nullptr);
        lexbulk::ImportRequest request;
        request.Path = text;
        job.SetRequest(request);
        double seconds = 0;
        if (dialog) {
            BenchDialog window(job);
            window.Execute();
            seconds = window.Seconds();
        } else {
            const auto start = Clock::now();
            lex::RunToEnd(job, lex::SystemClock(), kBudget);
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        return job.State() == lex::JobState::Done && job.Count() == count ? seconds : -1.0;
    };
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const double alone = importOnce(false), shown = importOnce(true);
        if (alone <= 0 || shown <= 0) {
            std::fprintf(stderr, "lexbulk_dialog_bench: an import failed (round %d)\n", round);
            return 1;
        }
        ratios.push_back(shown / alone);
        std::printf("round %d: %ld entries, without a dialog %.2f s, through the dialog %.2f s: %.2f\n", round, count,
                    alone, shown, shown / alone);
        std::fflush(stdout);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("lexbulk_dialog_bench: entries=%ld rounds=%d dialog_to_alone_median=%.2f\n", count, rounds,
                ratios[ratios.size() / 2]);
    std::error_code ec;
    fs::remove_all(base, ec);
    return 0;
}
