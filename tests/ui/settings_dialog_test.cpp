// The main settings window, the restore confirmation and the hyperlink labels on the headless
// window system: every control of every template, layout, page switching, the enable box, link
// colours from the host's profile file and the links' own behaviour.
#include <string>
#include <vector>

#include "keys/KeyText.h"
#include "support/temp_folder.h"
#include "ui/DlgKeyforgeHelper.h"
#include "ui/DlgPromptReset.h"
#include "ui/KeySlots.h"
#include "ui/ProfileColor.h"
#include "ui_fixture.h"

namespace {

using namespace plat;

// The direct children of `parent` that come from its template, in order: pages and tooltips
// are made by the code, not by the template.
std::vector<HWND> TemplateChildren(HWND parent) {
  std::vector<HWND> children;
  for (HWND child : test::Children(parent)) {
    const std::u16string cls = test::ClassName(child);
    if (cls != u"#32770" && cls != u"tooltips_class32") children.push_back(child);
  }
  return children;
}

// Every control of template `id` exists in `wnd`, in order, with its class, ID and text.
void ExpectTemplateControls(HWND wnd, unsigned id) {
  SCOPED_TRACE(id);
  DialogTemplate t;
  ASSERT_TRUE(LoadDialogTemplate(uitest::ResourceLibrary(), id, t));
  const std::vector<HWND> children = TemplateChildren(wnd);
  ASSERT_EQ(children.size(), t.items.size());
  for (size_t i = 0; i < t.items.size(); ++i) {
    const DialogItem& item = t.items[i];
    SCOPED_TRACE(item.id);
    EXPECT_EQ(test::ClassName(children[i]), item.className);
    EXPECT_EQ(GetDlgCtrlID(children[i]), item.id);
    const bool hasText = item.className != u"ComboBox" && item.className != u"ListBox";
    if (hasText) {
      EXPECT_EQ(GetWindowTextW(children[i]), item.text);
    }
  }
  EXPECT_EQ(GetWindowTextW(wnd), t.caption);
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
    RECT r;
    GetWindowRect(control, &r);
    POINT topLeft{r.left, r.top};
    ScreenToClient(dialog.m_hWnd, &topLeft);
    return RECT{topLeft.x, topLeft.y, topLeft.x + r.Width(), topLeft.y + r.Height()};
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
  EXPECT_EQ(dialog.m_cbScheme.GetCount(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(dialog.m_cbScheme.GetLBText(i), uitest::ResourceString(IDS_SCHEME_1 + i));
  EXPECT_EQ(dialog.m_cbScheme.GetCurSel(), 0);
  CListBox& chat = dialog.m_pageAdvanced.m_lbChat;
  ASSERT_EQ(chat.GetCount(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(chat.GetText(i), u"喊话" + std::u16string(1, u'1' + i) + u"：");
  EXPECT_EQ(chat.GetItemHeight(0), 18);
  EXPECT_TRUE(dialog.m_pageBasic.IsWindowVisible() || !dialog.IsWindowVisible());
  EXPECT_TRUE(GetWindowLongW(dialog.m_pageBasic.m_hWnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_FALSE(GetWindowLongW(dialog.m_pageAdvanced.m_hWnd, GWL_STYLE) & WS_VISIBLE);
  EXPECT_EQ(GetWindowTextW(GetDlgItem(dialog.m_hWnd, IDC_SWITCH_PAGE)), u"高级设置");
  // The basic page's key boxes have no input method; other edit controls keep theirs.
  for (const KeyBox& box : kBasicKeyBoxes)
    EXPECT_EQ(ImmGetContext(GetDlgItem(dialog.m_pageBasic.m_hWnd, box.id)), nullptr) << box.id;
  EXPECT_NE(ImmGetContext(GetDlgItem(dialog.m_pageAdvanced.m_hWnd, IDC_TOGGLE_ENABLE)), nullptr);

  test::PushModalScript([](CDialog& prompt) {
    ExpectTemplateControls(prompt.m_hWnd, IDD_PROMPT_RESET);
    test::Click(GetDlgItem(prompt.m_hWnd, IDOK));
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
      {"OK", [](CDialog& d) { test::Click(GetDlgItem(d.m_hWnd, IDOK)); }, IDOK},
      {"Enter", [](CDialog& d) { test::PressKeyIn(GetDlgItem(d.m_hWnd, IDOK), VK_RETURN); }, IDOK},
      {"Cancel", [](CDialog& d) { test::Click(GetDlgItem(d.m_hWnd, IDCANCEL)); }, IDCANCEL},
      {"Escape", [](CDialog& d) { test::PressKeyIn(GetDlgItem(d.m_hWnd, IDOK), VK_ESCAPE); },
       IDCANCEL},
      {"close box", [](CDialog& d) { test::CloseBox(d.m_hWnd); }, IDCANCEL},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.how);
    test::PushModalScript(row.act);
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
  EXPECT_EQ(dialog.m_cbScheme.GetCurSel(), 2);
  EXPECT_EQ(Text(dialog.m_pageBasic, IDC_HERO_SKILL_1), u"Q");

  test::Click(Item(dialog, IDC_ENABLE_CHECK));
  EXPECT_FALSE(Config().m_bEnable);
  test::Click(Item(dialog, IDC_ENABLE_CHECK));
  EXPECT_TRUE(Config().m_bEnable);
}

// Sizes and positions of both layouts; switching twice returns to the basic page.
TEST_F(SettingsDialogTest, LayoutAndPageSwitching) {
  CDlgKeyforgeHelper dialog;
  ASSERT_TRUE(dialog.Create(IDD_KEYFORGE_HELPER));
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
    if (step > 1) test::Click(Item(dialog, IDC_SWITCH_PAGE));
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
  test::PressKeyIn(Item(dialog.m_pageBasic, IDC_HERO_SKILL_2), 'Q');
  Config().SetHeroSkillKey(-1, 0, 0x4100, false);  // changed behind the page's back
  test::Click(Item(dialog, IDC_SWITCH_PAGE));
  test::Click(Item(dialog, IDC_SWITCH_PAGE));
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
    for (const auto& [link, color] :
         {std::pair<CSkinHyperLink*, COLORREF>{&dialog.m_linkRestore, row.restore},
          {&dialog.m_linkRecommend, row.recommend}}) {
      EXPECT_EQ(link->m_crNormal, color);
      EXPECT_EQ(link->m_crHover, color);
      EXPECT_EQ(link->m_crVisited, color);
      EXPECT_EQ(test::Painted(link->m_hWnd).texts.at(0).color, color);
    }
    dialog.DestroyWindow();
  }
}

// A dialog on template 134 whose restore label is a hyperlink and that records the link's
// click messages instead of acting on them.
class LinkHost : public CDialog {
 public:
  LinkHost() : CDialog(IDD_KEYFORGE_HELPER) {}
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_LINK_RESTORE, link); }
  LRESULT OnLink(WPARAM id, LPARAM lParam) {
    clicks.push_back(static_cast<int>(id));
    EXPECT_EQ(lParam, 0);
    return 0;
  }
  CSkinHyperLink link;
  std::vector<int> clicks;
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LinkHost, CDialog)
ON_MESSAGE(UM_SKIN_HYPERLINK_CLICKED, &LinkHost::OnLink)
END_MESSAGE_MAP()

class HyperLinkTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    host.link.m_crNormal = 0x000001;
    host.link.m_crHover = 0x000002;
    host.link.m_crVisited = 0x000003;
    ASSERT_TRUE(host.Create(IDD_KEYFORGE_HELPER));
    test::Painted(link());
  }
  HWND link() { return host.link.m_hWnd; }
  test::DrawnText Drawn() {
    const std::vector<test::DrawnText> texts = test::Painted(link()).texts;
    return texts.empty() ? test::DrawnText{} : texts.back();
  }

  LinkHost host;
};

TEST_F(HyperLinkTest, DrawsItsTextWithTheUnderlinedFontAndFitsToIt) {
  const test::DrawnText drawn = Drawn();
  EXPECT_EQ(drawn.text, u"还原系统设置");
  EXPECT_EQ(drawn.face, u"宋体");
  EXPECT_EQ(drawn.height, 12);
  EXPECT_TRUE(drawn.underline);
  EXPECT_EQ(drawn.color, 0x000001u);
  EXPECT_EQ(drawn.format, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
  EXPECT_TRUE(test::Painted(link()).fills.empty());  // transparent
  EXPECT_TRUE(GetWindowLongW(link(), GWL_STYLE) & SS_NOTIFY);

  // Measured with the window DC's own font: 16 pixels per Chinese character, 8 per ASCII one.
  RECT r;
  GetWindowRect(link(), &r);
  EXPECT_EQ(r.Width(), 6 * 16);
  EXPECT_EQ(r.Height(), 16);
  host.link.SetWindowTextW(u"Reset");
  GetWindowRect(link(), &r);
  EXPECT_EQ(r.Width(), 5 * 8);

  host.link.m_bUseUnderline = false;
  host.link.Invalidate();
  EXPECT_FALSE(Drawn().underline);
}

TEST_F(HyperLinkTest, AlignmentFollowsTheStaticStyle) {
  for (auto [style, format] : {std::pair<uint32_t, UINT>{SS_CENTER, DT_CENTER},
                               {SS_RIGHT, DT_RIGHT},
                               {SS_LEFT, DT_LEFT}}) {
    SetWindowLongW(link(), GWL_STYLE, (GetWindowLongW(link(), GWL_STYLE) & ~0x3L) | style);
    host.link.Invalidate();
    EXPECT_EQ(Drawn().format & (DT_CENTER | DT_RIGHT), format) << style;
  }
}

// Hover repaints once on entering and once on leaving; a click posts the message every time
// and repaints only the first time.
TEST_F(HyperLinkTest, HoverAndClicks) {
  const int painted = test::Painted(link()).paintCount;
  test::MoveMouseTo(link());
  EXPECT_EQ(test::CurrentCursor(), IDC_HAND);
  EXPECT_TRUE(host.link.m_bHover);
  EXPECT_EQ(Drawn().color, 0x000002u);
  test::MoveMouseTo(link());
  EXPECT_FALSE(test::NeedsPaint(link()));
  EXPECT_EQ(test::Painted(link()).paintCount, painted + 1);
  test::MoveMouseTo(nullptr);
  EXPECT_FALSE(host.link.m_bHover);
  EXPECT_EQ(Drawn().color, 0x000001u);

  test::Click(link());
  test::PumpMessages();
  EXPECT_TRUE(host.link.m_bVisited);
  test::MoveMouseTo(nullptr);
  EXPECT_EQ(Drawn().color, 0x000003u);
  test::MoveMouseTo(link());
  test::Painted(link());
  test::Click(link());
  EXPECT_FALSE(test::NeedsPaint(link()));
  test::PumpMessages();
  EXPECT_EQ(host.clicks, (std::vector<int>{IDC_LINK_RESTORE, IDC_LINK_RESTORE}));
}

// Without its underlined font the link draws no text; without the plain one it draws in the
// DC's own font.
TEST_F(HyperLinkTest, MissingFonts) {
  host.link.m_fontUnderline.DeleteObject();
  host.link.Invalidate();
  EXPECT_TRUE(test::Painted(link()).texts.empty());
  host.link.m_bUseUnderline = false;
  host.link.m_fontNormal.DeleteObject();
  host.link.Invalidate();
  EXPECT_EQ(Drawn().text, u"还原系统设置");
  EXPECT_EQ(Drawn().face, u"");
}

}  // namespace
