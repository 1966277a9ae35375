/*
 * Builds and runs the main window of the bulk utility. TDrawApp reads the UI language and code
 * page from the settings, creates the fonts and then a TFOkno. The frame's CreateFrame lays out
 * the toolbar, an optional status bar and the menu of that language before the window exists, and
 * SetupWindow then loads the start settings and sizes the word history. Each menu command opens
 * one modal dialog on the shared Program, and the Ce enablers put the current language's texts on
 * their commands. A configuration change that asks for it restarts the utility as a new process
 * and closes this one.
 */
#include "lexbulk_frame.h"

#include "bulk_dialogs.h"
#include "core/dialogs/settings_dialogs.h"
#include "core/texts/text_ids.h"
#include "lexbulk_ids.h"
#include "lexbulk/menu_names.h"
#include "lexbulk/toolbar_bitmaps.h"
#include "winlib/program_starter.h"
#include "winlib/text.h"

namespace lexbulk {

// Only languages 0 to 8 have a menu name. Any other value, such as 9, yields null, and CreateFrame
// then leaves the frame without a menu.
const wchar_t* MenuName(int uiLanguage) {
    if (uiLanguage < 0 || uiLanguage > 8) return nullptr;
    return kMenuNames[uiLanguage];
}

WL_BEGIN_MESSAGE_TABLE(TFOkno, wl::FrameWindow)
    WL_COMMAND(IDCANCEL, CmNothing)
    WL_COMMAND(CM_BULK_END, CmExit)
    WL_COMMAND(CM_BULK_EXPORT, CmExport)
    WL_ENABLER(CM_BULK_EXPORT, CeExport)
    WL_COMMAND(CM_BULK_IMPORT, CmImport)
    WL_ENABLER(CM_BULK_IMPORT, CeImport)
    WL_COMMAND(CM_BULK_LOAD_WORDS, CmLoadWords)
    WL_ENABLER(CM_BULK_LOAD_WORDS, CeLoadWords)
    WL_COMMAND(CM_BULK_ARCHIVE_LOAD, CmArchiveLoad)
    WL_ENABLER(CM_BULK_ARCHIVE_LOAD, CeArchiveLoad)
    WL_COMMAND(CM_BULK_ARCHIVE_SAVE, CmArchiveSave)
    WL_ENABLER(CM_BULK_ARCHIVE_SAVE, CeArchiveSave)
    WL_COMMAND(CM_BULK_INITIALISATION, CmInitialisation)
    WL_COMMAND(CM_BULK_HELP, CmHelp)
    WL_ENABLER(CM_BULK_HELP, CeHelp)
    // The settings dialogs shared with lexora.
    WL_COMMAND(CM_BULK_CONFIGURATION, CmConfiguration)
    WL_COMMAND(CM_BULK_FONT_SETUP, CmFontSetup)
    WL_COMMAND(CM_BULK_SORT_SETUP, CmSortSetup)
    WL_ENABLER(CM_BULK_SORT_SETUP, CeSortSetup)
    WL_COMMAND(CM_BULK_ABOUT, CmAbout)
WL_END_MESSAGE_TABLE()

TFOkno::TFOkno(Program& program)
    : wl::FrameWindow(program.Texts.LoadText(lex::kTextUtilitiesCaption), nullptr), program_(program),
      toolbar_(this), status_(this) {}

// barFont_ is created in CreateFrame and handed to the toolbar, so the frame owns it and frees it
// here.
TFOkno::~TFOkno() {
    if (barFont_) ::DeleteObject(barFont_);
}

bool TFOkno::CreateFrame() {
    HDC dc = ::GetDC(nullptr);
    // A negative height asks GDI for a character height of 10 points at the screen's vertical DPI.
    // At 96 DPI, MulDiv(10, 96, 72) is 13 (960/72 rounded), giving -13.
    const int height = -MulDiv(10, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    ::ReleaseDC(nullptr, dc);
    barFont_ = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"MS Sans Serif");
    toolbar_.SetFont(barFont_);
    // Each entry with command 0 becomes a separator. The 13 entries give 7 bitmap buttons and 6
    // separators, and TB_BUTTONCOUNT reports all 13.
    struct Button { int bitmap; UINT command; };
    static const Button buttons[] = {
        {0, 0}, {0, 0}, {0, 0},
        {kBitmapExport, CM_BULK_EXPORT}, {kBitmapImport, CM_BULK_IMPORT}, {0, 0},
        {kBitmapLoadWords, CM_BULK_LOAD_WORDS}, {0, 0},
        {kBitmapArchiveLoad, CM_BULK_ARCHIVE_LOAD}, {kBitmapArchiveSave, CM_BULK_ARCHIVE_SAVE}, {0, 0},
        {kBitmapHelp, CM_BULK_HELP}, {kBitmapAbout, CM_BULK_ABOUT},
    };
    for (const Button& b : buttons) {
        if (b.command == 0) {
            toolbar_.AddSeparator();
        } else {
            toolbar_.AddButton(b.bitmap, b.command, program_.Instance);
        }
    }
    // Only UI language 1 gets a status bar, and it is inserted at the bottom before the toolbar
    // goes on top.
    if (program_.Config.UiLanguage == 1) Insert(status_, Bottom);
    Insert(toolbar_, Top);
    if (const wchar_t* menu = MenuName(program_.Config.UiLanguage)) AssignMenu(menu, program_.Instance);
    // Returns whether the window was created, at 390 by 190 pixels in the default position with
    // the overlapped window style.
    return Create(CW_USEDEFAULT, CW_USEDEFAULT, 390, 190, WS_OVERLAPPEDWINDOW);
}

void TFOkno::SetupWindow() {
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG,
                   reinterpret_cast<LPARAM>(::LoadIconW(program_.Instance, MAKEINTRESOURCEW(IDI_LEXBULK))));
    lex::ProgramSettings& config = program_.Config;
    lex::LoadAtStart(
        program_.Settings, *program_.Files, [this](int id) { return std::string(program_.Texts.LoadText(id)); }, config);
    program_.History.ResetHistory();
    // The history is emptied before it is sized from the dictionary settings that LoadAtStart just
    // filled. A result other than 1 is reported, but setup goes on.
    if (program_.History.AllocHistory(config.Dictionary.HistorySize) != 1) {
        ::MessageBoxA(Handle(), "ERROR", "History alloc", MB_OK);
    }
    // After the base setup, the window is sized again to 390 by 190 and shown, without moving it
    // or changing its Z order.
    wl::FrameWindow::SetupWindow();
    ::SetWindowPos(Handle(), nullptr, 0, 0, 390, 190, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void TFOkno::Restart() {
    // Starts a new copy with the command line built from the program folder: the quoted executable
    // path followed by start, as the tests check. Whether or not that start succeeds, WM_CLOSE is
    // posted to this frame.
    if (!wl::StartSucceeded(wl::Starter().Start(StartCommandLine(program_.Config.ProgramFolder), SW_SHOW))) {
        ::MessageBoxA(nullptr, "Nelze", "e", MB_OK);
    }
    Post(WM_CLOSE);
}

// Posting WM_CLOSE lets the message loop close the frame after the command handler has returned.
void TFOkno::CmExit() { Post(WM_CLOSE); }

void TFOkno::CmExport() {
    // Each command builds its dialog on the stack and runs it modally. The dialog works directly
    // on the shared Program.
    TextJobDialog dialog(this, program_, TextJobDialog::kExport);
    dialog.Execute();
}

void TFOkno::CmImport() {
    TextJobDialog dialog(this, program_, TextJobDialog::kImport);
    dialog.Execute();
}

void TFOkno::CmLoadWords() {
    TLoadWordDialog dialog(this, program_);
    dialog.Execute();
}

void TFOkno::CmArchiveLoad() {
    ArchiveDialog dialog(this, program_, ArchiveDialog::kLoad);
    dialog.Execute();
}

void TFOkno::CmArchiveSave() {
    ArchiveDialog dialog(this, program_, ArchiveDialog::kSave);
    dialog.Execute();
}

void TFOkno::CmInitialisation() {
    TInicializaceWindow dialog(this, program_);
    dialog.Execute();
}

void TFOkno::CmHelp() {
    // ProgramFolder ends with a backslash, so the help file name taken from the texts is appended
    // directly.
    const std::string file = program_.Config.ProgramFolder + program_.Texts.LoadText(lex::kTextBulkHelpFile);
    ::WinHelpA(Handle(), file.c_str(), HELP_CONTENTS, 0);
}

// The settings dialogs shared with lexora. The utility has no keyboard
// coupling and no views that draw with the slot fonts.
void TFOkno::CmConfiguration() {
    lex::SettingsDialogHost host = lex::ProgramDialogHost(program_, IDI_LEXBULK);
    // A true result from RunConfiguration leads to Restart, which starts the new copy and closes
    // this frame.
    if (lex::RunConfiguration(this, host, nullptr)) Restart();
}

void TFOkno::CmFontSetup() {
    lex::SettingsDialogHost host = lex::ProgramDialogHost(program_, IDI_LEXBULK);
    lex::RunSettingsDialog<lex::TConfigFontWindow>(this, host);
}

void TFOkno::CmSortSetup() {
    lex::SettingsDialogHost host = lex::ProgramDialogHost(program_, IDI_LEXBULK);
    lex::RunSettingsDialog<lex::TSortWindow>(this, host);
}

void TFOkno::CmAbout() {
    lex::SettingsDialogHost host = lex::ProgramDialogHost(program_, IDI_LEXBULK);
    lex::RunSettingsDialog<lex::TAbout>(this, host);
}

// The enablers relabel their commands with texts of the current UI language each time the frame
// updates its commands. The load-words and archive ones also enable their commands explicitly.
void TFOkno::CeExport(wl::CommandEnabler& ce) { ce.SetText(program_.Texts.LoadText(lex::kTextMenuExport)); }
void TFOkno::CeImport(wl::CommandEnabler& ce) { ce.SetText(program_.Texts.LoadText(lex::kTextMenuImport)); }
void TFOkno::CeLoadWords(wl::CommandEnabler& ce) {
    ce.SetText(program_.Texts.LoadText(lex::kTextMenuLoadWords));
    ce.Enable(true);
}
void TFOkno::CeArchiveLoad(wl::CommandEnabler& ce) {
    ce.SetText(program_.Texts.LoadText(lex::kTextMenuReadBackup));
    ce.Enable(true);
}
void TFOkno::CeArchiveSave(wl::CommandEnabler& ce) {
    ce.SetText(program_.Texts.LoadText(lex::kTextMenuArchive));
    ce.Enable(true);
}
void TFOkno::CeSortSetup(wl::CommandEnabler& ce) {
    ce.SetText(program_.Texts.LoadText(lex::kTextMenuSortingSetup));
}
void TFOkno::CeHelp(wl::CommandEnabler& ce) { ce.SetText(program_.Texts.LoadText(lex::kTextBulkHelp)); }

// --- Application -------------------------------------------------------------

TDrawApp::~TDrawApp() { frame_.reset(); }

void TDrawApp::InitMainWindow() {
    // The value as stored: a language without a menu leaves the frame without
    // one (its texts are those of language 1).
    program_.Config.UiLanguage = program_.Settings.ReadInt(lex::Setting::UiLanguage);
    // The stored language number goes unchanged into Config, which drives the menu and status bar.
    // The texts take the value from ReadUiLanguage instead.
    program_.Texts.SetUiLanguage(program_.Settings.ReadUiLanguage());
    // This is set before the fonts and any window are created, so the frame and its bars are made
    // under the UI language's code page.
    wl::Window::SetDefaultCodePage(program_.UiCodePage());
    program_.CreateFonts();
    // frame_ owns the frame, and it becomes the main window only after CreateFrame has built it.
    frame_ = std::make_unique<TFOkno>(program_);
    frame_->CreateFrame();
    SetMainWindow(frame_.get());
}

int OwlMain(HINSTANCE instance, Program& program) {
    // The program folder is filled in from the module path before the app runs, so that help and
    // restart can build paths from it.
    program.Config.ProgramFolder = wl::ProgramFolderOf(wl::ModulePath(instance));
    TDrawApp app(instance, program);
    return app.Run();
}

}  // namespace lexbulk
