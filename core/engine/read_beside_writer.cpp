/*
 * Supplies the retry's helpers: a report goes to the held list while one is set, else to the error
 * hook, and a slot counts as being written when a deny-write open of its node file is refused.
 */
#include "read_beside_writer.h"

namespace lex {
namespace detail {

void ReportImpossible(EngineContext& ctx, const std::string& text, const std::string& caption) {
    if (ctx.HeldReports)
        ctx.HeldReports->emplace_back(text, caption);
    else
        ctx.Hooks.ReportEngineError(text, caption);
}

bool WriterAtWork(EngineContext& ctx, int slot) {
    const FileHandle h = ctx.Files.Open(ctx.Settings.NodePaths[slot], kOpenReadDenyWrite);
    if (h == kNoFile) return true;
    ctx.Files.Close(h);
    return false;
}

}  // namespace detail
}  // namespace lex
