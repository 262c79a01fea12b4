// Headless fonts, device contexts and tooltips. Text is measured with the fixed metrics that
// headless.h documents, and what WM_PAINT draws is recorded on the window.
#include <cstdlib>

#include "platform/framework/headless.h"
#include "platform/framework/posix/wndstate.h"
#include "platform/framework/wndcore.h"

// A device context: the window it belongs to and the drawing state.
struct HDC__ {
  plat::HWND wnd = nullptr;
  // Null stands for the system font. The DC only borrows the font: neither DC destructor deletes
  // it.
  plat::HFONT font = nullptr;
  plat::COLORREF textColor = 0;
  int bkMode = plat::OPAQUE;
  bool painting = false;  // a paint DC records what it draws
};

namespace plat {
namespace posix {

int FontPixelHeight(HFONT font, UINT dpi) {
  // The sign of the height is dropped, so -16 and 16 both measure 16 pixels. A null font and a
  // height of 0 both fall back to the system font scaled to `dpi`.
  int height = font ? std::abs(font->height) : 0;
  return height ? height : ScaleForDpi(kSystemFontHeight, dpi);
}

int TextWidth(HFONT font, UINT dpi, std::u16string_view text) {
  int height = FontPixelHeight(font, dpi);
  int width = 0;
  // The half is an integer division: at height 13 an ASCII unit is 6 pixels wide and any other
  // unit 13. A surrogate pair is two units, so it takes twice the height.
  for (char16_t c : text) width += c < 0x80 ? height / 2 : height;
  return width;
}

namespace {

UINT DcDpi(HDC dc) {
  return IsAlive(dc->wnd) ? dc->wnd->dpi : ScreenDpi();
}

// The lines of a text broken to `width` pixels: at line breaks, and after the last unit that
// fits (at least one unit per line).
int CountLines(HFONT font, UINT dpi, std::u16string_view text, int width) {
  int lines = 1, used = 0;
  for (char16_t c : text) {
    if (c == u'\n') {
      ++lines;
      used = 0;
      continue;
    }
    const int w = TextWidth(font, dpi, std::u16string_view(&c, 1));
    // Without the `used > 0` test, a unit wider than the whole width would break an empty line and
    // be counted twice.
    if (used > 0 && used + w > width) {
      ++lines;
      used = 0;
    }
    used += w;
  }
  return lines;
}

}  // namespace
}  // namespace posix

using namespace posix;

CFont::~CFont() {
  DeleteObject();
}

bool CFont::CreateFontW(int height, int, int, int, int weight, uint8_t italic, uint8_t underline,
                        uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t,
                        const char16_t* faceName) {
  // A font already held is kept and the call refused; DeleteObject must come first, or the old
  // handle would be lost.
  if (m_hFont) return false;
  m_hFont = new HFONT__{faceName ? faceName : u"", height, weight, italic != 0, underline != 0};
  return true;
}

bool CFont::CreateFontLike(HFONT font, int height) {
  if (m_hFont || !font) return false;
  // A full copy with its own lifetime: face, weight and the other attributes carry over, and
  // deleting either font leaves the other usable.
  m_hFont = new HFONT__(*font);
  m_hFont->height = height;
  return true;
}

bool CFont::DeleteObject() {
  if (!m_hFont) return false;
  delete m_hFont;
  m_hFont = nullptr;
  return true;
}

HFONT CDC::SelectObject(HFONT font) {
  // The caller gets the previous font to select back later; that may be null, which selects the
  // system font again.
  HFONT old = m_hDC->font;
  m_hDC->font = font;
  return old;
}

COLORREF CDC::SetTextColor(COLORREF color) {
  COLORREF old = m_hDC->textColor;
  m_hDC->textColor = color;
  return old;
}

int CDC::SetBkMode(int mode) {
  int old = m_hDC->bkMode;
  m_hDC->bkMode = mode;
  return old;
}

void CDC::FillSolidRect(const RECT& rect, COLORREF color) {
  // Only a DC made by CPaintDC records. The same call on a CClientDC leaves no trace.
  if (m_hDC->painting && IsAlive(m_hDC->wnd)) m_hDC->wnd->paint.fills.emplace_back(rect, color);
}

int CDC::DrawTextW(std::u16string_view text, RECT* rect, UINT format) {
  HFONT font = m_hDC->font;
  const UINT dpi = DcDpi(m_hDC);
  const int lineHeight = FontPixelHeight(font, dpi);
  if ((format & DT_CALCRECT) && rect) {
    // Measures only: the rectangle becomes the text's.
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
      // The width is an input here and stays as it was; only the bottom moves. A 20-pixel
      // rectangle and "abc" at height 16 give two lines, so the bottom becomes top + 32 and 32 is
      // returned.
      const int lines = CountLines(font, dpi, text, rect->Width());
      rect->bottom = rect->top + lines * lineHeight;
      return lines * lineHeight;
    }
    // Without word breaking the text is one line whatever it holds: a line break does not add
    // height but counts as one more ASCII unit in the width.
    rect->right = rect->left + TextWidth(font, dpi, text);
    rect->bottom = rect->top + lineHeight;
    return lineHeight;
  }
  // The rectangle and format are recorded as passed, with no clipping or wrapping, and the result
  // is one line's height even for a text that would wrap.
  if (m_hDC->painting && IsAlive(m_hDC->wnd) && rect) {
    m_hDC->wnd->paint.texts.push_back(test::DrawnText{std::u16string(text), *rect, format,
                                                      m_hDC->textColor, font ? font->face : u"",
                                                      lineHeight, font && font->underline});
  }
  return lineHeight;
}

bool CDC::GetTextExtentPoint32W(std::u16string_view text, SIZE* size) const {
  if (!size) return false;
  const UINT dpi = DcDpi(m_hDC);
  *size = SIZE{TextWidth(m_hDC->font, dpi, text), FontPixelHeight(m_hDC->font, dpi)};
  return true;
}

// A DC's system font is made at the DPI of its window.
int CDC::GetDeviceCaps(int index) const {
  return index == LOGPIXELSX || index == LOGPIXELSY ? static_cast<int>(DcDpi(m_hDC)) : 0;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd), m_paint(nullptr) {
  m_hDC = new HDC__;
  m_hDC->wnd = m_hWnd;
  m_hDC->painting = true;
  if (IsAlive(m_hWnd)) {
    // Texts and fills hold the latest paint only, while the count runs on. The window is marked
    // valid before the handler draws, so an invalidation made during the drawing stays pending.
    test::PaintRecord& record = m_hWnd->paint;
    record.texts.clear();
    record.fills.clear();
    ++record.paintCount;
    m_hWnd->invalid = false;
  }
}

CPaintDC::~CPaintDC() {
  delete m_hDC;
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd) {
  m_hDC = new HDC__;
  m_hDC->wnd = m_hWnd;
}

CClientDC::~CClientDC() {
  delete m_hDC;
}

bool CToolTipCtrl::Create(CWnd* parent, uint32_t style) {
  RECT none{};
  // ToolTipText searches the top-level windows alone, so the tooltip has to be one of them to be
  // found.
  return CreateEx(0, u"tooltips_class32", u"", style | WS_POPUP, none, parent, 0);
}

void CToolTipCtrl::Activate(bool activate) {
  if (IsAlive(m_hWnd)) m_hWnd->tipActive = activate;
}

bool CToolTipCtrl::AddTool(CWnd* wnd, std::u16string_view text, const RECT*, UINT) {
  if (!IsAlive(m_hWnd) || !wnd) return false;
  // There is one such text per tooltip and a later call replaces it; the rectangle and id are
  // ignored. ToolTipText does not read it, only the entries of SetWindowTool.
  m_hWnd->tipText = text;
  return true;
}

void CToolTipCtrl::RelayEvent(MSG*) {}

bool CToolTipCtrl::SetWindowTool(HWND tool, std::u16string_view text) {
  if (!IsAlive(m_hWnd) || !IsAlive(tool)) return false;
  // Each tool has one entry per tooltip, so setting a text again replaces the old one instead of
  // adding a second that would never be reached.
  for (auto& [window, tip] : m_hWnd->windowTools)
    if (window == tool) {
      tip = text;
      return true;
    }
  m_hWnd->windowTools.emplace_back(tool, std::u16string(text));
  return true;
}

namespace test {

std::u16string ToolTipText(HWND tool) {
  // Inactive tooltips are skipped, and the first active one that lists the tool decides, even if
  // its text is empty.
  for (HWND window : LivingTopLevels())
    if (window->className == u"tooltips_class32" && window->tipActive)
      for (const auto& [target, tip] : window->windowTools)
        if (target == tool) return tip;
  return {};
}

}  // namespace test

}  // namespace plat
