// The settings windows at every display scale, on both window backends (ui_driver.h): headless
// at 96, 120, 144 and 192 DPI, on real windows at the DPI of the run's Wine prefix. Every
// control lies inside its parent's client area (a page's controls inside the dialog's too), no
// two visible controls overlap unless their template rectangles meet, the text of every
// static, button and check box fits its control in the control's own font, and the dialog's own
// pixel values (outer size, positions, chat item height, link fonts, the chat editor's gap) are
// those of 96 DPI times the scale. A DPI change while the dialog is open gives the same.
#include <cstdlib>
#include <string>
#include <vector>

#include "keys/KeyText.h"
#include "platform/resource.h"
#include "ui/DialogLayout.h"
#include "ui/DlgKeyforgeHelper.h"
#include "ui/DlgPromptReset.h"
#include "ui/UiStrings.h"
#include "ui_fixture.h"

namespace {

using namespace plat;

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
// Overlapping or touching: two template rectangles that meet may overlap by a pixel once each
// is rounded to pixels on its own.
bool Meet(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::string Describe(HWND control) {
  return std::to_string(GetDlgCtrlID(control)) + " " + WideToUtf8(ui::ClassName(control)) + " \"" +
         WideToUtf8(ui::Text(control)) + "\"";
}
std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// The width a control leaves for its text: a check box's or radio button's box (13 pixels at
// 96 DPI), a group box's corners and a push button's edges come off.
int TextRoom(HWND control, UINT dpi) {
  RECT client;
  GetClientRect(control, &client);
  if (ui::ClassName(control) != u"Button") return client.Width();
  switch (static_cast<uint32_t>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return client.Width() - ScaleForDpi(13, dpi);
    case BS_GROUPBOX:
      return client.Width() - ScaleForDpi(12, dpi);
    default:
      return client.Width() - ScaleForDpi(4, dpi);
  }
}

// The text of a static, button, check box or radio button fits its control, measured in
// `font` (the control's own, WM_GETFONT, unless given): a static's lines as it breaks them
// within its height, any other text on one line within its width.
void ExpectTextFits(HWND control, UINT dpi, HFONT font = nullptr) {
  const std::u16string text = ui::Text(control);
  const std::u16string cls = ui::ClassName(control);
  if (text.empty() || (cls != u"Static" && cls != u"Button")) return;
  RECT client;
  GetClientRect(control, &client);
  CClientDC dc(CWnd::FromHandle(control));
  const HFONT old =
      dc.SelectObject(font ? font : reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT)));
  if (cls == u"Static" && !font) {
    RECT needed{0, 0, client.Width(), 0};
    dc.DrawTextW(text, &needed, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_LE(needed.Width(), client.Width()) << Describe(control);
    EXPECT_LE(needed.Height(), client.Height()) << Describe(control) << " lines too high";
  } else {
    SIZE size;
    dc.GetTextExtentPoint32W(text, &size);
    EXPECT_LE(size.cx, TextRoom(control, dpi)) << Describe(control) << " at " << dpi;
    EXPECT_LE(size.cy, client.Height()) << Describe(control) << " at " << dpi;
  }
  dc.SelectObject(old);
}

// The controls of template `id` in `parent` (a page, or a dialog of its own): each inside the
// parent's client area and inside `container`'s (the window that shows the parent), its text
// fitting it, and no two visible ones overlapping unless their template rectangles meet.
void ExpectTemplateLaidOut(HWND container, HWND parent, unsigned id, UINT dpi) {
  SCOPED_TRACE("template " + std::to_string(id) + " at " + std::to_string(dpi) + " DPI");
  DialogTemplate t;
  ASSERT_TRUE(LoadDialogTemplate(uitest::ResourceLibrary(), id, t));
  const std::vector<HWND> children = uitest::TemplateChildren(parent);
  ASSERT_EQ(children.size(), t.items.size());
  RECT parentClient, containerClient;
  GetClientRect(parent, &parentClient);
  GetClientRect(container, &containerClient);
  std::vector<RECT> rects;
  for (HWND child : children) {
    const RECT r = ui::RectIn(parent, child);
    rects.push_back(r);
    EXPECT_TRUE(Inside(r, parentClient))
        << Describe(child) << " at " << Describe(r) << " in " << Describe(parentClient);
    const RECT shown = ui::RectIn(container, child);
    EXPECT_TRUE(Inside(shown, containerClient))
        << Describe(child) << " at " << Describe(shown) << " in " << Describe(containerClient);
    ExpectTextFits(child, dpi);
  }
  for (size_t i = 0; i < children.size(); ++i) {
    for (size_t j = i + 1; j < children.size(); ++j) {
      if (!ui::Visible(children[i]) || !ui::Visible(children[j])) continue;
      if (!Overlap(rects[i], rects[j])) continue;
      const DialogItem& a = t.items[i];
      const DialogItem& b = t.items[j];
      EXPECT_TRUE(
          Meet(RECT{a.x, a.y, a.x + a.cx, a.y + a.cy}, RECT{b.x, b.y, b.x + b.cx, b.y + b.cy}))
          << Describe(children[i]) << " overlaps " << Describe(children[j]);
    }
  }
}

// The height of text in `font`.
int FontHeight(HWND window, HFONT font) {
  CClientDC dc(CWnd::FromHandle(window));
  const HFONT old = dc.SelectObject(font);
  SIZE size;
  dc.GetTextExtentPoint32W(u"A", &size);
  dc.SelectObject(old);
  return size.cy;
}

class DisplayScaleTest : public uitest::UiTest {
 protected:
  // The main dialog with the page it shows, at `dpi`: the 96-DPI layout times the scale, and
  // every control of the dialog and of the page laid out as ExpectTemplateLaidOut says.
  static void ExpectDialogLaidOut(CDlgKeyforgeHelper& dialog, UINT dpi) {
    const bool advanced = dialog.m_nCurPage == IDD_SETTING_ADVANCED;
    SCOPED_TRACE(std::string(advanced ? "advanced" : "basic") + " page at " + std::to_string(dpi) +
                 " DPI");
    const DialogLayout& at96 = LayoutForPage(dialog.m_nCurPage);
    RECT window;
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), ScaleForDpi(at96.width, dpi));
    EXPECT_EQ(window.Height(), ScaleForDpi(at96.height, dpi));
    const CDialog& page = advanced ? static_cast<const CDialog&>(dialog.m_pageAdvanced)
                                   : static_cast<const CDialog&>(dialog.m_pageBasic);
    // The page: the scaled size, or a pixel or two more where its template's controls reach
    // further.
    const RECT pageRect = ui::RectIn(dialog.m_hWnd, page.m_hWnd);
    EXPECT_EQ(pageRect.left, 0);
    EXPECT_EQ(pageRect.top, 0);
    EXPECT_GE(pageRect.right, ScaleForDpi(at96.pageWidth, dpi));
    EXPECT_LE(pageRect.right, ScaleForDpi(at96.pageWidth, dpi) + 2);
    EXPECT_GE(pageRect.bottom, ScaleForDpi(at96.pageHeight, dpi));
    EXPECT_LE(pageRect.bottom, ScaleForDpi(at96.pageHeight, dpi) + 2);
    for (const ControlPosition& control : at96.controls) {
      const RECT r = ui::RectIn(dialog.m_hWnd, uitest::UiTest::Item(dialog, control.id));
      EXPECT_EQ(r.left, ScaleForDpi(control.x, dpi)) << control.id;
      EXPECT_EQ(r.top, ScaleForDpi(control.y, dpi)) << control.id;
    }

    // The dialog's own controls: inside, apart from each other and from the page.
    RECT client;
    dialog.GetClientRect(&client);
    std::vector<HWND> shown = uitest::TemplateChildren(dialog.m_hWnd);
    for (HWND control : shown) {
      const RECT r = ui::RectIn(dialog.m_hWnd, control);
      EXPECT_TRUE(Inside(r, client)) << Describe(control) << " at " << Describe(r);
      const bool link =
          control == dialog.m_linkRestore.m_hWnd || control == dialog.m_linkRecommend.m_hWnd;
      if (!link) ExpectTextFits(control, dpi);
    }
    shown.push_back(page.m_hWnd);
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j)
        EXPECT_FALSE(
            Overlap(ui::RectIn(dialog.m_hWnd, shown[i]), ui::RectIn(dialog.m_hWnd, shown[j])))
            << Describe(shown[i]) << " overlaps " << Describe(shown[j]);

    // The links draw in their own font, 12 pixels at 96 DPI, and fit their text in it.
    CFont expected;
    expected.CreateFontLike(dialog.m_linkRestore.m_fontUnderline, ScaleForDpi(12, dpi));
    for (CSkinHyperLink* link : {&dialog.m_linkRestore, &dialog.m_linkRecommend}) {
      EXPECT_EQ(FontHeight(link->m_hWnd, link->m_fontUnderline),
                FontHeight(link->m_hWnd, expected));
      ExpectTextFits(link->m_hWnd, dpi, link->m_fontUnderline);
    }
    EXPECT_EQ(dialog.m_pageAdvanced.m_lbChat.GetItemHeight(0), ScaleForDpi(18, dpi));
    ExpectTemplateLaidOut(dialog.m_hWnd, page.m_hWnd,
                          advanced ? IDD_SETTING_ADVANCED : IDD_SETTING_BASIC, dpi);
  }

  // Both pages, switched to with the switch button, and back to the basic page.
  static void ExpectBothPagesLaidOut(CDlgKeyforgeHelper& dialog, UINT dpi) {
    ExpectDialogLaidOut(dialog, dpi);
    ui::Click(Item(dialog, IDC_SWITCH_PAGE));
    ExpectDialogLaidOut(dialog, dpi);
    ui::Click(Item(dialog, IDC_SWITCH_PAGE));
  }
};

// On real windows the system's DPI is the one the test stage set for the run.
TEST_F(DisplayScaleTest, RunsAtTheDpiAskedFor) {
  if (const char* dpi = std::getenv("KF_EXPECT_DPI")) {
    EXPECT_EQ(ui::DisplayDpis(), std::vector<unsigned>{static_cast<unsigned>(std::atoi(dpi))});
  }
}

// (Caught: at 144 and 192 DPI the basic page, sized from its 96-DPI pixels, cut the bottom
// line of its group box; under Wine the links kept the width of the system font, which does
// not grow with the DPI, and their scaled text did not fit.)
TEST_F(DisplayScaleTest, SettingsDialogAtEveryScale) {
  for (const unsigned dpi : ui::DisplayDpis()) {
    ui::UseDisplayDpi(dpi);
    CDlgKeyforgeHelper dialog;
    ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
    ui::Show(dialog.m_hWnd);
    EXPECT_EQ(GetDpiForWindow(dialog.m_hWnd), dpi);
    ExpectBothPagesLaidOut(dialog, dpi);

    // The chat editor opens right of the prefix, measured in the page's font, and a gap.
    ui::Click(Item(dialog, IDC_SWITCH_PAGE));
    CEditableListBox& list = dialog.m_pageAdvanced.m_lbChat;
    ui::DoubleClickListItem(list.m_hWnd, 1);
    RECT item;
    list.GetItemRect(1, &item);
    SIZE prefix;
    {
      CClientDC dc(&list);
      dc.SelectObject(dialog.m_pageAdvanced.GetFont());
      dc.GetTextExtentPoint32W(ChatItemPrefix(1), &prefix);
    }
    const RECT editor = ui::RectIn(list.m_hWnd, list.m_editItem.m_hWnd);
    EXPECT_EQ(editor.left, item.left + prefix.cx + ScaleForDpi(2, dpi));
    EXPECT_EQ(editor.Height(), ScaleForDpi(18, dpi));
    ui::PressKey(VK_RETURN);
    ui::PumpMessages();
    dialog.DestroyWindow();
  }
}

TEST_F(DisplayScaleTest, RestoreConfirmationAtEveryScale) {
  for (const unsigned dpi : ui::DisplayDpis()) {
    ui::UseDisplayDpi(dpi);
    bool ran = false;
    ui::PushModalScript([&](CDialog& prompt) {
      ran = true;
      ExpectTemplateLaidOut(prompt.m_hWnd, prompt.m_hWnd, IDD_PROMPT_RESET, dpi);
      if (dpi != USER_DEFAULT_SCREEN_DPI) ui::Screenshot("restore-confirmation", prompt.m_hWnd);
    });
    CDlgPromptReset prompt;
    prompt.DoModal();
    EXPECT_TRUE(ran) << dpi;
  }
}

// A per-monitor aware host's dialog moved to a monitor of another DPI: it takes the suggested
// rectangle and is then what a dialog opened there is; moved back, every control is where it
// was. (Caught: controls scaled by the ratio of the DPIs ending a pixel outside the dialog, a
// font scaled from the template font's pixels a pixel taller than the template's own at the new
// DPI, so that labels no longer fitted under Wine, and the scheme combo box losing its list.)
TEST_F(DisplayScaleTest, DpiChangeLaysTheDialogOutAgain) {
  const unsigned from = ui::DisplayDpis().front();
  const unsigned to = from * 3 / 2;
  ui::UseDisplayDpi(from);
  CDlgKeyforgeHelper dialog;
  ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
  ui::Show(dialog.m_hWnd);
  auto pageRects = [&] {
    std::vector<std::string> rects;
    for (const CDialog* page : {static_cast<CDialog*>(&dialog.m_pageBasic),
                                static_cast<CDialog*>(&dialog.m_pageAdvanced)})
      for (HWND child : uitest::TemplateChildren(page->m_hWnd))
        rects.push_back(Describe(child) + Describe(ui::RectIn(page->m_hWnd, child)));
    return rects;
  };
  const std::vector<std::string> before = pageRects();
  RECT opened;
  dialog.GetWindowRect(&opened);
  RECT dropped;
  SendMessageW(dialog.m_cbScheme.m_hWnd, CB_GETDROPPEDCONTROLRECT, 0,
               reinterpret_cast<LPARAM>(&dropped));

  ui::ChangeDpi(dialog.m_hWnd, to);
  RECT moved;
  dialog.GetWindowRect(&moved);
  EXPECT_EQ(moved.left, opened.left);
  EXPECT_EQ(moved.top, opened.top);
  EXPECT_EQ(GetDpiForWindow(dialog.m_hWnd), to);
  ExpectBothPagesLaidOut(dialog, to);
  RECT droppedThen;
  SendMessageW(dialog.m_cbScheme.m_hWnd, CB_GETDROPPEDCONTROLRECT, 0,
               reinterpret_cast<LPARAM>(&droppedThen));
  EXPECT_GE(droppedThen.Height(), dropped.Height()) << "the scheme list keeps its length";

  ui::ChangeDpi(dialog.m_hWnd, from);
  ExpectDialogLaidOut(dialog, from);
  EXPECT_EQ(pageRects(), before);
}

}  // namespace
