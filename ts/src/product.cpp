/*
 * Ties the keyboard session to Windows and to ts2000.ini. Quick-switch buttons are read and
 * written key by key, and in editor-only mode the session's button data comes from the command
 * line's file instead. The hook library is loaded from the program folder and hooks the keyboard
 * of all threads; a failed install unloads it again. The rest finds other windows of the product
 * by title, starts the resident program and lists the installed Windows layouts.
 */
#include "product.h"

#include "core/settings/ts2000_ini.h"
#include "ts_program.h"
#include "ts/texts/ts_text_ids.h"
#include "winlib/program_starter.h"

namespace tsapp {

// In editor-only mode only Data is set: the edited path without its last four characters, so
// "C:\x\edited.tsb" gives "C:\x\edited". A path shorter than four characters gives an empty Data.
// The other fields keep their defaults.
QuickButton LoadQuickButton(Program& program, int index) {
    QuickButton b;
    if (program.EditorOnly()) {
        const std::string& path = program.Line.EditorFilePath;
        b.Data = path.size() >= 4 ? path.substr(0, path.size() - 4) : std::string();
        return b;
    }
    const lex::Ts2000IniFile ts2000;
    b.ShortName = ts2000.ReadText(lex::Ts2000Key::QuickButtonShortName, index);
    b.Name = ts2000.ReadText(lex::Ts2000Key::QuickButtonName, index);
    // A stored default mark on a valid button is replaced with that button's UI text, ten text ids
    // apart per button: button 3 takes kTextKeyboardName0 + 30. The text is cut to the long name
    // size.
    if (b.Name == ts::kDefaultNameMark && ts::IsQuickButton(index))
        b.Name = ts::CutText(program.Text(ts::kTextKeyboardName0 + 10 * index), ts::kLongNameSize);
    b.Data = ts2000.ReadText(lex::Ts2000Key::QuickButtonData, index);
    b.WindowsLayout = ts2000.ReadInt(lex::Ts2000Key::QuickButtonWindowsLayout, index);
    return b;
}

// Each text is cut to its size before it is written, so the stored values stay within their
// limits.
void SaveQuickButton(int index, const QuickButton& b) {
    const lex::Ts2000IniFile ts2000;
    ts2000.WriteText(lex::Ts2000Key::QuickButtonShortName, ts::CutText(b.ShortName, ts::kShortNameSize), index);
    ts2000.WriteText(lex::Ts2000Key::QuickButtonName, ts::CutText(b.Name, ts::kLongNameSize), index);
    ts2000.WriteText(lex::Ts2000Key::QuickButtonData, ts::CutText(b.Data, ts::kDataSize), index);
    ts2000.WriteInt(lex::Ts2000Key::QuickButtonWindowsLayout, b.WindowsLayout, index);
}

// Removes any earlier hook and library first, so a second install does not leave the first one
// loaded.
HookLibrary::Result HookLibrary::Install(const std::string& path) {
    Remove();
    library_ = ::LoadLibraryA(path.c_str());
    if (!library_) return Result::NoLibrary;
    const auto procedure = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void*>(::GetProcAddress(library_, ts::kHookProcedureName)));
    // A thread id of 0 hooks every thread of the desktop, with the procedure taken from the loaded
    // library. A missing procedure leaves hook_ null, which takes the failure path below.
    if (procedure) hook_ = ::SetWindowsHookExA(WH_KEYBOARD, procedure, library_, 0);
    if (!hook_) {
        // Without its hook the library is of no use: the keyboard stays off.
        ::FreeLibrary(library_);
        library_ = nullptr;
        return Result::NoProcedure;
    }
    return Result::Installed;
}

// Unhooks before freeing, so the procedure is never unloaded while it is still hooked. Both
// handles are cleared, so further calls do nothing.
void HookLibrary::Remove() {
    if (hook_) ::UnhookWindowsHookEx(hook_);
    if (library_) ::FreeLibrary(library_);
    hook_ = nullptr;
    library_ = nullptr;
}

HookLibrary::Result ProgramHookLibrary::Install() {
    // The library name is appended to the program directory with no separator added.
    return library_.Install(program_.ProgramDirectory() + ts::kHookLibraryName);
}

bool Ts2000ProductValues::SaveLast() { return ts2000_.ReadInt(lex::Ts2000Key::SaveLast) == 1; }

void Ts2000ProductValues::WriteLastQuickButton(int index) { ts2000_.WriteInt(lex::Ts2000Key::LastQuickButton, index); }

bool Ts2000ProductValues::AskToFinish() { return ts2000_.ReadInt(lex::Ts2000Key::AskToFinish) == 1; }

bool Ts2000ProductValues::HideAtStart() { return ts2000_.ReadInt(lex::Ts2000Key::HideAtStart) == 1; }

std::string Ts2000ProductValues::ActiveKeyboard() { return ts2000_.ReadText(lex::Ts2000Key::ActiveKeyboard); }

void Ts2000ProductValues::WriteActiveKeyboard(const std::string& path) {
    ts2000_.WriteText(lex::Ts2000Key::ActiveKeyboard, path);
}

int Ts2000ProductValues::ActiveQuickButton(int missing) {
    return ts2000_.ReadIntOr(lex::Ts2000Key::ActiveQuickButton, missing);
}

// A negative index writes an empty value rather than a number.
void Ts2000ProductValues::WriteActiveQuickButton(int index) {
    ts2000_.WriteText(lex::Ts2000Key::ActiveQuickButton, index < 0 ? std::string() : std::to_string(index));
}

void Ts2000ProductValues::WriteInstallCount(int count) { ts2000_.WriteInt(lex::Ts2000Key::InstallCount, count); }

// Goes through LoadQuickButton, so in editor-only mode this is the edited file without its
// extension, not the ini value.
std::string Ts2000ProductValues::QuickButtonData(int index) { return LoadQuickButton(program_, index).Data; }

ts::QuickButtonNames Ts2000ProductValues::QuickButtonNamesOf(int index) {
    const QuickButton button = LoadQuickButton(program_, index);
    return {button.ShortName, button.Name};
}

// Read straight from ts2000.ini, so editor-only mode does not change it.
int Ts2000ProductValues::QuickButtonWindowsLayout(int index) {
    return ts2000_.ReadInt(lex::Ts2000Key::QuickButtonWindowsLayout, index);
}

namespace {

// Passed to the callback through the LPARAM of EnumWindows.
struct ProductSearch {
    HWND except;
    bool found;
};

// Always returns TRUE, so enumeration goes on over every top-level window even after a match. The
// zeroed buffer and the size minus one keep the title terminated.
BOOL CALLBACK FindProductWindow(HWND hwnd, LPARAM lp) {
    auto& search = *reinterpret_cast<ProductSearch*>(lp);
    if (hwnd == search.except) return TRUE;
    char title[400] = {};
    ::GetWindowTextA(hwnd, title, static_cast<int>(sizeof title - 1));
    if (ts::IsProductTitle(title)) search.found = true;
    return TRUE;
}

}  // namespace

bool ProductWindowPresent(HWND except) {
    ProductSearch search{except, false};
    ::EnumWindows(FindProductWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool StartResidentProgram(const std::string& programDirectory) {
    return wl::StartSucceeded(wl::Starter().Start(ts::ResidentCommand(programDirectory), SW_SHOWNORMAL));
}

// Returns the number of layouts written, at most `room`.
int InstalledLayouts(HKL* layouts, int room) { return ::GetKeyboardLayoutList(room, layouts); }

}  // namespace tsapp
