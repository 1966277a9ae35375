/*
 * Tests the library against real windows and real messages: message tables with inheritance,
 * dialog end codes, texts in code pages, control binding and creation, owner draw, subclass
 * chains, frame routing and the application loop. Most tests build a dialog from the IDD_TEST
 * template and drive it inside ExecuteWith, whose callback runs after set-up within the modal loop
 * and must end the dialog itself. Checks are made either inside that callback, while the windows
 * exist, or after Execute returns.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <memory>
#include <new>

#include <string>
#include <vector>

#include "winlib/testing.h"
#include "winlib/winlib.h"
#include "winlib_test_ids.h"

namespace {

using wl::testing::ClickButton;
using wl::testing::ExecuteWith;
using wl::testing::PostKey;
using wl::testing::WideText;

// A base dialog with two commands, and a derived one that answers one of them
// itself: the derived table must win, the base table must still be searched.
class BaseTestDialog : public wl::Dialog {
public:
    // Both test dialogs use the IDD_TEST template, so controls declared with only an id are bound
    // to its children.
    BaseTestDialog() : wl::Dialog(nullptr, IDD_TEST) {}
    WL_DECLARE_MESSAGE_TABLE();
    // Records, in order, which handler ran, for the routing test to compare.
    std::vector<std::string> log;

protected:
    void CmButton() { log.push_back("base 103"); }
    void CmMenu() { log.push_back("base 105"); }
};
WL_BEGIN_MESSAGE_TABLE(BaseTestDialog, wl::Dialog)
    WL_COMMAND(IDC_TEST_BUTTON, CmButton)
    WL_COMMAND(105, CmMenu)
WL_END_MESSAGE_TABLE()

class TestDialog : public BaseTestDialog {
public:
    WL_DECLARE_MESSAGE_TABLE();
    // Bound by id to the template's edit and list; both must have handles by the end of the base
    // set-up, which SetupWindow below records.
    wl::Edit edit{this, IDC_TEST_EDIT};
    wl::ListBox list{this, IDC_TEST_LIST};
    bool controlsBoundInSetup = false;

    // The flag is taken right after the base set-up, so it is false if binding the controls were
    // left until later.
    void SetupWindow() override {
        BaseTestDialog::SetupWindow();
        controlsBoundInSetup = edit.Handle() && list.Handle();
    }

private:
    // Same id as the base class's CmButton; the derived table is searched first, so only "own 103"
    // is logged for the button.
    void CmButton() { log.push_back("own 103"); }
    void EvEditChange() { log.push_back("change " + edit.GetText()); }
    void EvList(UINT code) { log.push_back("list " + std::to_string(code)); }
    // Returns wParam doubled, so the test can see a WL_MESSAGE handler's result come back from
    // SendMessageW: 21 gives 42.
    LRESULT EvDouble(WPARAM wp, LPARAM) { return static_cast<LRESULT>(wp * 2); }
};
WL_BEGIN_MESSAGE_TABLE(TestDialog, BaseTestDialog)
    WL_COMMAND(IDC_TEST_BUTTON, CmButton)
    WL_NOTIFY(IDC_TEST_EDIT, EN_CHANGE, EvEditChange)
    WL_CONTROL(IDC_TEST_LIST, EvList)
    WL_MESSAGE(WM_APP + 1, EvDouble)
WL_END_MESSAGE_TABLE()

TEST(MessageTable, RoutesMessagesCommandsAndNotificationsClassFirst) {
    TestDialog dlg;
    LRESULT doubled = 0;
    INT_PTR code = ExecuteWith(dlg, [&](wl::Dialog& d) {
        HWND h = d.Handle();
        ClickButton(h, IDC_TEST_BUTTON);
        // wParam 105 has a high word of 0, as a menu command does; only the base table handles
        // 105, which shows the base table is still searched.
        SendMessageW(h, WM_COMMAND, 105, 0);  // as from a menu
        // SetText makes the real edit send EN_CHANGE, and EvEditChange then already reads "abc".
        dlg.edit.SetText("abc");              // EN_CHANGE from the real control
        // LBN_DBLCLK is 2, which gives "list 2" in the log; WL_CONTROL passes the notification
        // code through.
        SendMessageW(h, WM_COMMAND, MAKEWPARAM(IDC_TEST_LIST, LBN_DBLCLK),
                     reinterpret_cast<LPARAM>(dlg.list.Handle()));
        doubled = SendMessageW(h, WM_APP + 1, 21, 0);
        ClickButton(h, IDOK);
    });
    EXPECT_EQ(code, IDOK);
    EXPECT_TRUE(dlg.controlsBoundInSetup);
    EXPECT_EQ(doubled, 42);
    // The log must follow the order of the calls above.
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"own 103", "base 105", "change abc", "list 2"}));
}

TEST(Dialog, EndCodes) {
    struct Case {
        const char* what;
        void (*act)(HWND);
        INT_PTR code;
    };
    // The key cases are posted, not sent, so that the modal loop's dialog manager turns Escape
    // into IDCANCEL and Enter into IDOK, as with a real key press.
    const Case cases[] = {
        {"OK button", [](HWND h) { ClickButton(h, IDOK); }, IDOK},
        {"Cancel button", [](HWND h) { ClickButton(h, IDCANCEL); }, IDCANCEL},
        {"Escape key", [](HWND h) { PostKey(GetDlgItem(h, IDC_TEST_EDIT), VK_ESCAPE); }, IDCANCEL},
        {"Enter key", [](HWND h) { PostKey(GetDlgItem(h, IDC_TEST_EDIT), VK_RETURN); }, IDOK},
        {"close request", [](HWND h) { SendMessageW(h, WM_CLOSE, 0, 0); }, IDCANCEL},
        {"CloseWindow(7)", [](HWND h) { static_cast<wl::Dialog*>(wl::Window::FromHandle(h))->CloseWindow(7); }, 7},
    };
    for (const Case& c : cases) {
        wl::Dialog dlg(nullptr, IDD_TEST);
        EXPECT_EQ(ExecuteWith(dlg, [&](wl::Dialog& d) { c.act(d.Handle()); }), c.code) << c.what;
        // Whichever way the dialog ended, the object no longer holds a handle afterwards.
        EXPECT_EQ(dlg.Handle(), nullptr) << c.what;
    }
    // A template id that is not in the resources makes Execute return -1 without running a loop.
    wl::Dialog missing(nullptr, 999);
    EXPECT_EQ(missing.Execute(), -1);
}

TEST(Dialog, TextsReadBackInTheirCodePage) {
    struct Case {
        UINT codePage;
        std::string bytes;
        std::wstring shown;
    };
    // Each case pairs bytes with the wide text that the test expects the window system to show for
    // them in that code page, and expects the same bytes to be read back.
    const Case cases[] = {
        {1250, "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd k\xf9\xf2", L"Příliš žluťoučký kůň"},
        {1251, "\xd1\xfa\xe5\xf8\xfc \xe6\xe5 \xe5\xf9\xb8 \xfd\xf2\xe8\xf5 \xe1\xf3\xeb\xee\xea", L"Съешь же ещё этих булок"},
        {1250, "Za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1", L"Zażółć gęślą jaźń"},
        {1252, "D\xe9j\xe0 vu, gar\xe7on", L"Déjà vu, garçon"},
    };
    for (const Case& c : cases) {
        TestDialog dlg;
        // Set before Execute, so controls with code page 0 use the dialog's code page through
        // their parent.
        dlg.SetCodePage(c.codePage);
        ExecuteWith(dlg, [&](wl::Dialog& d) {
            d.SetText(c.bytes);
            d.SetItemText(IDC_TEST_STATIC, c.bytes);
            dlg.edit.SetText(c.bytes);
            // AddString goes through ListBox, so widening the extent runs in every code page too.
            dlg.list.AddString(c.bytes);
            // What the window system shows...
            EXPECT_EQ(WideText(d.Handle()), c.shown);
            EXPECT_EQ(WideText(GetDlgItem(d.Handle(), IDC_TEST_STATIC)), c.shown);
            EXPECT_EQ(WideText(dlg.edit.Handle()), c.shown);
            // ...and what the program reads back.
            EXPECT_EQ(d.GetText(), c.bytes);
            EXPECT_EQ(d.GetItemText(IDC_TEST_STATIC), c.bytes);
            EXPECT_EQ(dlg.edit.GetText(), c.bytes);
            EXPECT_EQ(dlg.list.GetString(0), c.bytes);
            d.CloseWindow(IDOK);
        });
    }
}

// Texts by id from the program's lookup, each into its control, converted in
// the dialog's code page; the lookup is asked in the order of the list, and a
// control the template lacks is passed over.
TEST(Dialog, ItemTextsComeFromTheLookupInTheDialogsCodePage) {
    TestDialog dlg;
    dlg.SetCodePage(1250);
    std::vector<int> asked;
    // Logs each id it is asked for and returns bytes for ids 20 and 21; any other id gets "?".
    const wl::TextLookup lookup = [&](int id) {
        asked.push_back(id);
        return std::string(id == 20 ? "\x8erout\xe9 t\xe9ma" : id == 21 ? "&Zru\x9ait" : "?");
    };
    ExecuteWith(dlg, [&](wl::Dialog& d) {
        // Id 999 is not in the template, yet its text id 22 is still asked for and set nowhere;
        // text 20 is used twice and asked for twice, so nothing is cached.
        d.SetItemTexts(lookup, {{IDC_TEST_STATIC, 20}, {IDCANCEL, 21}, {999, 22}, {IDC_TEST_BUTTON, 20}});
        EXPECT_EQ(WideText(GetDlgItem(d.Handle(), IDC_TEST_STATIC)), L"Žrouté téma");
        EXPECT_EQ(WideText(GetDlgItem(d.Handle(), IDCANCEL)), L"&Zrušit");
        EXPECT_EQ(WideText(GetDlgItem(d.Handle(), IDC_TEST_BUTTON)), L"Žrouté téma");
        // IDOK is not in the list and keeps its text from the template.
        EXPECT_EQ(WideText(GetDlgItem(d.Handle(), IDOK)), L"OK");
        d.CloseWindow(IDOK);
    });
    EXPECT_EQ(asked, (std::vector<int>{20, 21, 22, 20}));
}

// The helper that layout tests rely on: a caption, label or button text or a
// list item longer than its room is reported, a short one is not; a list's
// horizontal scroll bar makes room for as much as its extent.
TEST(Testing, ClippedTextsOfLabelsButtonsCaptionsAndListItems) {
    // Id 0 selects the caption case, in which the text goes to the dialog's title.
    constexpr int kCaption = 0;
    struct Case {
        int id;
        const wchar_t* text;
        int extent;  // of the list, with a horizontal scroll bar when not 0
        bool clipped;
    };
    const Case cases[] = {
        {IDC_TEST_STATIC, L"Short", 0, false},
        {IDC_TEST_STATIC, L"Path to the Supplemented Vocabulary Files", 0, true},  // a second line, cut off
        {IDC_TEST_STATIC, L"Pathtothesupplementedvocabularyfiles", 0, true},       // one word, too wide
        {IDC_TEST_BUTTON, L"x", 0, false},
        {IDC_TEST_BUTTON, L"&Browse for it...", 0, true},
        {kCaption, L"Keyboard Configuration", 0, false},
        {kCaption, L"Existing Entry and/or its Translation Edit/Correction into Both Part of the Dictionary", 0,
         true},
        {IDC_TEST_LIST, L"Czech-German", 0, false},
        {IDC_TEST_LIST, L"Dictionary French-Czech of the user", 0, true},
        {IDC_TEST_LIST, L"Dictionary French-Czech of the user", 400, false},
        {IDC_TEST_LIST, L"Dictionary French-Czech of the user", 100, true},  // the extent too short
    };
    for (const Case& c : cases) {
        wl::Dialog dlg(nullptr, IDD_TEST);
        std::vector<std::wstring> clipped;
        ExecuteWith(dlg, [&](wl::Dialog& d) {
            HWND list = GetDlgItem(d.Handle(), IDC_TEST_LIST);
            if (c.id == kCaption) {
                SetWindowTextW(d.Handle(), c.text);
            } else if (c.id == IDC_TEST_LIST) {
                // The template's list has no horizontal scroll bar, so a list with WS_HSCROLL is
                // created in the same rectangle; ClippedTexts then counts its extent as room, so
                // 400 fits the long item and 100 does not.
                if (c.extent) {  // the same list with a horizontal scroll bar in its place
                    RECT r;
                    GetWindowRect(list, &r);
                    // Converts the screen rectangle into the dialog's client coordinates, which
                    // CreateWindowExW expects for a child.
                    MapWindowPoints(nullptr, d.Handle(), reinterpret_cast<POINT*>(&r), 2);
                    DestroyWindow(list);
                    list = CreateWindowExW(WS_EX_CLIENTEDGE, L"ListBox", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL |
                                           WS_HSCROLL | LBS_HASSTRINGS, r.left, r.top, r.right - r.left,
                                           r.bottom - r.top, d.Handle(), nullptr, nullptr, nullptr);
                    // Gives the new list the dialog's font so the measurements match those of the
                    // template's list.
                    SendMessageW(list, WM_SETFONT, SendMessageW(d.Handle(), WM_GETFONT, 0, 0), 0);
                    SendMessageW(list, LB_SETHORIZONTALEXTENT, c.extent, 0);
                }
                // Uses the raw message rather than wl::ListBox, so the extent is only what the
                // case set.
                SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.text));
            } else {
                SetDlgItemTextW(d.Handle(), c.id, c.text);
            }
            // Measured inside the loop, while the dialog and its controls still exist.
            clipped = wl::testing::ClippedTexts(d.Handle());
            d.CloseWindow(IDOK);
        });
        // Exactly one entry is expected, so every other text in the template must fit and only the
        // case's own text may be reported.
        EXPECT_EQ(clipped.size(), c.clipped ? 1u : 0u) << c.id << " " << wl::FromWide(c.text, CP_UTF8);
    }
}

// A character the code page has no byte for comes back as '?', never as a
// look-alike letter: "Łódź.txt" must not turn into the name of another file.
TEST(Text, CharactersOutsideTheCodePageComeBackAsQuestionMarks) {
    struct Case {
        UINT codePage;
        std::wstring shown;
        std::string bytes;
        bool fits;  // FitsCodePage: no '?' stands for a character
    };
    // A '?' in the bytes marks a character with no byte in that code page, so FitsCodePage is
    // false; a '?' that is already in the text still fits.
    const Case cases[] = {
        {1252, L"\u0141\u00f3d\u017a.txt", "?\xf3" "d?.txt", false},
        {1250, L"\u0141\u00f3d\u017a.txt", "\xa3\xf3" "d\x9f.txt", true},
        {1251, L"\u0130stanbul \u00e9t\u00e9", "?stanbul ?t?", false},
        {1250, L"\u00c0 la \u0107", "? la \xe6", false},
        {1250, L"\u02c8s\u0259\u028af\u0259", "?s??f?", false},  // a pronunciation in IPA
        {1250, L"what? d\u016fm", "what? d\xf9m", true},               // a '?' of its own
        {1251, L"\u0434\u043e\u043c", "\xe4\xee\xec", true},
        {1250, L"", "", true},
        {CP_UTF8, L"\u0141\u00f3d\u017a.txt", "\xc5\x81\xc3\xb3" "d\xc5\xba.txt", true},  // paths kept whole
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wl::FromWide(c.shown, c.codePage), c.bytes) << c.codePage;
        // The pointer overload of FromWide must give the same bytes as the std::wstring overload.
        EXPECT_EQ(wl::FromWide(c.shown.c_str(), c.codePage), c.bytes) << c.codePage;
        EXPECT_EQ(wl::FitsCodePage(c.shown, c.codePage), c.fits) << c.bytes;
    }
}

// A window whose handler ends its own object (as an owner that deletes a
// closing window does), then hands the memory to someone else.
class SelfEnding : public wl::Window {
public:
    // Keeps the storage bounds so that the handler can overwrite the object's memory after ending
    // it.
    SelfEnding(unsigned char* storage, size_t size) : wl::Window(nullptr), storage_(storage), size_(size) {}
    WL_DECLARE_MESSAGE_TABLE();

private:
    LRESULT EvEnd(WPARAM, LPARAM) {
        unsigned char* storage = storage_;
        const size_t size = size_;
        // The object ends inside its own handler; the dispatch that called this handler must not
        // touch the object once it returns.
        this->~SelfEnding();
        // Fills every byte with a marker; any later write into the object by the library would
        // change a byte and break the count below.
        std::fill(storage, storage + size, static_cast<unsigned char>(0xA5));
        return 7;
    }
    // Nested case: the inner send ends the object and returns 7, and this handler returns 8. The
    // dispatch of the outer message must then also leave the storage alone.
    LRESULT EvOuter(WPARAM, LPARAM) { return SendMessageW(Handle(), WM_APP + 2, 0, 0) + 1; }
    unsigned char* storage_;
    size_t size_;
};
WL_BEGIN_MESSAGE_TABLE(SelfEnding, wl::Window)
    WL_MESSAGE(WM_APP + 2, EvEnd)
    WL_MESSAGE(WM_APP + 3, EvOuter)
WL_END_MESSAGE_TABLE()

TEST(Window, AnObjectEndedByItsOwnHandlerIsNotWrittenAfterwards) {
    for (UINT msg : {WM_APP + 2, WM_APP + 3}) {  // directly, and from inside another of its handlers
        alignas(SelfEnding) unsigned char storage[sizeof(SelfEnding)];
        // Placement new into local storage, so the test can inspect the bytes after the object is
        // gone.
        auto* w = new (storage) SelfEnding(storage, sizeof storage);
        ASSERT_TRUE(w->Create(WS_OVERLAPPEDWINDOW, 0, L"self", 0, 0, 100, 100, nullptr, nullptr));
        HWND h = w->Handle();
        EXPECT_EQ(SendMessageW(h, msg, 0, 0), msg == WM_APP + 2 ? 7 : 8);
        // The test also expects the window to be destroyed when its object ends.
        EXPECT_FALSE(IsWindow(h));
        // Every byte of the storage must still hold the marker.
        EXPECT_EQ(std::count(storage, storage + sizeof storage, static_cast<unsigned char>(0xA5)),
                  static_cast<std::ptrdiff_t>(sizeof storage))
            << msg;
    }
}

// Someone else subclasses a control after us (a later hook chains to our
// procedure); when our object goes first, the control must still reach its
// own procedure through ours.
WNDPROC g_laterHookNext = nullptr;
// Forwards everything to the procedure that was installed before it, the one the library put there
// for the wl::Edit.
LRESULT CALLBACK LaterHook(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return CallWindowProcW(g_laterHookNext, hwnd, msg, wp, lp);
}

TEST(Controls, AControlSubclassedAgainAfterUsKeepsItsOwnProcedureWhenOurObjectGoes) {
    BaseTestDialog dlg;
    // A unique_ptr, so the wrapper can be destroyed while the dialog is still running.
    auto edit = std::make_unique<wl::Edit>(&dlg, IDC_TEST_EDIT);
    ExecuteWith(dlg, [&](wl::Dialog& d) {
        HWND h = edit->Handle();
        ASSERT_NE(h, nullptr);
        // Installs LaterHook above the library's subclass and keeps the previous procedure for it
        // to chain to.
        g_laterHookNext = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterHook)));
        // The wrapper goes while LaterHook still chains into the procedure the library installed;
        // messages passing through it must then reach the edit's own procedure.
        edit.reset();
        // An empty edit reports one line; DefWindowProc would answer 0.
        EXPECT_EQ(SendMessageW(h, EM_GETLINECOUNT, 0, 0), 1);  // the edit control answers, not DefWindowProc
        SendMessageW(h, EM_LIMITTEXT, 5, 0);
        // The limit set through the chain reads back, so the edit itself handled both messages.
        EXPECT_EQ(SendMessageW(h, EM_GETLIMITTEXT, 0, 0), 5);
        d.CloseWindow(IDOK);
    });
}

TEST(Dialog, CommonLookForDialogStaticsAndButtonsOnly) {
    wl::Dialog dlg(nullptr, IDD_TEST);
    ExecuteWith(dlg, [&](wl::Dialog& d) {
        HWND h = d.Handle();
        HDC dc = GetDC(h);
        // The test expects this stock brush back for the dialog, static and button colour
        // messages, and some other result for the edit and list.
        const HGDIOBJ grey = GetStockObject(LTGRAY_BRUSH);
        struct Case { UINT msg; int id; bool grey; };
        for (Case c : {Case{WM_CTLCOLORDLG, 0, true}, Case{WM_CTLCOLORSTATIC, IDC_TEST_STATIC, true},
                       Case{WM_CTLCOLORBTN, IDC_TEST_BUTTON, true}, Case{WM_CTLCOLOREDIT, IDC_TEST_EDIT, false},
                       Case{WM_CTLCOLORLISTBOX, IDC_TEST_LIST, false}}) {
            // Resets the text colour and the background mode before each message, so the checks
            // see only what the handler set.
            SetTextColor(dc, RGB(1, 2, 3));
            SetBkMode(dc, OPAQUE);
            // Id 0 sends the dialog's own handle as the control for WM_CTLCOLORDLG.
            HWND ctl = c.id ? GetDlgItem(h, c.id) : h;
            LRESULT brush = SendMessageW(h, c.msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(ctl));
            EXPECT_EQ(reinterpret_cast<HGDIOBJ>(brush) == grey, c.grey) << c.msg;
            if (c.grey) {
                EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0)) << c.msg;
                EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << c.msg;
            }
        }
        ReleaseDC(h, dc);
        d.CloseWindow(IDOK);
    });
}

// A control with a table of its own, and an owner-drawn list created in code.
class CountingEdit : public wl::Edit {
public:
    using wl::Edit::Edit;
    WL_DECLARE_MESSAGE_TABLE();
    int chars = 0;
private:
    // Counts every WM_CHAR, then passes it on so the edit still inserts the character.
    LRESULT EvChar(WPARAM, LPARAM) {
        ++chars;
        return DefaultProcessing();
    }
};
WL_BEGIN_MESSAGE_TABLE(CountingEdit, wl::Edit)
    WL_MESSAGE(WM_CHAR, EvChar)
WL_END_MESSAGE_TABLE()

class DrawnList : public wl::ListBox {
public:
    using wl::ListBox::ListBox;
    int drawn = 0;
    std::vector<std::string> drawnTexts;
    // A fixed owner-drawn list asks its item height once, through the parent's WM_MEASUREITEM; 23
    // then reads back from LB_GETITEMHEIGHT.
    void MeasureItem(MEASUREITEMSTRUCT& m) override { m.itemHeight = 23; }
    void ODADrawEntire(DRAWITEMSTRUCT& d) override {
        ++drawn;
        // GetString works for an owner-drawn list only because LBS_HASSTRINGS keeps the texts.
        drawnTexts.push_back(GetString(static_cast<int>(d.itemID)));
    }
};

class ControlsDialog : public wl::Dialog {
public:
    ControlsDialog() : wl::Dialog(nullptr, IDD_TEST) {}
    CountingEdit edit{this, IDC_TEST_EDIT};
    // Created in code by the dialog with id 300 at 110,60, 80 by 60 dialog pixels, during the
    // dialog's set-up.
    DrawnList drawn{this, 300, 110, 60, 80, 60,
                    WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY};
};

TEST(Controls, OwnTableDefaultProcessingAndOwnerDraw) {
    ControlsDialog dlg;
    ExecuteWith(dlg, [&](wl::Dialog& d) {
        SendMessageW(dlg.edit.Handle(), WM_CHAR, 'a', 1);
        SendMessageW(dlg.edit.Handle(), WM_CHAR, 'b', 1);
        EXPECT_EQ(dlg.edit.chars, 2);
        // The edit's own handling ran after EvChar, so both characters are in its text.
        EXPECT_EQ(dlg.edit.GetText(), "ab");  // the edit control's own handling still ran

        ASSERT_NE(dlg.drawn.Handle(), nullptr);
        EXPECT_EQ(GetParent(dlg.drawn.Handle()), d.Handle());
        EXPECT_EQ(GetDlgCtrlID(dlg.drawn.Handle()), 300);
        dlg.drawn.AddString("first");
        dlg.drawn.AddString("second");
        EXPECT_EQ(dlg.drawn.Send(LB_GETITEMHEIGHT, 0), 23);
        // Forces a synchronous paint, so WM_DRAWITEM for both items arrives before the checks
        // below.
        RedrawWindow(dlg.drawn.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_GE(dlg.drawn.drawn, 2);
        EXPECT_NE(std::find(dlg.drawn.drawnTexts.begin(), dlg.drawn.drawnTexts.end(), "second"),
                  dlg.drawn.drawnTexts.end());
        d.CloseWindow(IDOK);
    });
    // When the dialog ends, the list created in code no longer holds a handle.
    EXPECT_EQ(dlg.drawn.Handle(), nullptr);
}

// A list of multiple selection: items are selected and deselected one by one;
// an index without an item changes nothing.
TEST(Controls, MultipleSelectionListSelectsItemsOneByOne) {
    class MultiDialog : public wl::Dialog {
    public:
        MultiDialog() : wl::Dialog(nullptr, IDD_TEST) {}
        // A list created in code with LBS_MULTIPLESEL, the style that SetSel and IsSelected are
        // meant for.
        wl::ListBox list{this, 301, 110, 60, 80, 60, WS_VISIBLE | WS_VSCROLL | LBS_MULTIPLESEL | LBS_HASSTRINGS};
    };
    MultiDialog dlg;
    ExecuteWith(dlg, [&](wl::Dialog& d) {
        for (const char* item : {"a", "b", "c", "d", "e"}) dlg.list.AddString(item);
        // Index 7 has no item, so that call changes nothing; items 1, 3 and 4 become selected.
        for (int i : {1, 3, 4, 7}) dlg.list.SetSel(i, true);
        dlg.list.SetSel(4, false);
        // Deselecting an index without an item changes nothing either.
        dlg.list.SetSel(9, false);
        std::vector<bool> selected;
        for (int i = 0; i < 8; ++i) selected.push_back(dlg.list.IsSelected(i));
        EXPECT_EQ(selected, (std::vector<bool>{false, true, false, true, false, false, false, false}));
        // Only items 1 and 3 remain selected after item 4 is deselected.
        EXPECT_EQ(dlg.list.Send(LB_GETSELCOUNT), 2);
        d.CloseWindow(IDOK);
    });
}

// Frame: commands go to the frame first, then to the client; enablers set
// menu texts and states; the client fills the space between the bars.
class ClientDialog : public wl::Dialog {
public:
    // Loaded from the CLIENT template and used as the frame's client.
    ClientDialog() : wl::Dialog(nullptr, L"CLIENT") {}
    WL_DECLARE_MESSAGE_TABLE();
    std::vector<std::string> log;
private:
    void CmClient() { log.push_back("client 502"); }
    void CmBoth() { log.push_back("client 500"); }
};
WL_BEGIN_MESSAGE_TABLE(ClientDialog, wl::Dialog)
    WL_COMMAND(502, CmClient)
    WL_COMMAND(500, CmBoth)
WL_END_MESSAGE_TABLE()

class TestFrame : public wl::FrameWindow {
public:
    explicit TestFrame(wl::Window* client) : wl::FrameWindow("Frame", client) {}
    WL_DECLARE_MESSAGE_TABLE();
    std::vector<std::string> log;
    bool closeAllowed = true;
    // The test expects a WM_CLOSE refused here to leave the frame open.
    bool CanClose() override { return closeAllowed; }
private:
    void CmFrame() { log.push_back("frame 500"); }
    void CmTimerStart() { SetTimer(7, 1); }
    LRESULT EvTimer(WPARAM id, LPARAM) {
        // Killing the timer first makes it fire only once; WM_CLOSE is posted so the frame closes
        // after this handler returns.
        KillTimer(id);
        log.push_back("timer " + std::to_string(id));
        Post(WM_CLOSE);
        return 0;
    }
    void CeItem(wl::CommandEnabler& ce) {
        // The text is converted through the frame's code page, which the frame test sets to 1250
        // and compares with the menu string below.
        ce.SetText("\xc8\x26\xe1st");  // "Č&ást" in 1250
        // Disabled: the menu item shows grey and the toolbar button for 501 becomes disabled.
        ce.Enable(false);
    }
};
WL_BEGIN_MESSAGE_TABLE(TestFrame, wl::FrameWindow)
    WL_COMMAND(500, CmFrame)
    WL_COMMAND(503, CmTimerStart)
    WL_MESSAGE(WM_TIMER, EvTimer)
    WL_ENABLER(501, CeItem)
WL_END_MESSAGE_TABLE()

TEST(Frame, RoutesCommandsEnablesItemsAndLaysOutBars) {
    ClientDialog client;
    TestFrame frame(&client);
    frame.SetCodePage(1250);
    wl::ControlBar bar(&frame);
    // Toolbar buttons for commands 500 and 501; only 501 has an enabler.
    bar.AddButton(1, 500);
    bar.AddSeparator();
    bar.AddButton(1, 501);
    wl::StatusBar status(&frame);
    // Both bars are inserted before Create, so the frame's layout places them around the client.
    frame.Insert(bar);
    frame.Insert(status);
    ASSERT_TRUE(frame.Create(10, 10, 400, 300));
    ASSERT_NE(client.Handle(), nullptr);
    EXPECT_EQ(GetParent(client.Handle()), frame.Handle());
    EXPECT_NE(GetDlgItem(client.Handle(), IDC_CLIENT_EDIT), nullptr);

    // Both tables handle 500, but only the frame logs it; 502 is only in the client's table and
    // reaches it.
    SendMessageW(frame.Handle(), WM_COMMAND, 500, 0);
    SendMessageW(frame.Handle(), WM_COMMAND, 502, 0);
    EXPECT_EQ(frame.log, (std::vector<std::string>{"frame 500"}));
    EXPECT_EQ(client.log, (std::vector<std::string>{"client 502"}));

    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 501, L"x");
    AppendMenuW(popup, MF_STRING, 500, L"y");
    // The frame runs the enablers for the popup's items; 500 has none and stays enabled.
    SendMessageW(frame.Handle(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
    wchar_t text[64] = {};
    GetMenuStringW(popup, 501, text, 64, MF_BYCOMMAND);
    EXPECT_EQ(std::wstring(text), L"Č&ást");
    EXPECT_TRUE(GetMenuState(popup, 501, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(popup, 500, MF_BYCOMMAND) & MF_GRAYED);
    DestroyMenu(popup);

    // Runs the enablers for the toolbar's buttons as well.
    frame.UpdateCommands();
    EXPECT_FALSE(bar.Send(TB_ISBUTTONENABLED, 501));
    EXPECT_TRUE(bar.Send(TB_ISBUTTONENABLED, 500));

    RECT cr{}, fr{}, br{}, sr{};
    GetClientRect(frame.Handle(), &fr);
    GetWindowRect(client.Handle(), &cr);
    GetWindowRect(bar.Handle(), &br);
    GetWindowRect(status.Handle(), &sr);
    // The client starts at the bottom of the toolbar and ends at the top of the status bar.
    EXPECT_EQ(cr.top, br.bottom);
    EXPECT_EQ(cr.bottom, sr.top);
    // The client spans the full width of the frame's client area.
    EXPECT_EQ(cr.right - cr.left, fr.right);

    // Enter and Escape in the client do not close it.
    SendMessageW(client.Handle(), WM_COMMAND, IDOK, 0);
    // Enter and Escape reach a client dialog as IDOK and IDCANCEL commands.
    SendMessageW(client.Handle(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(IsWindow(client.Handle()));

    frame.closeAllowed = false;
    SendMessageW(frame.Handle(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(frame.Handle()));
    frame.closeAllowed = true;
    SendMessageW(frame.Handle(), WM_CLOSE, 0, 0);
    // An allowed close destroys the frame, and its object no longer holds a handle.
    EXPECT_EQ(frame.Handle(), nullptr);
    // Handles messages left over from the destruction before the next test runs.
    wl::testing::PumpMessages();
}

class TestApp : public wl::Application {
public:
    std::unique_ptr<ClientDialog> client;
    std::unique_ptr<TestFrame> frame;
    void InitMainWindow() override {
        client = std::make_unique<ClientDialog>();
        frame = std::make_unique<TestFrame>(client.get());
        frame->Create(20, 20, 300, 200);
        SetMainWindow(frame.get());
        ACCEL keys[] = {{FVIRTKEY, VK_F2, 500}, {FVIRTKEY, VK_F3, 503}};
        // F2 runs command 500 and F3 runs 503.
        SetAccelerators(CreateAcceleratorTableW(keys, 2));
        // F2 runs command 500, F3 starts a timer whose tick closes the frame.
        PostKey(frame->Handle(), VK_F2);
        // Both keys are posted before Run starts its loop, which translates them through the
        // accelerators. F2 logs "frame 500", and F3 starts the timer whose tick posts WM_CLOSE.
        PostKey(frame->Handle(), VK_F3);
    }
};

TEST(Application, AcceleratorsTimersAndTheEndOfTheLoop) {
    TestApp app;
    // The loop ends with 0 once the main window closes.
    EXPECT_EQ(app.Run(), 0);
    // The log shows that the accelerators and the timer ran in the order the keys were posted.
    EXPECT_EQ(app.frame->log, (std::vector<std::string>{"frame 500", "timer 7"}));
}

}  // namespace
