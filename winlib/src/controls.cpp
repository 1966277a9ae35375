/*
 * Implements the control wrappers. Each Control either creates its own window with CreateWindowExW
 * from the position, size and style given in code, or finds the parent dialog's child with its id;
 * it then subclasses that window and runs its own set-up. Realize does this only once the parent
 * has a handle, and the destructor detaches the object but destroys only windows it created.
 * ItemList methods send whichever message set the subclass's ListMessages returns, so list boxes
 * and combo boxes share one body of code. Texts cross to the window system through ToWide and
 * FromWide in the control's CodePage.
 */
#include "winlib/controls.h"

#include <vector>

#include "winlib/text.h"

namespace wl {

// An empty table whose base is Window's, so tables of derived controls that name Control as their
// base still reach Window's entries.
WL_BEGIN_MESSAGE_TABLE(Control, Window)
WL_END_MESSAGE_TABLE()

Control::Control(Window* parent, int id) : Window(parent), id_(id) {
    // The parent keeps its children so that its set-up can realize each one; without a parent,
    // Realize later returns false because there is no parent handle.
    if (parent) parent->AddChild(this);
}

// A control made in code: inCode_ records that this object creates its window in Realize and
// destroys it in the destructor.
Control::Control(Window* parent, int id, int x, int y, int w, int h, DWORD style, DWORD exStyle)
    : Window(parent), id_(id), inCode_(true), x_(x), y_(y), w_(w), h_(h), style_(style), exStyle_(exStyle) {
    if (parent) parent->AddChild(this);
}

Control::~Control() {
    // Leaving the parent's child list first keeps the parent from calling back into an object that
    // is being destroyed.
    if (Parent()) Parent()->RemoveChild(this);
    if (Handle()) {
        HWND h = Handle();
        // Detach comes before DestroyWindow so that messages sent during destruction no longer
        // reach this object; a template control is only detached and stays with its dialog.
        Detach();
        if (inCode_) DestroyWindow(h);
    }
}

// Calling it again is harmless, since an existing handle returns true at once. It returns false
// when the parent has no window yet, when creation fails, or when the template has no child with
// this id.
bool Control::Realize() {
    if (Handle()) return true;
    HWND parent = Parent() ? Parent()->Handle() : nullptr;
    if (!parent) return false;
    HWND h = nullptr;
    if (inCode_) {
        // WS_CHILD is always added because a parent handle is passed, and the id travels in the
        // HMENU slot, as it does for child windows.
        h = CreateWindowExW(exStyle_, ClassName(), L"", style_ | WS_CHILD, x_, y_, w_, h_, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), GetModuleHandleW(nullptr), nullptr);
        if (h) {
            // A window made this way starts with the system font; copying the parent's font makes
            // it match the template's controls, and FALSE sets the font without asking for a
            // redraw.
            LRESULT font = SendMessageW(parent, WM_GETFONT, 0, 0);
            if (font) SendMessageW(h, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        }
    } else {
        h = GetDlgItem(parent, id_);
    }
    if (!h) return false;
    // Subclassing before SetupWindow means the control's own set-up already runs with its messages
    // going through this object's table.
    Subclass(h);
    SetupWindow();
    return true;
}

void Control::DrawItem(DRAWITEMSTRUCT& item) {
    // The checks go in order, so only one handler runs: an itemAction of ODA_SELECT | ODA_FOCUS
    // calls ODASelect alone, and any request with ODA_DRAWENTIRE calls ODADrawEntire.
    if (item.itemAction & ODA_DRAWENTIRE)
        ODADrawEntire(item);
    else if (item.itemAction & ODA_SELECT)
        ODASelect(item);
    else if (item.itemAction & ODA_FOCUS)
        ODAFocus(item);
}

// ---- Button ----

bool Button::IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }
void Button::SetCheck(bool checked) { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }

// ---- Edit ----

void Edit::LimitText(int maxChars) { Send(EM_LIMITTEXT, static_cast<WPARAM>(maxChars)); }
int Edit::GetLineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }

std::string Edit::GetLine(int line) const {
    // A line past the end gives -1 here and an empty string is returned; line -1 addresses the
    // caret's line.
    LRESULT start = Send(EM_LINEINDEX, static_cast<WPARAM>(line));
    if (start < 0) return std::string();
    // EM_LINELENGTH takes a character index, not a line number, which is why the line's start is
    // found first.
    LRESULT len = Send(EM_LINELENGTH, static_cast<WPARAM>(start));
    if (len <= 0) return std::string();
    // EM_GETLINE reads the buffer's capacity from its first WORD and then writes the text over it.
    // It returns the number of characters copied without a terminator, so the count is clamped to
    // 0..len instead of relying on a trailing null.
    std::vector<wchar_t> buf(static_cast<size_t>(len) + 2, L'\0');
    *reinterpret_cast<WORD*>(buf.data()) = static_cast<WORD>(len + 1);
    LRESULT got = Send(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buf.data()));
    if (got < 0) got = 0;
    if (got > len) got = len;
    return FromWide(std::wstring(buf.data(), static_cast<size_t>(got)), CodePage());
}

int Edit::LineFromChar(int charIndex) const {
    return static_cast<int>(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(charIndex)));
}
int Edit::LineIndex(int line) const { return static_cast<int>(Send(EM_LINEINDEX, static_cast<WPARAM>(line))); }
int Edit::LineLength(int charIndex) const {
    return static_cast<int>(Send(EM_LINELENGTH, static_cast<WPARAM>(charIndex)));
}

void Edit::GetSelection(int& start, int& end) const {
    DWORD s = 0, e = 0;
    // EM_GETSEL stores the start and the position just past the end of the selection into the two
    // DWORDs.
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}

void Edit::SetSelection(int start, int end) { Send(EM_SETSEL, static_cast<WPARAM>(start), end); }

std::string Edit::GetSelectedText() const {
    int s = 0, e = 0;
    GetSelection(s, e);
    // A selection that is only a caret (end equal to start) returns empty without reading the
    // text.
    if (e <= s) return std::string();
    LRESULT len = Send(WM_GETTEXTLENGTH);
    std::vector<wchar_t> buf(static_cast<size_t>(len) + 1, L'\0');
    Send(WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()));
    std::wstring all(buf.data());
    // substr throws when the start lies beyond the size, so such a selection returns empty; an end
    // past the text is clamped by substr itself.
    if (static_cast<size_t>(s) >= all.size()) return std::string();
    return FromWide(all.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)), CodePage());
}

void Edit::Insert(const std::string& text) {
    std::wstring w = ToWide(text, CodePage());
    // TRUE makes the replacement undoable.
    Send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(w.c_str()));
}

void Edit::Clear() { SetText(std::string()); }

// ---- ListBox and ComboBox ----

const ItemList::Messages& ListBox::ListMessages() const {
    // The aggregate fills Add through ItemHeight by position, so the order here must follow the
    // declaration of Messages, or the wrong message is sent without any compile error.
    static const Messages m{LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                            LB_GETCOUNT,  LB_GETCURSEL,    LB_SETCURSEL,    LB_GETTEXTLEN,
                            LB_GETTEXT,   LB_SETITEMHEIGHT};
    return m;
}

const ItemList::Messages& ComboBox::ListMessages() const {
    // A combo box reads item text from its list part with CB_GETLBTEXTLEN and CB_GETLBTEXT.
    static const Messages m{CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT,
                            CB_GETCOUNT,  CB_GETCURSEL,    CB_SETCURSEL,    CB_GETLBTEXTLEN,
                            CB_GETLBTEXT, CB_SETITEMHEIGHT};
    return m;
}

int ItemList::AddString(const std::string& text) {
    std::wstring w = ToWide(text, CodePage());
    return static_cast<int>(Send(ListMessages().Add, 0, reinterpret_cast<LPARAM>(w.c_str())));
}
int ItemList::InsertString(const std::string& text, int index) {
    std::wstring w = ToWide(text, CodePage());
    return static_cast<int>(Send(ListMessages().Insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(w.c_str())));
}
int ItemList::DeleteString(int index) { return static_cast<int>(Send(ListMessages().Delete, static_cast<WPARAM>(index))); }
void ItemList::ClearList() { Send(ListMessages().Reset); }
int ItemList::GetCount() const { return static_cast<int>(Send(ListMessages().Count)); }
int ItemList::GetSelIndex() const { return static_cast<int>(Send(ListMessages().GetSel)); }
int ItemList::SetSelIndex(int index) { return static_cast<int>(Send(ListMessages().SetSel, static_cast<WPARAM>(index))); }

std::string ItemList::GetString(int index) const {
    LRESULT len = Send(ListMessages().TextLength, static_cast<WPARAM>(index));
    // A missing index makes the length message return a negative error, so GetString returns empty
    // as the header promises.
    if (len < 0) return std::string();
    std::vector<wchar_t> buf(static_cast<size_t>(len) + 1, L'\0');
    Send(ListMessages().Text, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    // Converting from the buffer's pointer stops at the first null, so a reply shorter than the
    // reported length still converts correctly.
    return FromWide(buf.data(), CodePage());
}

int ItemList::GetSelString(std::string& out) const {
    int sel = GetSelIndex();
    if (sel < 0) return -1;
    out = GetString(sel);
    // The returned length is the byte count after conversion; in a multi-byte code page this can
    // exceed the item's character count.
    return static_cast<int>(out.size());
}

void ItemList::SetItemHeight(int index, int height) {
    // The height goes in the low word of lParam.
    Send(ListMessages().ItemHeight, static_cast<WPARAM>(index), MAKELPARAM(height, 0));
}

int ListBox::AddString(const std::string& text) {
    const int item = ItemList::AddString(text);
    // Only a successful insertion (a non-negative index) widens the extent; an error result leaves
    // it as it was.
    if (item >= 0) MakeRoomFor(text);
    return item;
}

int ListBox::InsertString(const std::string& text, int index) {
    const int item = ItemList::InsertString(text, index);
    if (item >= 0) MakeRoomFor(text);
    return item;
}

void ListBox::ClearList() {
    ItemList::ClearList();
    // Resetting the extent together with the contents keeps a horizontal scroll bar from
    // outlasting the wide items.
    Send(LB_SETHORIZONTALEXTENT, 0);
}

void ListBox::MakeRoomFor(const std::string& text) {
    const std::wstring wide = ToWide(text, CodePage());
    HDC dc = GetDC(Handle());
    // Measures with the list's own font selected, because a fresh DC holds the system font; the
    // old object is selected back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(Send(WM_GETFONT)));
    RECT r = {0, 0, 0, 0};
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(Handle(), dc);
    // The item's text is drawn a little inside the list's edges.
    constexpr int kItemMargins = 6;
    // For example, text 120 pixels wide gives an extent of 126. The extent only grows here, and
    // DeleteString, which is not overridden, never narrows it.
    const LRESULT extent = r.right + kItemMargins;
    if (extent > Send(LB_GETHORIZONTALEXTENT)) Send(LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(extent));
}

void ListBox::SetSel(int index, bool selected) {
    // LB_SETSEL takes the flag in wParam and the index in lParam, the reverse of most list
    // messages.
    Send(LB_SETSEL, selected ? TRUE : FALSE, static_cast<LPARAM>(index));
}
// LB_GETSEL is positive for a selected item, 0 for an unselected one and LB_ERR for a bad index,
// so an index without an item reads as not selected.
bool ListBox::IsSelected(int index) const { return Send(LB_GETSEL, static_cast<WPARAM>(index)) > 0; }

void ComboBox::ShowList(bool show) { Send(CB_SHOWDROPDOWN, show ? TRUE : FALSE); }

// ---- ScrollBar ----

void ScrollBar::SetRange(int min, int max) { SetScrollRange(Handle(), SB_CTL, min, max, TRUE); }
// TRUE redraws the bar at once.
void ScrollBar::SetPosition(int pos) { SetScrollPos(Handle(), SB_CTL, pos, TRUE); }
int ScrollBar::GetPosition() const { return GetScrollPos(Handle(), SB_CTL); }

// ---- drawing helpers ----

int FontTextHeight(HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    // Without a DC the height is 0.
    if (!dc) return 0;
    // A null font measures with the default GUI font, not the system font that a fresh DC holds.
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return tm.tmHeight;
}

void DrawText8(HDC dc, const std::string& text, UINT codePage, RECT rect) {
    // Format 0 means top-left alignment with no wrapping, and '&' is still drawn as a mnemonic
    // underline.
    std::wstring w = ToWide(text, codePage);
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &rect, 0);
}

}  // namespace wl
