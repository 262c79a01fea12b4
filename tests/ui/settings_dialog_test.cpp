// The main settings window, the restore confirmation and the hyperlink labels, on both window
// backends (ui_driver.h): every control of every template, layout, page switching, the enable
// box, link colours from the host's profile file and the links' own behaviour.
#include <string>
#include <vector>

#include "keys/KeyText.h"
#include "link_host.h"
#include "support/temp_folder.h"
#include "ui/DlgKeyforgeHelper.h"
#include "ui/DlgPromptReset.h"
#include "ui/KeySlots.h"
#include "ui/ProfileColor.h"
#include "ui_fixture.h"

namespace {

using namespace plat;

// Every control of template `id` exists in `wnd`, in order, with its class, ID and text.
void ExpectTemplateControls(HWND wnd, unsigned id) {
  SCOPED_TRACE(id);
  DialogTemplate t;
  ASSERT_TRUE(LoadDialogTemplate(uitest::ResourceLibrary(), id, t));
  const std::vector<HWND> children = uitest::TemplateChildren(wnd);
  ASSERT_EQ(children.size(), t.items.size());
  for (size_t i = 0; i < t.items.size(); ++i) {
    const DialogItem& item = t.items[i];
    SCOPED_TRACE(item.id);
    EXPECT_EQ(ui::ClassName(children[i]), item.className);
    EXPECT_EQ(GetDlgCtrlID(children[i]), item.id);
    const bool hasText = item.className != u"ComboBox" && item.className != u"ListBox";
    if (hasText) {
      EXPECT_EQ(ui::Text(children[i]), item.text);
    }
  }
  EXPECT_EQ(ui::Text(wnd), t.caption);
}

class SettingsDialogTest : public uitest::UiTest {
 protected:
  // Writes a profile file for the editing configuration to point at.
  void WriteProfile(const std::string& contents) {
    TempFolder::Write(folder_.File("profile.ini"), contents);
    Config().m_strProfilePath = Utf8ToWide(folder_.File("profile.ini"));
  }

  // The position of a control in the dialog's client area, and its size.
  static RECT ClientRect(const CWnd& dialog, HWND control) {
    return ui::RectIn(dialog.m_hWnd, control);
  }

  TempFolder folder_;
};

// Smoke test: every dialog and page is built from its template with all its controls.
TEST_F(SettingsDialogTest, EveryTemplateControlExistsWithItsText) {
  CDlgKeyforgeHelper dialog;
  ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
  ExpectTemplateControls(dialog.m_hWnd, IDD_KEYFORGE_HELPER);
  ExpectTemplateControls(dialog.m_pageBasic.m_hWnd, IDD_SETTING_BASIC);
  ExpectTemplateControls(dialog.m_pageAdvanced.m_hWnd, IDD_SETTING_ADVANCED);
  EXPECT_EQ(GetParent(dialog.m_pageBasic.m_hWnd), dialog.m_hWnd);
  EXPECT_EQ(GetParent(dialog.m_pageAdvanced.m_hWnd), dialog.m_hWnd);

  // The scheme entries, the chat list items and the opening state.
  const HWND scheme = dialog.m_cbScheme.m_hWnd;
  EXPECT_EQ(ui::ComboCount(scheme), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ui::ComboText(scheme, i), uitest::ResourceString(IDS_SCHEME_1 + i));
  EXPECT_EQ(ui::ComboSelection(scheme), 0);
  CListBox& chat = dialog.m_pageAdvanced.m_lbChat;
  ASSERT_EQ(ui::ListCount(chat.m_hWnd), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(ui::ListText(chat.m_hWnd, i), u"喊话" + std::u16string(1, u'1' + i) + u"：");
  EXPECT_EQ(chat.GetItemHeight(0), 18);
  EXPECT_TRUE(dialog.m_pageBasic.IsWindowVisible() || !dialog.IsWindowVisible());
  EXPECT_TRUE(GetWindowLongW(dialog.m_pageBasic.m_hWnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongW(dialog.m_pageAdvanced.m_hWnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(Text(dialog, IDC_SWITCH_PAGE), u"高级设置");
  // The basic page's key boxes have no input method; other edit controls keep theirs.
  for (const KeyBox& box : kBasicKeyBoxes)
    EXPECT_EQ(ImmGetContext(GetDlgItem(dialog.m_pageBasic.m_hWnd, box.id)), nullptr) << box.id;
  EXPECT_NE(ImmGetContext(GetDlgItem(dialog.m_pageAdvanced.m_hWnd, IDC_TOGGLE_ENABLE)), nullptr);

  ui::PushModalScript([](CDialog& prompt) {
    ExpectTemplateControls(prompt.m_hWnd, IDD_PROMPT_RESET);
    ui::Click(GetDlgItem(prompt.m_hWnd, IDOK));
  });
  CDlgPromptReset prompt;
  EXPECT_EQ(prompt.DoModal(), IDOK);
}

// The restore confirmation: OK and Enter confirm; Cancel, Escape and the close box do not.
TEST_F(SettingsDialogTest, RestoreConfirmationAnswers) {
  struct Row {
    const char* how;
    void (*act)(CDialog&);
    intptr_t result;
  };
  const Row rows[] = {
      {"OK", [](CDialog& d) { ui::Click(GetDlgItem(d.m_hWnd, IDOK)); }, IDOK},
      {"Enter", [](CDialog& d) { ui::PressKeyIn(GetDlgItem(d.m_hWnd, IDOK), VK_RETURN); }, IDOK},
      {"Cancel", [](CDialog& d) { ui::Click(GetDlgItem(d.m_hWnd, IDCANCEL)); }, IDCANCEL},
      {"Escape", [](CDialog& d) { ui::PressKeyIn(GetDlgItem(d.m_hWnd, IDOK), VK_ESCAPE); },
       IDCANCEL},
      {"close box", [](CDialog& d) { ui::CloseBox(d.m_hWnd); }, IDCANCEL},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    ui::PushModalScript(row.act);
    CDlgPromptReset prompt;
    EXPECT_EQ(prompt.DoModal(), row.result);
  }
}

// The opening state follows the editing configuration.
TEST_F(SettingsDialogTest, OpensOnTheConfigurationsSchemeAndSwitch) {
  Config().m_bEnable = true;
  Config().m_nCurScheme = 2;
  Config().SetHeroSkillKey(2, 0, 0x5100, false);
  CDlgKeyforgeHelper dialog;
  ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
  EXPECT_TRUE(Checked(dialog, IDC_ENABLE_CHECK));
  EXPECT_EQ(ui::ComboSelection(dialog.m_cbScheme.m_hWnd), 2);
  EXPECT_EQ(Text(dialog.m_pageBasic, IDC_HERO_SKILL_1), u"Q");

  ui::Show(dialog.m_hWnd);
  ui::Click(Item(dialog, IDC_ENABLE_CHECK));
  EXPECT_FALSE(Config().m_bEnable);
  ui::Click(Item(dialog, IDC_ENABLE_CHECK));
  EXPECT_TRUE(Config().m_bEnable);
}

// Sizes and positions of both layouts; switching twice returns to the basic page.
TEST_F(SettingsDialogTest, LayoutAndPageSwitching) {
  CDlgKeyforgeHelper dialog;
  ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
  ui::Show(dialog.m_hWnd);
  struct Layout {
    const char16_t* caption;  // of the switch button
    bool advanced;
    int width, height, pageWidth, pageHeight;
    std::vector<std::array<int, 3>> controls;  // id, x, y
  };
  const Layout basic{u"高级设置",
                     false,
                     749,
                     498,
                     743,
                     378,
                     {{IDC_ENABLE_CHECK, 20, 393},
                      {IDC_SCHEME_COMBO, 122, 393},
                      {IDC_SWITCH_PAGE, 20, 428},
                      {IDC_LINK_RESTORE, 120, 433},
                      {IDC_LINK_RECOMMEND, 220, 433},
                      {IDOK, 570, 418},
                      {IDCANCEL, 650, 418}}};
  const Layout advanced{u"基本设置",
                        true,
                        641,
                        472,
                        661,
                        353,
                        {{IDC_ENABLE_CHECK, 20, 368},
                         {IDC_SCHEME_COMBO, 122, 368},
                         {IDC_SWITCH_PAGE, 20, 403},
                         {IDC_LINK_RESTORE, 120, 408},
                         {IDC_LINK_RECOMMEND, 220, 408},
                         {IDOK, 466, 393},
                         {IDCANCEL, 546, 393}}};
  int step = 0;
  for (const Layout* layout : {&basic, &advanced, &basic}) {
    SCOPED_TRACE(step++);
    if (step > 1) ui::Click(Item(dialog, IDC_SWITCH_PAGE));
    EXPECT_EQ(dialog.m_nCurPage, layout->advanced ? IDD_SETTING_ADVANCED : IDD_SETTING_BASIC);
    EXPECT_EQ(Text(dialog, IDC_SWITCH_PAGE), layout->caption);
    RECT window;
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.Width(), layout->width);
    EXPECT_EQ(window.Height(), layout->height);
    const CDialog& shown = layout->advanced ? static_cast<CDialog&>(dialog.m_pageAdvanced)
                                            : static_cast<CDialog&>(dialog.m_pageBasic);
    const CDialog& hidden = layout->advanced ? static_cast<CDialog&>(dialog.m_pageBasic)
                                             : static_cast<CDialog&>(dialog.m_pageAdvanced);
    const RECT page = ClientRect(dialog, shown.m_hWnd);
    EXPECT_EQ(page.left, 0);
    EXPECT_EQ(page.top, 0);
    EXPECT_EQ(page.right, layout->pageWidth);
    EXPECT_EQ(page.bottom, layout->pageHeight);
    EXPECT_TRUE(GetWindowLongW(shown.m_hWnd, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongW(hidden.m_hWnd, GWL_STYLE) & WS_VISIBLE);
    for (const auto& [id, x, y] : layout->controls) {
      const RECT r = ClientRect(dialog, Item(dialog, id));
      EXPECT_EQ(r.left, x) << id;
      EXPECT_EQ(r.top, y) << id;
    }
  }
}

// Pages keep their contents while hidden; switching does not refresh them.
TEST_F(SettingsDialogTest, SwitchingKeepsPageContents) {
  CDlgKeyforgeHelper dialog;
  ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
  ui::Show(dialog.m_hWnd);
  ui::PressKeyIn(Item(dialog.m_pageBasic, IDC_HERO_SKILL_2), 'Q');
  Config().SetHeroSkillKey(-1, 0, 0x4100, false);  // changed behind the page's back
  ui::Click(Item(dialog, IDC_SWITCH_PAGE));
  ui::Click(Item(dialog, IDC_SWITCH_PAGE));
  EXPECT_EQ(Text(dialog.m_pageBasic, IDC_HERO_SKILL_2), u"Q");
  EXPECT_EQ(Text(dialog.m_pageBasic, IDC_HERO_SKILL_1), u"");
}

TEST_F(SettingsDialogTest, LinkColoursComeFromTheProfile) {
  struct Row {
    const char* profile;
    COLORREF restore, recommend;
  };
  const Row rows[] = {
      {nullptr, 0x904E06, 0x0000FF},  // no file
      {"[Other]\nChangeRebackSyskeySet=255\n", 0x904E06, 0x0000FF},
      {"[ChangeHotKey]\nChangeRebackSyskeySet=rgb(0, 128, 255)\n"
       "ChangeHotKey_Recommendations=0x00ff00\n",
       0xFF8000, 0x00FF00},
      {"[changehotkey]\nCHANGEREBACKSYSKEYSET = 255\nChangeHotKey_Recommendations=blue\n", 0x0000FF,
       0x0000FF},
      // Read into 32 characters: the blue component's last digit is cut off.
      {"[ChangeHotKey]\nChangeRebackSyskeySet=RGB(1,2,000000000000000000000003)\n"
       "ChangeHotKey_Recommendations=RGB(1,2,0000000000000000000003)\n",
       0x000201, 0x030201},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.profile ? row.profile : "no profile");
    if (row.profile)
      WriteProfile(row.profile);
    else
      Config().m_strProfilePath = Utf8ToWide(folder_.File("missing.ini"));
    CDlgKeyforgeHelper dialog;
    ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
    ui::Show(dialog.m_hWnd);
    for (const auto& [link, color] :
         {std::pair<CSkinHyperLink*, COLORREF>{&dialog.m_linkRestore, row.restore},
          {&dialog.m_linkRecommend, row.recommend}}) {
      EXPECT_EQ(link->m_crNormal, color);
      EXPECT_EQ(link->m_crHover, color);
      EXPECT_EQ(link->m_crVisited, color);
      EXPECT_TRUE(ui::ShowsColor(link->m_hWnd, color));
    }
    dialog.DestroyWindow();
  }
}

// The restore label as a hyperlink, seen by the user: fitted to its text, the hand over it, one
// colour for each of normal, hover and visited, and a message for every click.
class HyperLinkTest : public uitest::UiTest {
 protected:
  static constexpr COLORREF kNormal = RGB(255, 0, 0);
  static constexpr COLORREF kHover = RGB(0, 160, 0);
  static constexpr COLORREF kVisited = RGB(0, 0, 255);

  void SetUp() override {
    UiTest::SetUp();
    host.link.m_crNormal = kNormal;
    host.link.m_crHover = kHover;
    host.link.m_crVisited = kVisited;
    ASSERT_TRUE(host.Create(IDD_KEYFORGE_HELPER));
    ui::Show(host.m_hWnd);
  }
  HWND link() { return host.link.m_hWnd; }
  // Which of the three colours the link shows.
  std::vector<COLORREF> Colours() {
    std::vector<COLORREF> shown;
    for (COLORREF c : {kNormal, kHover, kVisited})
      if (ui::ShowsColor(link(), c)) shown.push_back(c);
    return shown;
  }

  LinkHost host;
};

// Measured with the window DC's own font, without selecting one.
TEST_F(HyperLinkTest, FitsToItsTextAndNotifies) {
  EXPECT_TRUE(GetWindowLongW(link(), GWL_STYLE) & SS_NOTIFY);
  for (const char* text : {"", "Reset"}) {
    SCOPED_TRACE(text);
    if (*text) host.link.SetWindowTextW(Utf8ToWide(text));
    SIZE size;
    {
      CClientDC dc(&host.link);
      dc.GetTextExtentPoint32W(ui::Text(link()), &size);
    }
    RECT r;
    GetWindowRect(link(), &r);
    EXPECT_EQ(r.Width(), size.cx);
    EXPECT_EQ(r.Height(), size.cy);
  }
  EXPECT_GT(ui::RectIn(host.m_hWnd, link()).right, 0);
}

TEST_F(HyperLinkTest, HoverAndClicks) {
  ui::MoveMouseTo(nullptr);
  EXPECT_EQ(Colours(), std::vector<COLORREF>{kNormal});
  ui::MoveMouseTo(link());
  EXPECT_EQ(ui::CurrentCursor(), IDC_HAND);
  EXPECT_EQ(Colours(), std::vector<COLORREF>{kHover});
  ui::MoveMouseTo(nullptr);
  EXPECT_EQ(Colours(), std::vector<COLORREF>{kNormal});

  ui::Click(link());
  ui::PumpMessages();
  ui::MoveMouseTo(nullptr);
  EXPECT_EQ(Colours(), std::vector<COLORREF>{kVisited});
  ui::Click(link());
  ui::PumpMessages();
  EXPECT_EQ(host.clicks, (std::vector<int>{IDC_LINK_RESTORE, IDC_LINK_RESTORE}));
  EXPECT_EQ(host.clickParams, (std::vector<LPARAM>{0, 0}));
}

}  // namespace
