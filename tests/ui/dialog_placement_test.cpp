// Where the settings dialog goes on a screen too small for it, and the headless backend's
// display scale itself (its base units, fonts and frames, which the shared tests of
// display_scale_test.cpp build on).
#include "platform/framework/headless.h"
#include "ui/DialogLayout.h"
#include "ui/DlgKeyforgeHelper.h"
#include "ui_fixture.h"

namespace {

using namespace plat;

// window, keep (relative to the window), work area -> the top-left corner.
TEST(PlaceInWorkArea, MovesInKeepingTheCaptionAndTheButtons) {
  struct Row {
    const char* what;
    RECT window, keep, work;
    POINT expected;
  };
  const RECT keep{570, 0, 710, 450};      // caption to the bottom of OK and Cancel
  const RECT keep144{860, 0, 1090, 680};  // the same at 144 DPI
  const Row rows[] = {
      {"inside stays", {100, 50, 849, 548}, keep, {0, 0, 1024, 768}, {100, 50}},
      {"off the right and bottom", {500, 400, 1249, 898}, keep, {0, 0, 1024, 768}, {275, 270}},
      {"off the top left of a second monitor",
       {1000, -40, 1749, 458},
       keep,
       {1024, 0, 2048, 768},
       {1024, 0}},
      {"wider: the buttons in, the left edge out",
       {0, 0, 1124, 747},
       keep144,
       {0, 0, 1024, 768},
       {-66, 0}},
      {"wider, the buttons in at once", {0, 0, 1124, 747}, keep144, {0, 0, 1100, 768}, {0, 0}},
      {"taller: the caption up, the buttons in",
       {0, 300, 749, 900},
       keep,
       {0, 0, 1024, 560},
       {0, 0}},
      {"even the buttons too low: the caption wins",
       {0, 300, 749, 900},
       keep,
       {0, 0, 1024, 400},
       {0, 0}},
      {"even the buttons too wide: the left edge wins",
       {-50, 0, 1124, 747},
       {100, 0, 1100, 450},
       {0, 0, 900, 768},
       {-100, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const POINT at = PlaceInWorkArea(row.window, row.keep, row.work);
    EXPECT_EQ(at.x, row.expected.x);
    EXPECT_EQ(at.y, row.expected.y);
  }
}

TEST(DialogLayoutAtDpi, NinetySixGivesTheValuesThemselves) {
  for (int page : {IDD_SETTING_BASIC, IDD_SETTING_ADVANCED}) {
    const DialogLayout& at96 = LayoutForPage(page);
    const DialogLayout same = LayoutForPage(page, 96);
    EXPECT_EQ(same.width, at96.width);
    EXPECT_EQ(same.pageHeight, at96.pageHeight);
    for (size_t i = 0; i < at96.controls.size(); ++i) {
      EXPECT_EQ(same.controls[i].x, at96.controls[i].x);
      EXPECT_EQ(same.controls[i].y, at96.controls[i].y);
    }
  }
  // 125 %: 749 x 498 is 936.25 x 622.5; halves round up, as MulDiv rounds.
  const DialogLayout basic = LayoutForPage(IDD_SETTING_BASIC, 120);
  EXPECT_EQ(basic.width, 936);
  EXPECT_EQ(basic.height, 623);
  EXPECT_EQ(basic.controls[1].x, 153);  // the scheme combo at 122
  EXPECT_EQ(LayoutForPage(IDD_SETTING_ADVANCED, 192).pageWidth, 1322);
}

class DialogPlacementTest : public uitest::UiTest {};

// The dialog opens inside the work area; where it does not fit, the caption and OK and Cancel
// stay in it.
TEST_F(DialogPlacementTest, OpensWithItsCaptionAndButtonsInTheWorkArea) {
  struct Row {
    unsigned dpi;
    RECT work;
  };
  const Row rows[] = {
      {96, {200, 300, 1024, 768}},  // moved up and left to fit
      {144, {0, 0, 1024, 768}},     // 1124 wide
      {144, {0, 0, 1366, 728}},     // 747 high in 728
      {120, {-800, 0, 0, 600}},     // a monitor left of the main one
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dpi);
    test::SetDpi(row.dpi);
    test::SetWorkArea(row.work);
    CDlgKeyforgeHelper dialog;
    ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
    RECT window, ok, cancel;
    dialog.GetWindowRect(&window);
    dialog.m_btnOK.GetWindowRect(&ok);
    dialog.m_btnCancel.GetWindowRect(&cancel);
    const RECT& work = row.work;
    EXPECT_GE(window.top, work.top);
    EXPECT_GE(ok.left, work.left);
    EXPECT_LE(cancel.right, work.right);
    EXPECT_LE(std::max(ok.bottom, cancel.bottom), work.bottom);
    if (window.Width() <= work.Width()) {
      EXPECT_GE(window.left, work.left);
      EXPECT_LE(window.right, work.right);
    }
    if (window.Height() <= work.Height()) {
      EXPECT_LE(window.bottom, work.bottom);
    }
    dialog.DestroyWindow();
  }
}

// The headless display scale: base units without rounding, fonts, frames and caption.
TEST_F(DialogPlacementTest, HeadlessWindowsScaleWithTheDpi) {
  test::SetDpi(144);
  CDlgKeyforgeHelper dialog;
  ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
  RECT units{1, 1, 495, 231};
  ASSERT_TRUE(MapDialogRect(dialog.m_pageBasic.m_hWnd, &units));
  EXPECT_EQ(units.left, 2);      // 1.5 x 1.5 = 2.25
  EXPECT_EQ(units.right, 1114);  // 495 x 9 / 4 = 1113.75
  EXPECT_EQ(units.bottom, 563);  // 231 x 19.5 / 8 = 563.06
  RECT window, client;
  dialog.GetWindowRect(&window);
  dialog.GetClientRect(&client);
  EXPECT_EQ(window.Width() - client.Width(), 2 * 5);         // 3 x 1.5, rounded
  EXPECT_EQ(window.Height() - client.Height(), 2 * 5 + 29);  // 19 x 1.5 = 28.5
  CClientDC dc(&dialog);
  EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 144);
  SIZE size;
  dc.GetTextExtentPoint32W(u"A", &size);
  EXPECT_EQ(size.cy, 24);  // the system font, 16 at 96 DPI
  dc.SelectObject(dialog.m_pageBasic.GetFont());
  dc.GetTextExtentPoint32W(u"A", &size);
  EXPECT_EQ(size.cy, 16);  // 8 points at 144 DPI
}

}  // namespace
