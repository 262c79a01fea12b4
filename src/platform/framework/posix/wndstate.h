// The headless windows: what one window is made of, and the shared state of the posix window
// files (windows, focus, the posted-message queue).
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "platform/framework/headless.h"

// A window. Its handle is its address; it stays allocated until plat::test::Reset, so a stale
// handle is never dangling (IsWindow looks the handle up among the living windows).
struct HWND__ {
  std::u16string className;
  uint32_t style = 0;
  uint32_t exStyle = 0;
  int id = 0;
  plat::UINT dpi = plat::USER_DEFAULT_SCREEN_DPI;  // a child's is its parent's
  std::u16string text;
  plat::RECT rect;                // child: parent's client coordinates; top-level: screen
  HWND__* parent = nullptr;       // the parent of a child, the owner of a pop-up
  std::vector<HWND__*> children;  // creation order
  plat::CWnd* object = nullptr;
  plat::HFONT font = nullptr;
  plat::HFONT ownedFont = nullptr;  // a dialog's template font, deleted with it
  plat::HIMC imc = nullptr;

  int check = 0;                      // buttons
  std::vector<std::u16string> items;  // list and combo boxes
  int droppedHeight = 0;              // a combo box's field and its list together
  int curSel = -1;
  int itemHeight = 16;
  int topIndex = 0;
  int selStart = 0;  // edits
  int selEnd = 0;
  unsigned limit = 30000;
  bool tipActive = false;  // tooltips
  std::u16string tipText;
  std::vector<std::pair<plat::HWND, std::u16string>> windowTools;

  bool trackLeave = false;
  bool invalid = false;
  plat::test::PaintRecord paint;
};

// A font: what CreateFontW was given.
struct HFONT__ {
  std::u16string face;
  int height = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
};

namespace plat::posix {

// Dialog base units of the headless side at 96 DPI (pixels per 4 x 8 dialog units); at another
// DPI they scale with it, unrounded, so that a template keeps its proportions.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kSystemFontHeight = 16;  // at 96 DPI

int DluToPixelsX(int dlu, UINT dpi);
int DluToPixelsY(int dlu, UINT dpi);
// The DPI that windows made now take (test::SetDpi), and the work area.
UINT ScreenDpi();
RECT& WorkArea();

// Makes a window (not shown, nothing sent) and links it to its parent.
HWND NewWindow(std::u16string_view className, std::u16string_view text, uint32_t style,
               uint32_t exStyle, int id, HWND parent, const RECT& rect);
bool IsAlive(HWND hwnd);
bool IsChildStyle(HWND hwnd);
// WM_COMMAND(id, code) from a control to its parent.
void Notify(HWND control, UINT code);
// The standard processing of the window's class.
LRESULT ClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The input path of a queued message: PreTranslateMessage from the target up to its top-level
// window, then character translation and dispatch.
void DeliverInput(MSG msg);
// TranslateMessage and DispatchMessage: a key-down that types a character queues its WM_CHAR
// first, then the message goes to its window.
void TranslateAndDispatch(const MSG& msg);
std::deque<MSG>& PostedMessages();
void ForgetAllWindows();
std::vector<HWND> LivingTopLevels();
HWND& MouseWindow();
unsigned& CursorId();
void SetActive(HWND hwnd);
void ClearModalState();

// Fonts: the height in pixels that text is measured with (for null, the system font at `dpi`).
int FontPixelHeight(HFONT font, UINT dpi);
int TextWidth(HFONT font, UINT dpi, std::u16string_view text);

}  // namespace plat::posix
