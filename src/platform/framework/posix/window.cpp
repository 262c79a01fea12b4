// Headless windows: creation and destruction, messages, text, visibility, focus, geometry, and
// the standard processing of the control classes (button, edit, static, list box, combo box).
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <unordered_set>

#include "platform/framework/posix/wndstate.h"
#include "platform/framework/wndcore.h"

// Simulates a window system in memory, with no real screen behind it. NewWindow allocates a window
// and enters it in one shared table. SendMessageW hands a message to the object attached to the
// window or else to ClassProc, which picks a procedure by class name; those procedures fall back
// on CommonProc. Controls report to their parent through Notify, while PostMessageW merely queues.
// DestroyWindow ends a window's life but leaves its memory in place until ForgetAllWindows, so a
// stale handle can still be tested with IsAlive. The shared table has no lock.
struct HIMC__ {
  int unused;
};
struct HICON__ {
  unsigned id;
};

namespace plat {
namespace posix {
namespace {

// `all` owns the memory and `alive` decides whether a handle counts. A destroyed window leaves
// `alive` and `topLevels` but stays in `all`, so its address can't be reused by a new window
// before the next reset. The other pointers here own nothing.
struct Windows {
  std::vector<std::unique_ptr<HWND__>> all;  // every window made since the last reset
  std::unordered_set<HWND> alive;
  std::vector<HWND> topLevels;  // living top-level windows, oldest first
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND mouse = nullptr;
  unsigned cursor = 0;
  std::deque<MSG> posted;
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
  RECT workArea{0, 0, kScreenWidth, kScreenHeight};
};

// Every window of the process and the state the system keeps beside them.
Windows& AllWindows() {
  static Windows windows;
  return windows;
}

// The input context each new window starts with. One object serves them all, since only its
// address matters here.
HIMC__ g_defaultImc{};

// High word of a DM_GETDEFID answer when a default button was found. It tells a found button from
// the plain 0 that means none.
constexpr UINT kDcHasDefId = 0x534B;
// Frame and caption sizes are unscaled; FrameWidth and CaptionHeight scale them by the window's
// own DPI.
constexpr int kFrame = 3;
constexpr int kCaption = 19;

bool Is(HWND hwnd, std::u16string_view className) {
  return hwnd->className == className;
}

// Non-client widths: the frame on each side and the caption's height.
int FrameWidth(HWND hwnd) {
  if (hwnd->style & (WS_CAPTION | WS_DLGFRAME | DS_MODALFRAME))
    return ScaleForDpi(kFrame, hwnd->dpi);
  return (hwnd->style & WS_BORDER) ? 1 : 0;
}
int CaptionHeight(HWND hwnd) {
  // WS_CAPTION is made of two style bits, so both must be set; a plain non-zero test would give a
  // caption to windows that have just one of them.
  return (hwnd->style & WS_CAPTION) == WS_CAPTION ? ScaleForDpi(kCaption, hwnd->dpi) : 0;
}

// The screen position of the window's top-left corner.
POINT ScreenOrigin(HWND hwnd) {
  POINT p{hwnd->rect.left, hwnd->rect.top};
  // A child's rect is relative to its parent's client area, so the parent's client origin is
  // added. ClientToScreen calls back into this function for the parent, and the recursion climbs
  // until it meets a top-level window.
  if (IsChildStyle(hwnd) && hwnd->parent) {
    POINT origin{0, 0};
    ClientToScreen(hwnd->parent, &origin);
    p.x += origin.x;
    p.y += origin.y;
  }
  return p;
}

// Climbs the parent chain only while the window is a child, so a pop-up does not count as a
// descendant of its owner. A window is not its own ancestor.
bool IsAncestor(HWND ancestor, HWND hwnd) {
  for (HWND h = hwnd; h && IsChildStyle(h); h = h->parent) {
    if (h->parent == ancestor) return true;
  }
  return false;
}

// Takes the window out of the lists that make it reachable, without freeing it. A pop-up's
// `parent` is its owner, whose `children` never held it, hence the style test. Erasing from
// `topLevels` does nothing for an ordinary child.
void Unlink(HWND hwnd) {
  Windows& w = AllWindows();
  if (hwnd->parent && IsChildStyle(hwnd)) {
    auto& siblings = hwnd->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
  }
  w.topLevels.erase(std::remove(w.topLevels.begin(), w.topLevels.end(), hwnd), w.topLevels.end());
  w.alive.erase(hwnd);
}

// ---- Text and items ----

LRESULT CopyText(const std::u16string& text, WPARAM capacity, LPARAM buffer) {
  auto* out = reinterpret_cast<char16_t*>(buffer);
  if (!out || capacity == 0) return 0;
  // The capacity counts the terminator, so one unit is held back for it. "hello" with capacity 4
  // stores "hel" and a zero, and answers 3.
  size_t n = std::min<size_t>(text.size(), capacity - 1);
  std::copy_n(text.begin(), n, out);
  out[n] = u'\0';
  return static_cast<LRESULT>(n);
}

// Reads a message's text argument as a zero-terminated string; a null pointer stands for empty
// text.
std::u16string TextArg(LPARAM lParam) {
  auto* text = reinterpret_cast<const char16_t*>(lParam);
  return text ? std::u16string(text) : std::u16string();
}

// The order of sorted list and combo boxes: case-insensitive for ASCII letters.
bool SortsBefore(const std::u16string& a, const std::u16string& b) {
  auto fold = [](char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char16_t x, char16_t y) { return fold(x) < fold(y); });
}

// A sorted box inserts before the first item that sorts after the text, so a new item lands behind
// its equals. The selection follows its item: with "apple", "cherry" and curSel 1, adding "Banana"
// returns 1 and moves curSel to 2. A curSel of -1 is below any index and stays put.
LRESULT AddItem(HWND hwnd, const std::u16string& text, bool sorted) {
  auto& items = hwnd->items;
  auto at = items.end();
  if (sorted) {
    at = std::find_if(items.begin(), items.end(),
                      [&](const std::u16string& item) { return SortsBefore(text, item); });
  }
  at = items.insert(at, text);
  auto index = static_cast<int>(at - items.begin());
  if (hwnd->curSel >= index) ++hwnd->curSel;
  return index;
}

// Inserts at a given index without regard to sorting. -1 appends, an index equal to the count does
// the same, and anything beyond answers LB_ERR. The selection shifts as in AddItem.
LRESULT InsertItem(HWND hwnd, WPARAM wParam, const std::u16string& text) {
  auto index = static_cast<int>(static_cast<intptr_t>(wParam));
  auto count = static_cast<int>(hwnd->items.size());
  if (index == -1) index = count;
  if (index < 0 || index > count) return LB_ERR;
  hwnd->items.insert(hwnd->items.begin() + index, text);
  if (hwnd->curSel >= index) ++hwnd->curSel;
  return index;
}

// Answers how many items remain. An index of -1 becomes a huge size_t and fails the range check.
// Deleting the selected item clears the selection; deleting one above it moves curSel down so that
// it still names the same item.
LRESULT DeleteItem(HWND hwnd, WPARAM wParam) {
  auto index = static_cast<size_t>(wParam);
  if (index >= hwnd->items.size()) return LB_ERR;
  hwnd->items.erase(hwnd->items.begin() + static_cast<ptrdiff_t>(index));
  auto i = static_cast<int>(index);
  if (hwnd->curSel == i) {
    hwnd->curSel = -1;
  } else if (hwnd->curSel > i) {
    --hwnd->curSel;
  }
  return static_cast<LRESULT>(hwnd->items.size());
}

// -1 clears the selection and, as on Windows, still answers LB_ERR; an index out of range
// changes nothing.
LRESULT SetSelection(HWND hwnd, WPARAM wParam) {
  auto index = static_cast<int>(static_cast<intptr_t>(wParam));
  if (index == -1) hwnd->curSel = -1;
  if (index < 0 || index >= static_cast<int>(hwnd->items.size())) return LB_ERR;
  hwnd->curSel = index;
  return index;
}

// Null when the index is out of range, which includes a curSel of -1 after the cast to unsigned.
// The pointer goes into `items` and is good only until that list changes.
const std::u16string* Item(HWND hwnd, WPARAM wParam) {
  auto index = static_cast<size_t>(wParam);
  return index < hwnd->items.size() ? &hwnd->items[index] : nullptr;
}

// Messages that list boxes and combo boxes share with different numbers.
LRESULT ItemProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool sorted, bool isList) {
  enum Op { kAdd, kInsert, kDelete, kReset, kCount, kGetSel, kSetSel, kText, kTextLen };
  static const std::map<UINT, Op> listOps{
      {LB_ADDSTRING, kAdd},      {LB_INSERTSTRING, kInsert}, {LB_DELETESTRING, kDelete},
      {LB_RESETCONTENT, kReset}, {LB_GETCOUNT, kCount},      {LB_GETCURSEL, kGetSel},
      {LB_SETCURSEL, kSetSel},   {LB_GETTEXT, kText},        {LB_GETTEXTLEN, kTextLen}};
  static const std::map<UINT, Op> comboOps{
      {CB_ADDSTRING, kAdd},      {CB_INSERTSTRING, kInsert}, {CB_DELETESTRING, kDelete},
      {CB_RESETCONTENT, kReset}, {CB_GETCOUNT, kCount},      {CB_GETCURSEL, kGetSel},
      {CB_SETCURSEL, kSetSel},   {CB_GETLBTEXT, kText},      {CB_GETLBTEXTLEN, kTextLen}};
  const auto& ops = isList ? listOps : comboOps;
  auto op = ops.find(message);
  // Messages in the class's range but not in the table end up in CommonProc's default case as
  // WM_NULL and answer 0.
  if (op == ops.end()) return ClassProc(hwnd, WM_NULL, 0, 0);
  switch (op->second) {
    case kAdd:
      return AddItem(hwnd, TextArg(lParam), sorted);
    case kInsert:
      return InsertItem(hwnd, wParam, TextArg(lParam));
    case kDelete:
      return DeleteItem(hwnd, wParam);
    case kReset:
      hwnd->items.clear();
      hwnd->curSel = -1;
      hwnd->topIndex = 0;
      return 0;
    case kCount:
      return static_cast<LRESULT>(hwnd->items.size());
    case kGetSel:
      return hwnd->curSel;
    case kSetSel:
      return SetSelection(hwnd, wParam);
    case kText:
      if (const std::u16string* item = Item(hwnd, wParam)) {
        // This message carries no buffer size, so the full text and its terminator are written.
        // The caller must have made room first, using the matching length message.
        return CopyText(*item, item->size() + 1, lParam);
      }
      return LB_ERR;
    case kTextLen:
      if (const std::u16string* item = Item(hwnd, wParam)) {
        return static_cast<LRESULT>(item->size());
      }
      return LB_ERR;
  }
  return 0;
}

// ---- Class procedures ----

LRESULT CommonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      hwnd->text = TextArg(lParam);
      hwnd->invalid = true;
      return 1;
    case WM_GETTEXT:
      return CopyText(hwnd->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(hwnd->text.size());
    case WM_SETFONT:
      hwnd->font = reinterpret_cast<HFONT>(wParam);
      // For WM_SETFONT, lParam says whether to redraw; without it the new font is stored and the
      // window is not marked for painting.
      if (lParam) hwnd->invalid = true;
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(hwnd->font);
    case WM_PAINT:
      hwnd->invalid = false;
      ++hwnd->paint.paintCount;
      return 0;
    case WM_CLOSE:
      // `hwnd` may still be read after this call, because destroyed windows keep their memory
      // until the reset.
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // Windows uses the low four bits of a system command itself, so they are masked off before
      // comparing. The close goes out as a message so that an attached object or DialogProc can
      // answer it differently.
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hwnd, WM_CLOSE);
      return 0;
    case WM_SETCURSOR:
      // The parent may choose the cursor first; otherwise the class cursor, an arrow.
      if (IsChildStyle(hwnd) && hwnd->parent &&
          SendMessageW(hwnd->parent, WM_SETCURSOR, wParam, lParam)) {
        return 1;
      }
      AllWindows().cursor = IDC_ARROW;
      return 0;
    case WM_MOUSEWHEEL:
      return IsChildStyle(hwnd) && hwnd->parent
                 ? SendMessageW(hwnd->parent, WM_MOUSEWHEEL, wParam, lParam)
                 : 0;
    default:
      return 0;
  }
}

// Checks the class as well as the type bits, because the low style bits mean other things in other
// classes.
bool IsRadio(HWND hwnd) {
  uint32_t type = hwnd->style & BS_TYPEMASK;
  return Is(hwnd, u"Button") && (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

// Checks an automatic radio button and clears the others of its group.
void CheckRadioInGroup(HWND button) {
  auto& siblings = button->parent->children;
  // Walks back to the nearest sibling with WS_GROUP, or to the first child if none has it, then
  // forward until the next WS_GROUP. With children A (group), B, C and D (group), clicking C
  // starts at A, unchecks A and B if they are radio buttons, checks C and stops at D.
  auto self = std::find(siblings.begin(), siblings.end(), button);
  auto first = self;
  while (first != siblings.begin() && !((*first)->style & WS_GROUP)) --first;
  for (auto it = first; it != siblings.end(); ++it) {
    if (it != first && ((*it)->style & WS_GROUP)) break;
    if (IsRadio(*it)) SendMessageW(*it, BM_SETCHECK, *it == button ? BST_CHECKED : BST_UNCHECKED);
  }
}

// The press only takes the focus; the release changes the check state and notifies. Anything that
// imitates a click must therefore send both, as BM_CLICK does.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK:
      return hwnd->check;
    case BM_SETCHECK:
      hwnd->check = static_cast<int>(wParam);
      hwnd->invalid = true;
      return 0;
    case BM_CLICK:
      SendMessageW(hwnd, WM_LBUTTONDOWN, 0, 0);
      SendMessageW(hwnd, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_LBUTTONDOWN:
      if ((hwnd->style & BS_TYPEMASK) != BS_GROUPBOX) SetFocus(hwnd);
      return 0;
    case WM_LBUTTONUP:
      switch (hwnd->style & BS_TYPEMASK) {
        case BS_GROUPBOX:
          return 0;
        case BS_AUTOCHECKBOX:
          // Sent as a message rather than written to `check`, so that an attached object sees the
          // change too. Any state other than BST_CHECKED turns into checked.
          SendMessageW(hwnd, BM_SETCHECK, hwnd->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
          break;
        case BS_AUTORADIOBUTTON:
          CheckRadioInGroup(hwnd);
          break;
        default:
          break;
      }
      // Comes after the check state has changed, so a parent that asks for BM_GETCHECK while
      // handling the click reads the new value. A group box has already returned and never gets
      // here.
      Notify(hwnd, BN_CLICKED);
      return 0;
    default:
      return CommonProc(hwnd, message, wParam, lParam);
  }
}

// A static control reports clicks only if it has SS_NOTIFY; without it the press falls through to
// CommonProc, which ignores it.
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_LBUTTONDOWN && (hwnd->style & SS_NOTIFY)) {
    Notify(hwnd, STN_CLICKED);
    return 0;
  }
  return CommonProc(hwnd, message, wParam, lParam);
}

// Replaces the edit's selection with `insert`, cut to what the limit leaves room for.
bool EditReplace(HWND hwnd, std::u16string insert) {
  int start = std::min(hwnd->selStart, hwnd->selEnd);
  int end = std::max(hwnd->selStart, hwnd->selEnd);
  // The selected text is about to go, so only the rest counts against the limit. With "abcdef",
  // limit 7, selection 2 to 4 and "WXYZ" to insert, 4 units are kept and 3 fit: the text becomes
  // "abWXYef" with the caret at 5. WM_SETTEXT doesn't apply the limit, so `kept` can exceed it,
  // and the comparison stops the unsigned subtraction from wrapping.
  size_t kept = hwnd->text.size() - static_cast<size_t>(end - start);
  size_t room = hwnd->limit > kept ? hwnd->limit - kept : 0;
  if (insert.size() > room) insert.resize(room);
  // Nothing to insert and nothing to remove: the parent gets no EN_CHANGE. An insertion cut to
  // nothing still deletes a non-empty selection.
  if (insert.empty() && start == end) return false;
  hwnd->text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
  hwnd->selStart = hwnd->selEnd = start + static_cast<int>(insert.size());
  hwnd->invalid = true;
  Notify(hwnd, EN_CHANGE);
  return true;
}

// Keeps selStart and selEnd within 0 and the text length, which EditReplace relies on when it
// indexes the text. They may be in either order, so readers take the smaller as the start. Typing,
// deleting and EM_REPLACESEL all go through EditReplace and so share its limit and its EN_CHANGE.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto length = static_cast<int>(hwnd->text.size());
  switch (message) {
    case WM_SETTEXT:
      hwnd->text = TextArg(lParam);
      // The old positions could lie past the end of a shorter text, so the caret goes back to the
      // start before the parent is told.
      hwnd->selStart = hwnd->selEnd = 0;
      hwnd->invalid = true;
      Notify(hwnd, EN_CHANGE);
      return 1;
    case WM_CHAR: {
      auto c = static_cast<char16_t>(wParam);
      if (c == u'\b') {
        // With no selection, backspace first selects the unit before the caret and then deletes
        // the selection. At position 0 nothing gets selected, and EditReplace leaves the text
        // alone.
        if (hwnd->selStart == hwnd->selEnd && hwnd->selStart > 0) --hwnd->selStart;
        EditReplace(hwnd, u"");
      } else if (c >= 0x20) {
        EditReplace(hwnd, std::u16string(1, c));
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (static_cast<int>(wParam) == VK_DELETE) {
        // The mirror image of backspace: the selection grows by one unit to the right unless the
        // caret is at the end.
        if (hwnd->selStart == hwnd->selEnd && hwnd->selEnd < length) ++hwnd->selEnd;
        EditReplace(hwnd, u"");
      }
      return 0;
    case EM_GETSEL: {
      int start = std::min(hwnd->selStart, hwnd->selEnd);
      int end = std::max(hwnd->selStart, hwnd->selEnd);
      if (auto* out = reinterpret_cast<uint32_t*>(wParam)) *out = static_cast<uint32_t>(start);
      if (auto* out = reinterpret_cast<uint32_t*>(lParam)) *out = static_cast<uint32_t>(end);
      // The packed answer has 16 bits for each position; the two optional out-pointers receive
      // them at full width.
      return MakeLParam(static_cast<UINT>(start), static_cast<UINT>(end));
    }
    case EM_SETSEL: {
      auto start = static_cast<int>(static_cast<intptr_t>(wParam));
      auto end = static_cast<int>(lParam);
      if (start == -1) {
        hwnd->selStart = hwnd->selEnd = hwnd->selEnd;  // -1 removes the selection
        return 0;
      }
      // A negative or too large position means the end of the text, so 0 and -1 select everything.
      // Only a start of -1 is special and is handled above.
      auto clamp = [&](int v) { return v < 0 || v > length ? length : v; };
      hwnd->selStart = clamp(start);
      hwnd->selEnd = clamp(end);
      return 0;
    }
    case EM_REPLACESEL:
      EditReplace(hwnd, TextArg(lParam));
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit. A new limit affects later insertions; text already there
      // is not cut.
      hwnd->limit = wParam ? static_cast<unsigned>(wParam) : 0x7FFFFFFEu;
      return 0;
    case EM_GETLIMITTEXT:
      return hwnd->limit;
    case EM_SCROLLCARET:
      return 1;
    case WM_LBUTTONDOWN:
      // A click puts the caret into the edit: it takes the focus, as a button does.
      SetFocus(hwnd);
      return 0;
    case WM_SETFOCUS:
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    default:
      return CommonProc(hwnd, message, wParam, lParam);
  }
}

// Handles row height and scrolling here, and passes the remaining list messages to ItemProc.
// `topIndex` is the first row shown, and both scroll messages clamp it between 0 and the last
// item, or to 0 in an empty list.
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LB_SETITEMHEIGHT: {
      UINT height = LoWord(static_cast<std::uintptr_t>(lParam));
      if (height > 255) return LB_ERR;
      hwnd->itemHeight = static_cast<int>(height);
      return 0;
    }
    case LB_GETITEMHEIGHT:
      return hwnd->itemHeight;
    case LB_GETTOPINDEX:
      return hwnd->topIndex;
    case LB_GETITEMRECT: {
      auto index = static_cast<int>(static_cast<intptr_t>(wParam));
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || index < 0 || index >= static_cast<int>(hwnd->items.size())) return LB_ERR;
      RECT client;
      GetClientRect(hwnd, &client);
      // Rows are placed relative to the first one shown. With topIndex 2 and rows 16 pixels high,
      // item 5 spans 48 to 64; items above topIndex get negative coordinates.
      int top = (index - hwnd->topIndex) * hwnd->itemHeight;
      *rect = RECT{0, top, client.right, top + hwnd->itemHeight};
      return 1;
    }
    case WM_VSCROLL: {
      // SB_LINEUP (0) and SB_LINEDOWN (1) move by one item.
      int last = std::max(0, static_cast<int>(hwnd->items.size()) - 1);
      int step = LoWord(wParam) == 0 ? -1 : LoWord(wParam) == 1 ? 1 : 0;
      hwnd->topIndex = std::clamp(hwnd->topIndex + step, 0, last);
      hwnd->invalid = true;
      return 0;
    }
    case WM_MOUSEWHEEL: {
      int last = std::max(0, static_cast<int>(hwnd->items.size()) - 1);
      auto delta = static_cast<int16_t>(HiWord(wParam));
      // Three items for each full 120 of wheel travel, with positive values scrolling up. A delta
      // of -240 moves 6 items down, while anything short of 120 divides to 0 and moves nothing.
      // The int16_t cast above restores the sign lost in HiWord.
      hwnd->topIndex = std::clamp(hwnd->topIndex - delta / 120 * 3, 0, last);
      hwnd->invalid = true;
      return 0;
    }
    default:
      if (message >= LB_ADDSTRING && message <= LB_GETITEMHEIGHT) {
        return ItemProc(hwnd, message, wParam, lParam, hwnd->style & LBS_SORT, true);
      }
      return CommonProc(hwnd, message, wParam, lParam);
  }
}

// A drop-down list combo box is as tall as its selection field: its font's height (the system
// font's without one) and 10 pixels of frame and margin at 96 DPI. The height a template gives it
// is the dropped list's.
int ComboFieldHeight(HWND combo) {
  return FontPixelHeight(combo->font, combo->dpi) + ScaleForDpi(10, combo->dpi);
}

// The window's own rect covers just the selection field, and droppedHeight holds the height with
// the list included. A change of font must therefore recompute the field height.
LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT: {
      // The font has to be stored first, because ComboFieldHeight reads it from the window.
      LRESULT result = CommonProc(hwnd, message, wParam, lParam);
      hwnd->rect.bottom = hwnd->rect.top + ComboFieldHeight(hwnd);
      return result;
    }
    case CB_GETDROPPEDCONTROLRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return CB_ERR;
      GetWindowRect(hwnd, rect);
      // Takes the field off the combined height: 200 with a field of 23 leaves 177. If the field
      // is the taller one, the rectangle is empty rather than inverted.
      rect->bottom = rect->top + std::max(0, hwnd->droppedHeight - hwnd->rect.Height());
      return 0;  // CB_OKAY
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      // A drop-down list shows its selected entry.
      const std::u16string* item = Item(hwnd, static_cast<WPARAM>(hwnd->curSel));
      std::u16string text = item ? *item : std::u16string();
      return message == WM_GETTEXT ? CopyText(text, wParam, lParam)
                                   : static_cast<LRESULT>(text.size());
    }
    default:
      if (message >= CB_ADDSTRING && message <= CB_SETCURSEL) {
        return ItemProc(hwnd, message, wParam, lParam, hwnd->style & CBS_SORT, false);
      }
      return CommonProc(hwnd, message, wParam, lParam);
  }
}

// Differs from CommonProc chiefly in closing: the dialog is not destroyed here, but a posted
// IDCANCEL leaves that decision to whoever handles the command. The command's lParam is null if
// there is no such button.
LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The close box cancels, like the dialog manager's.
      PostMessageW(hwnd, WM_COMMAND, IDCANCEL,
                   reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      return 0;
    case DM_GETDEFID:
      for (HWND child : hwnd->children) {
        if (Is(child, u"Button") && (child->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
          return MakeLParam(static_cast<UINT>(child->id), kDcHasDefId);
        }
      }
      return 0;
    case WM_INITDIALOG:
      return 0;
    case WM_SETFOCUS:
      // A dialog that gets the focus hands it on to its first control that takes it.
      for (HWND child : hwnd->children) {
        // Visible, enabled and a tab stop, tested in one comparison over direct children in
        // creation order. If none qualifies, the focus stays on the dialog itself.
        if ((child->style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE)) {
          SetFocus(child);
          break;
        }
      }
      return 0;
    default:
      return CommonProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

namespace {
// numerator / denominator rounded to the nearest integer, halves away from zero.
int RoundedDiv(long long numerator, long long denominator) {
  // Needs a positive denominator. Integer division truncates toward zero, so negatives are
  // negated, rounded and negated back: 7/2 gives 4 and -7/2 gives -4.
  const long long half = denominator / 2;
  return static_cast<int>(numerator >= 0 ? (numerator + half) / denominator
                                         : -((-numerator + half) / denominator));
}
}  // namespace

// A horizontal dialog unit is a quarter of the base unit's width, scaled from 96 DPI to `dpi`.
// Everything is multiplied before the single division, in 64 bits, so rounding happens once and
// the product has room.
int DluToPixelsX(int dlu, UINT dpi) {
  return RoundedDiv(static_cast<long long>(dlu) * kBaseUnitX * dpi, 4LL * USER_DEFAULT_SCREEN_DPI);
}
// Vertical units are an eighth of the base unit's height; otherwise this works like DluToPixelsX.
int DluToPixelsY(int dlu, UINT dpi) {
  return RoundedDiv(static_cast<long long>(dlu) * kBaseUnitY * dpi, 8LL * USER_DEFAULT_SCREEN_DPI);
}

UINT ScreenDpi() {
  return AllWindows().dpi;
}
RECT& WorkArea() {
  return AllWindows().workArea;
}

// Only builds and links the window; no creation message is sent from here. `parent` is the parent
// of a child and the owner of a pop-up, and only a child is entered in its `children`. The table
// keeps ownership, and the returned handle is borrowed.
HWND NewWindow(std::u16string_view className, std::u16string_view text, uint32_t style,
               uint32_t exStyle, int id, HWND parent, const RECT& rect) {
  Windows& w = AllWindows();
  auto window = std::make_unique<HWND__>();
  HWND hwnd = window.get();
  hwnd->className = className;
  hwnd->text = text;
  hwnd->style = style;
  hwnd->exStyle = exStyle;
  hwnd->id = id;
  hwnd->parent = parent;
  // A child takes its parent's DPI, which may differ from the screen's. This must precede the
  // combo box step below, whose field height depends on it.
  hwnd->dpi = (style & WS_CHILD) && parent ? parent->dpi : w.dpi;
  hwnd->rect = rect;
  hwnd->imc = &g_defaultImc;
  hwnd->invalid = true;
  if (Is(hwnd, u"ComboBox")) {
    // The scroll bar and border belong to the dropped list, not to the combo box.
    hwnd->style &= ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER);
    hwnd->droppedHeight = rect.Height();
    hwnd->rect.bottom = hwnd->rect.top + ComboFieldHeight(hwnd);
  }
  w.all.push_back(std::move(window));
  w.alive.insert(hwnd);
  if ((style & WS_CHILD) && parent) {
    parent->children.push_back(hwnd);
  } else {
    w.topLevels.push_back(hwnd);
  }
  return hwnd;
}

// Looks the pointer up without following it, so null and stale handles are fine to pass.
bool IsAlive(HWND hwnd) {
  return hwnd && AllWindows().alive.count(hwnd) != 0;
}
bool IsChildStyle(HWND hwnd) {
  return (hwnd->style & WS_CHILD) != 0;
}

// Sends WM_COMMAND with the control's id in the low word and the code in the high word. It is
// synchronous: the parent's handler has finished, and may have changed or destroyed the control,
// when this returns. Without a living parent nothing is sent.
void Notify(HWND control, UINT code) {
  if (!IsChildStyle(control) || !IsAlive(control->parent)) return;
  SendMessageW(control->parent, WM_COMMAND,
               static_cast<WPARAM>(MakeLParam(static_cast<UINT>(control->id), code)),
               reinterpret_cast<LPARAM>(control));
}

// The standard processing, which bypasses any attached object. A window whose class is not listed
// gets CommonProc alone.
LRESULT ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (Is(hwnd, u"Button")) return ButtonProc(hwnd, message, wParam, lParam);
  if (Is(hwnd, u"Edit")) return EditProc(hwnd, message, wParam, lParam);
  if (Is(hwnd, u"Static")) return StaticProc(hwnd, message, wParam, lParam);
  if (Is(hwnd, u"ListBox")) return ListBoxProc(hwnd, message, wParam, lParam);
  if (Is(hwnd, u"ComboBox")) return ComboBoxProc(hwnd, message, wParam, lParam);
  if (Is(hwnd, u"#32770")) return DialogProc(hwnd, message, wParam, lParam);
  return CommonProc(hwnd, message, wParam, lParam);
}

std::deque<MSG>& PostedMessages() {
  return AllWindows().posted;
}
HWND& MouseWindow() {
  return AllWindows().mouse;
}
unsigned& CursorId() {
  return AllWindows().cursor;
}
// Returns a copy, so the caller can destroy windows while going through it.
std::vector<HWND> LivingTopLevels() {
  return AllWindows().topLevels;
}

// Records the active window and sends no activation messages.
void SetActive(HWND hwnd) {
  AllWindows().active = hwnd;
}

void ForgetAllWindows() {
  Windows& w = AllWindows();
  // Top-level windows destroy their children and owned windows.
  while (!w.topLevels.empty()) DestroyWindow(w.topLevels.front());
  // Cleared after the loop, because destroy handlers may still post messages or move the focus.
  // The memory goes only once no window is alive; from then on old handles dangle, and a new
  // window may reuse their addresses.
  w.posted.clear();
  w.focus = w.active = w.mouse = nullptr;
  w.cursor = 0;
  w.all.clear();
  w.dpi = USER_DEFAULT_SCREEN_DPI;
  w.workArea = RECT{0, 0, kScreenWidth, kScreenHeight};
}

namespace {
// Descends through children only; owned pop-ups keep their DPI. Nothing is resized here.
void SetTreeDpi(HWND hwnd, UINT dpi) {
  hwnd->dpi = dpi;
  for (HWND child : hwnd->children) SetTreeDpi(child, dpi);
}
}  // namespace

}  // namespace posix

using namespace posix;

// ---- Windows and messages ----

bool IsWindow(HWND hwnd) {
  return IsAlive(hwnd);
}

// Order matters: WM_DESTROY arrives while the children still exist and WM_NCDESTROY after they are
// gone. The window stays alive through both, since SendMessageW drops messages to dead windows. A
// dead handle answers false.
bool DestroyWindow(HWND hwnd) {
  if (!IsAlive(hwnd)) return false;
  Windows& w = AllWindows();
  SendMessageW(hwnd, WM_DESTROY);
  // Children first, then the pop-ups this window owns.
  for (HWND child : std::vector<HWND>(hwnd->children)) DestroyWindow(child);
  // Works on a copy because each nested destruction edits the real list. Entries that die along
  // the way can still be read, as their memory remains, and destroying them again does nothing.
  for (HWND owned : std::vector<HWND>(w.topLevels)) {
    if (owned->parent == hwnd) DestroyWindow(owned);
  }
  // The focus is dropped directly rather than through SetFocus, so no WM_KILLFOCUS is sent.
  if (w.focus == hwnd) w.focus = nullptr;
  if (w.mouse == hwnd) w.mouse = nullptr;
  // Destroying an active pop-up makes its owner active.
  if (w.active == hwnd) w.active = IsChildStyle(hwnd) ? nullptr : hwnd->parent;
  SendMessageW(hwnd, WM_NCDESTROY);
  detail::WindowDestroyed(hwnd);
  Unlink(hwnd);
  if (hwnd->ownedFont) delete hwnd->ownedFont;
  hwnd->ownedFont = nullptr;
  // Done last so that messages posted to this window by its own destroy handlers are removed as
  // well.
  w.posted.erase(std::remove_if(w.posted.begin(), w.posted.end(),
                                [&](const MSG& m) { return m.hwnd == hwnd; }),
                 w.posted.end());
  return true;
}

// For a pop-up this is the owner, as both share one field.
HWND GetParent(HWND hwnd) {
  return IsAlive(hwnd) ? hwnd->parent : nullptr;
}

// Searches direct children only; if an id is used twice, the one created first wins.
HWND GetDlgItem(HWND dialog, int id) {
  if (!IsAlive(dialog)) return nullptr;
  for (HWND child : dialog->children) {
    if (child->id == id) return child;
  }
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  if (!IsAlive(hwnd)) return nullptr;
  if (cmd == GW_CHILD) return hwnd->children.empty() ? nullptr : hwnd->children.front();
  return cmd == GW_HWNDNEXT ? detail::NextSibling(hwnd) : nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  return IsAlive(hwnd) ? hwnd->id : 0;
}

// True at any depth, but not for the window itself nor for pop-ups it owns.
bool IsChild(HWND parent, HWND hwnd) {
  return IsAlive(hwnd) && IsAncestor(parent, hwnd);
}

// Runs the handler before returning. The attached object has precedence over the class procedure,
// which is why state changes in this code are sent as messages rather than written directly when
// the object should see them.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsAlive(hwnd)) return 0;
  if (hwnd->object) return detail::CallObject(hwnd->object, hwnd, message, wParam, lParam);
  return ClassProc(hwnd, message, wParam, lParam);
}

// Only queues; no handler runs until someone takes the message from PostedMessages.
bool PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsAlive(hwnd)) return false;
  AllWindows().posted.push_back(MSG{hwnd, message, wParam, lParam});
  return true;
}

// A string_view need not end in a zero, and WM_SETTEXT expects one, hence the copy. The text ends
// at its first embedded zero.
bool SetWindowTextW(HWND hwnd, std::u16string_view text) {
  std::u16string buffer(text);
  return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(buffer.c_str())) != 0;
}

// Asks by message, so a combo box answers with its selected entry. The buffer has one extra unit
// for the terminator, which the final resize drops. A dead window answers 0 twice and gives an
// empty string.
std::u16string GetWindowTextW(HWND hwnd) {
  auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  auto copied = SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(copied));
  return text;
}

long GetWindowLongW(HWND hwnd, int index) {
  if (!IsAlive(hwnd)) return 0;
  if (index == GWL_STYLE) return static_cast<long>(hwnd->style);
  if (index == GWL_EXSTYLE) return static_cast<long>(hwnd->exStyle);
  return 0;
}

// Writes the style bits and nothing else: no WM_SHOWWINDOW or WM_ENABLE goes out, unlike with
// ShowWindow and EnableWindow. The answer is the previous value, or 0 for an index other than the
// two styles.
long SetWindowLongW(HWND hwnd, int index, long value) {
  long old = GetWindowLongW(hwnd, index);
  if (!IsAlive(hwnd)) return 0;
  if (index == GWL_STYLE) hwnd->style = static_cast<uint32_t>(value);
  if (index == GWL_EXSTYLE) hwnd->exStyle = static_cast<uint32_t>(value);
  return old;
}

// Answers whether the window was visible before, not whether the call succeeded. If the visibility
// doesn't change, it sends nothing and doesn't activate the window either.
bool ShowWindow(HWND hwnd, int cmdShow) {
  if (!IsAlive(hwnd)) return false;
  bool wasVisible = (hwnd->style & WS_VISIBLE) != 0;
  bool show = cmdShow != SW_HIDE;
  if (show == wasVisible) return wasVisible;
  // Sent before the style bit changes, so a handler still sees the old visibility.
  SendMessageW(hwnd, WM_SHOWWINDOW, show ? 1 : 0);
  Windows& w = AllWindows();
  if (show) {
    hwnd->style |= WS_VISIBLE;
    hwnd->invalid = true;
    if (!IsChildStyle(hwnd) && cmdShow != SW_SHOWNA) w.active = hwnd;
  } else {
    hwnd->style &= ~WS_VISIBLE;
    // A hidden window gives the focus away: a child to its parent, a pop-up to its owner.
    if (w.focus && (w.focus == hwnd || IsAncestor(hwnd, w.focus))) {
      SetFocus(IsChildStyle(hwnd) ? hwnd->parent : nullptr);
    }
    if (w.active == hwnd) w.active = hwnd->parent;
  }
  return wasVisible;
}

// A child is visible only if each parent up to its top-level window is too. The climb stops there,
// so a hidden owner doesn't hide its pop-up.
bool IsWindowVisible(HWND hwnd) {
  for (HWND h = hwnd; IsAlive(h); h = h->parent) {
    if (!(h->style & WS_VISIBLE)) return false;
    if (!IsChildStyle(h)) return true;
  }
  return false;
}

bool EnableWindow(HWND hwnd, bool enable) {
  if (!IsAlive(hwnd)) return false;
  bool wasDisabled = (hwnd->style & WS_DISABLED) != 0;
  if (enable) {
    hwnd->style &= ~WS_DISABLED;
  } else {
    hwnd->style |= WS_DISABLED;
  }
  // Equality means a change: disabled and being enabled, or enabled and being disabled. The style
  // is already updated when the handler runs. The function answers the earlier disabled state.
  if (wasDisabled == enable) SendMessageW(hwnd, WM_ENABLE, enable ? 1 : 0);
  return wasDisabled;
}

// Looks at the window's own bit only; a disabled parent makes no difference.
bool IsWindowEnabled(HWND hwnd) {
  return IsAlive(hwnd) && !(hwnd->style & WS_DISABLED);
}

// ---- Geometry ----

bool GetWindowRect(HWND hwnd, RECT* rect) {
  if (!IsAlive(hwnd) || !rect) return false;
  POINT origin = ScreenOrigin(hwnd);
  *rect = RECT{origin.x, origin.y, origin.x + hwnd->rect.Width(), origin.y + hwnd->rect.Height()};
  return true;
}

// The client area starts at 0,0, so right and bottom are its size. A captioned window of 200 by
// 100 with a 3-pixel frame and a 19-pixel caption gives 194 by 75. Windows smaller than their
// frame give 0, never a negative size.
bool GetClientRect(HWND hwnd, RECT* rect) {
  if (!IsAlive(hwnd) || !rect) return false;
  int frame = FrameWidth(hwnd);
  *rect = RECT{0, 0, std::max(0, hwnd->rect.Width() - 2 * frame),
               std::max(0, hwnd->rect.Height() - 2 * frame - CaptionHeight(hwnd))};
  return true;
}

bool ClientToScreen(HWND hwnd, POINT* point) {
  if (!IsAlive(hwnd) || !point) return false;
  POINT origin = ScreenOrigin(hwnd);
  point->x += origin.x + FrameWidth(hwnd);
  point->y += origin.y + FrameWidth(hwnd) + CaptionHeight(hwnd);
  return true;
}

// Converts the client origin to screen coordinates and subtracts it, which keeps the two
// conversions exact inverses.
bool ScreenToClient(HWND hwnd, POINT* point) {
  POINT origin{0, 0};
  if (!point || !ClientToScreen(hwnd, &origin)) return false;
  point->x -= origin.x;
  point->y -= origin.y;
  return true;
}

// Z-order is not kept: the headless windows never overlap on screen for anyone to see.
bool SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  if (!IsAlive(hwnd)) return false;
  RECT& r = hwnd->rect;
  // Read before left and top change, since both are measured from those edges.
  int width = r.Width();
  int height = r.Height();
  if (!(flags & SWP_NOMOVE)) {
    r.left = x;
    r.top = y;
  }
  if (!(flags & SWP_NOSIZE)) {
    width = std::max(0, cx);
    height = std::max(0, cy);
    if (Is(hwnd, u"ComboBox")) {
      // The height given is the field's and the dropped list's; the window is the field.
      hwnd->droppedHeight = height;
      height = ComboFieldHeight(hwnd);
    }
  }
  bool resized = width != r.Width() || height != r.Height();
  // Right and bottom are rebuilt from the final left and top, so a move carries the size along.
  r.right = r.left + width;
  r.bottom = r.top + height;
  if (!(flags & SWP_NOREDRAW)) hwnd->invalid = true;
  if (resized) {
    RECT client;
    GetClientRect(hwnd, &client);
    SendMessageW(hwnd, WM_SIZE, 0,
                 MakeLParam(static_cast<UINT>(client.right), static_cast<UINT>(client.bottom)));
  }
  // SW_SHOWNA shows the window without making it the active one. ShowWindow checks the handle
  // again, which matters if a WM_SIZE handler destroyed the window.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return true;
}

bool MoveWindow(HWND hwnd, int x, int y, int cx, int cy, bool repaint) {
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy,
                      SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {
// One postponed SetWindowPos call; EndDeferWindowPos replays them in the order they were added.
struct DeferredPos {
  HWND hwnd;
  int x, y, cx, cy;
  UINT flags;
};
using DeferBatch = std::vector<DeferredPos>;
}  // namespace

// The count only reserves space, so a batch may grow past it and a negative one counts as 0. The
// caller holds the batch until EndDeferWindowPos or a failed DeferWindowPos frees it.
HDWP BeginDeferWindowPos(int count) {
  auto* batch = new DeferBatch;
  batch->reserve(static_cast<size_t>(std::max(0, count)));
  return batch;
}

// Callers must carry on with the returned handle: after a null the batch is already freed and must
// not be passed on.
HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  if (!batch) return nullptr;
  if (!IsAlive(hwnd)) {
    delete static_cast<DeferBatch*>(batch);  // as on Windows, a failed step ends the batch
    return nullptr;
  }
  static_cast<DeferBatch*>(batch)->push_back(DeferredPos{hwnd, x, y, cx, cy, flags});
  return batch;
}

// Frees the batch in any case. Windows destroyed since they were added are skipped by
// SetWindowPos, and the answer is still true.
bool EndDeferWindowPos(HDWP batch) {
  if (!batch) return false;
  std::unique_ptr<DeferBatch> positions(static_cast<DeferBatch*>(batch));
  for (const DeferredPos& p : *positions)
    SetWindowPos(p.hwnd, nullptr, p.x, p.y, p.cx, p.cy, p.flags);
  return true;
}

// Converts dialog units to pixels in place, at the dialog's own DPI rather than the screen's.
bool MapDialogRect(HWND dialog, RECT* rect) {
  if (!IsAlive(dialog) || !rect) return false;
  *rect = RECT{DluToPixelsX(rect->left, dialog->dpi), DluToPixelsY(rect->top, dialog->dpi),
               DluToPixelsX(rect->right, dialog->dpi), DluToPixelsY(rect->bottom, dialog->dpi)};
  return true;
}

UINT GetDpiForWindow(HWND hwnd) {
  return IsAlive(hwnd) ? hwnd->dpi : ScreenDpi();
}

bool GetWorkAreaForWindow(HWND hwnd, RECT* rect) {
  if (!IsAlive(hwnd) || !rect) return false;
  *rect = WorkArea();
  return true;
}

namespace test {

// Affects windows made later without a parent to inherit from; existing ones keep their DPI.
void SetDpi(UINT dpi) {
  AllWindows().dpi = dpi;
}

void SetWorkArea(const RECT& area) {
  AllWindows().workArea = area;
}

// The whole tree has its new DPI before the message goes out, so handlers already measure with it.
// The window isn't resized here: the handler gets a suggested rectangle with the same top-left
// corner, 100 pixels at 96 DPI becoming 150 at 144. It points to a local variable and is valid
// only during the message.
void ChangeWindowDpi(HWND window, UINT dpi) {
  if (!IsAlive(window)) return;
  const UINT old = window->dpi;
  SetTreeDpi(window, dpi);
  RECT suggested = window->rect;
  suggested.right =
      suggested.left + RoundedDiv(static_cast<long long>(suggested.Width()) * dpi, old);
  suggested.bottom =
      suggested.top + RoundedDiv(static_cast<long long>(suggested.Height()) * dpi, old);
  SendMessageW(window, WM_DPICHANGED, static_cast<WPARAM>(MakeLParam(dpi, dpi)),
               reinterpret_cast<LPARAM>(&suggested));
}

}  // namespace test

// ---- Focus, painting ----

HWND GetFocus() {
  return AllWindows().focus;
}

// Answers the previous focus, or null for a dead handle, which leaves the focus unchanged. Null
// takes the focus from all windows. Setting the same window again sends nothing.
HWND SetFocus(HWND hwnd) {
  Windows& w = AllWindows();
  HWND old = w.focus;
  if (hwnd && !IsAlive(hwnd)) return nullptr;
  if (old == hwnd) return old;
  // Changed before any message, so GetFocus already gives the new window inside a WM_KILLFOCUS
  // handler.
  w.focus = hwnd;
  if (IsAlive(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd));
  // The WM_KILLFOCUS handler may itself have moved the focus or destroyed this window; then
  // WM_SETFOCUS would be false news and is not sent.
  if (hwnd && w.focus == hwnd) SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
  return old;
}

// The rectangle is ignored: a window is invalid as a whole or not at all. Painting waits for
// UpdateWindow.
bool InvalidateRect(HWND hwnd, const RECT*, bool) {
  if (!IsAlive(hwnd)) return false;
  hwnd->invalid = true;
  return true;
}

// Paints at once, but only if something has marked the window invalid; otherwise no WM_PAINT is
// sent.
bool UpdateWindow(HWND hwnd) {
  if (!IsAlive(hwnd)) return false;
  if (hwnd->invalid) SendMessageW(hwnd, WM_PAINT);
  return true;
}

bool RedrawWindow(HWND hwnd, const RECT* rect, UINT flags) {
  if (!IsAlive(hwnd)) return false;
  // Invalidation comes first, so that with both flags the update below finds something to paint.
  if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
  if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
  return true;
}

// ---- Input method, cursor, mouse tracking ----

HIMC ImmGetContext(HWND hwnd) {
  return IsAlive(hwnd) ? hwnd->imc : nullptr;
}

// Null detaches the input context. The previous one is returned so that the caller can put it back
// later; neither is owned by the window.
HIMC ImmAssociateContext(HWND hwnd, HIMC context) {
  if (!IsAlive(hwnd)) return nullptr;
  HIMC old = hwnd->imc;
  hwnd->imc = context;
  return old;
}

bool ImmReleaseContext(HWND hwnd, HIMC) {
  return IsAlive(hwnd);
}

// One handle per id, the same on each call. A std::map doesn't move its elements when it grows, so
// handles given out earlier stay valid. Cursors from a module instance are not provided.
HCURSOR LoadCursorW(void* instance, unsigned id) {
  static std::map<unsigned, HICON__> cursors;
  if (instance) return nullptr;
  HICON__& cursor = cursors[id];
  cursor.id = id;
  return &cursor;
}

// Keeps the handle to return next time and records its id for CursorId; a null cursor is recorded
// as 0.
HCURSOR SetCursor(HCURSOR cursor) {
  static HCURSOR current = nullptr;
  HCURSOR old = current;
  current = cursor;
  AllWindows().cursor = cursor ? cursor->id : 0;
  return old;
}

bool TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track || !IsAlive(track->hwndTrack)) return false;
  if (track->dwFlags & TME_LEAVE) {
    // Asked while the mouse is elsewhere, the leave notification comes at once.
    if (AllWindows().mouse == track->hwndTrack) {
      // Remembers the request on the window, since the mouse is over it now.
      track->hwndTrack->trackLeave = true;
    } else {
      PostMessageW(track->hwndTrack, WM_MOUSELEAVE);
    }
  }
  return true;
}

}  // namespace plat
