// Host operation 1: the settings dialog run modally over the editing configuration, saved and
// adopted as the live configuration only after OK and a successful save. Both window backends
// (ui_driver.h).
#include <string>

#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "host/KeyforgeHelperApp.h"
#include "host/KeyforgeHelperImpl.h"
#include "keys/KeyText.h"
#include "support/temp_folder.h"
#include "ui/DlgKeyforgeHelper.h"
#include "ui_fixture.h"

namespace {

using namespace plat;

const KfWideChar* Host(const std::u16string& text) {
  return reinterpret_cast<const KfWideChar*>(text.c_str());
}

// Stands for a module other than the resource library; never read from.
int g_otherModule;
const ModuleHandle kOtherModule = &g_otherModule;

CDlgKeyforgeHelper& Settings(CDialog& dialog) {
  return static_cast<CDlgKeyforgeHelper&>(dialog);
}
HWND BasicItem(CDialog& dialog, int id) {
  return GetDlgItem(Settings(dialog).m_pageBasic.m_hWnd, id);
}

class ShowSettingDialogTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    savedResDll_ = theApp.m_hResDll;
    theApp.m_hResDll = uitest::ResourceLibrary();
    // The framework's resource source is another module while the host calls.
    SetCurrentResourceHandle(kOtherModule);
    Load(file_);
  }
  void TearDown() override {
    theApp.m_hResDll = savedResDll_;
    UiTest::TearDown();
  }
  void Load(const std::string& file) {
    path_ = Utf8ToWide(file);
    helper_.LoadUserConfig(Host(path_), nullptr);
  }
  // The file as the next load sees it.
  CKeyConfig Saved() {
    CKeyConfig config;
    LoadKeyFile(config, file_.c_str(), u"");
    return config;
  }

  CKeyforgeHelperImpl& helper_ = CKeyforgeHelperImpl::Instance();
  CKeyConfig& live_ = *helper_.m_pConfig;
  TempFolder folder_;
  std::string file_ = folder_.File("user.xml");
  std::u16string path_;
  ModuleHandle savedResDll_ = nullptr;
};

TEST_F(ShowSettingDialogTest, NullResultShowsNoDialog) {
  ui::PushModalScript([](CDialog&) { ADD_FAILURE() << "a dialog was opened"; });
  EXPECT_FALSE(helper_.ShowSettingDialog(nullptr, 1));
  EXPECT_EQ(ui::PendingModalScripts(), 1u);
}

// A dialog that cannot be created counts as cancelled.
TEST_F(ShowSettingDialogTest, DialogWithoutTemplatesCountsAsCancelled) {
  theApp.m_hResDll = nullptr;
  int saved = 7;
  EXPECT_FALSE(helper_.ShowSettingDialog(&saved, 1));
  EXPECT_EQ(saved, 0);
}

// Cancel: false, nothing saved, nothing adopted; the framework's resource source is restored.
TEST_F(ShowSettingDialogTest, CancelKeepsFileAndLiveConfiguration) {
  ui::PushModalScript([](CDialog& dialog) {
    EXPECT_EQ(GetCurrentResourceHandle(), uitest::ResourceLibrary());
    ui::PressKeyIn(BasicItem(dialog, IDC_HERO_SKILL_1), 'Q');
    ui::Click(GetDlgItem(dialog.m_hWnd, IDC_ENABLE_CHECK));
    ui::Click(GetDlgItem(dialog.m_hWnd, IDCANCEL));
  });
  int saved = 7;
  EXPECT_FALSE(helper_.ShowSettingDialog(&saved, 1));
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(GetCurrentResourceHandle(), kOtherModule);
  EXPECT_FALSE(folder_.Listing().find("user.xml") != std::string::npos);
  EXPECT_EQ(live_.m_mapHeroSkillKey[0].at(0), KEY_NONE);
  EXPECT_FALSE(live_.m_bEnable);
  // The edits stay behind in the editing configuration until the next opening.
  EXPECT_TRUE(Config().m_bEnable);

  // The close box cancels too.
  ui::PushModalScript([](CDialog& dialog) { ui::CloseBox(dialog.m_hWnd); });
  EXPECT_FALSE(helper_.ShowSettingDialog(&saved, 1));
}

// Ctrl+Alt+Q in box 1017, then OK: saved in hero skill slot 0 of the file and adopted.
TEST_F(ShowSettingDialogTest, OkSavesAndAdopts) {
  ui::PushModalScript([](CDialog& dialog) {
    ui::PressChordIn(BasicItem(dialog, IDC_HERO_SKILL_1), {VK_CONTROL, VK_MENU, 'Q'});
    ui::Click(GetDlgItem(dialog.m_hWnd, IDOK));
  });
  int saved = 0;
  EXPECT_TRUE(helper_.ShowSettingDialog(&saved, 1234));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(Saved().m_mapHeroSkillKey[0].at(0), 0x5106);
  EXPECT_EQ(Saved().m_nLastSaveTime, 1234u);
  EXPECT_EQ(live_.m_mapHeroSkillKey[0].at(0), 0x5106);
  EXPECT_EQ(helper_.GetLastSaveTime(), 1234u);
}

TEST_F(ShowSettingDialogTest, OkWithASaveFailureKeepsTheLiveConfiguration) {
  Load(folder_.File("missing-folder/user.xml"));
  ui::PushModalScript([](CDialog& dialog) {
    ui::PressKeyIn(BasicItem(dialog, IDC_HERO_SKILL_1), 'Q');
    ui::Click(GetDlgItem(dialog.m_hWnd, IDOK));
  });
  int saved = 7;
  EXPECT_TRUE(helper_.ShowSettingDialog(&saved, 1));
  EXPECT_EQ(saved, 0);
  EXPECT_EQ(live_.m_mapHeroSkillKey[0].at(0), KEY_NONE);
}

TEST_F(ShowSettingDialogTest, OkAfterChoosingTheSecondScheme) {
  ui::PushModalScript([](CDialog& dialog) {
    ui::SelectComboItem(GetDlgItem(dialog.m_hWnd, IDC_SCHEME_COMBO), 1);
    ui::Click(BasicItem(dialog, IDC_DISABLE_LWIN));
    ui::Click(GetDlgItem(dialog.m_hWnd, IDOK));
  });
  int saved = 0;
  EXPECT_TRUE(helper_.ShowSettingDialog(&saved, 1));
  EXPECT_EQ(saved, 1);
  EXPECT_NE(TempFolder::Read(file_).find("index=\"1\""), std::string::npos);
  EXPECT_EQ(Saved().m_nCurScheme, 1);
  EXPECT_TRUE(helper_.IsDisableLWin());
  EXPECT_FALSE(live_.m_bDisableLWin[0]);
}

// The second dialog opens on the live configuration, not on the cancelled edits.
TEST_F(ShowSettingDialogTest, SecondDialogAfterACancelledOne) {
  ui::PushModalScript([](CDialog& dialog) {
    ui::PressKeyIn(BasicItem(dialog, IDC_HERO_SKILL_1), 'Q');
    ui::SelectComboItem(GetDlgItem(dialog.m_hWnd, IDC_SCHEME_COMBO), 2);
    ui::Click(GetDlgItem(dialog.m_hWnd, IDCANCEL));
  });
  ui::PushModalScript([](CDialog& dialog) {
    EXPECT_EQ(ui::ComboSelection(Settings(dialog).m_cbScheme.m_hWnd), 0);
    EXPECT_EQ(ui::Text(BasicItem(dialog, IDC_HERO_SKILL_1)), u"");
    EXPECT_EQ(Settings(dialog).m_nCurPage, IDD_SETTING_BASIC);
    ui::Click(GetDlgItem(dialog.m_hWnd, IDCANCEL));
  });
  int saved = 0;
  EXPECT_FALSE(helper_.ShowSettingDialog(&saved, 1));
  EXPECT_FALSE(helper_.ShowSettingDialog(&saved, 1));
  EXPECT_EQ(ui::PendingModalScripts(), 0u);
  EXPECT_EQ(Config().m_mapHeroSkillKey[0].at(0), KEY_NONE);
}

// The adopted configuration equals the saved one even where the old live bindings would have
// refused the new keypad preset: a toggle hotkey on Alt+Q cleared and preset 0 (Alt+Q ...)
// switched on in the same dialog.
TEST_F(ShowSettingDialogTest, AdoptedConfigurationEqualsTheSavedOne) {
  CKeyConfig before;
  before.SetQuickChatKey(0, 0x5104, false);
  ASSERT_TRUE(SaveKeyFile(before, file_.c_str(), 1));
  Load(file_);
  ui::PushModalScript([](CDialog& dialog) {
    CDlgKeyforgeSetting2& advanced = Settings(dialog).m_pageAdvanced;
    ui::PressKeyIn(GetDlgItem(advanced.m_hWnd, IDC_TOGGLE_QUICK_CHAT), VK_DELETE);
    ui::Click(GetDlgItem(dialog.m_hWnd, IDC_SWITCH_PAGE));
    ui::Click(GetDlgItem(advanced.m_hWnd, IDC_NUM_COMBO_0));
    ui::Click(GetDlgItem(dialog.m_hWnd, IDOK));
  });
  int saved = 0;
  EXPECT_TRUE(helper_.ShowSettingDialog(&saved, 2));
  ASSERT_EQ(saved, 1);
  EXPECT_EQ(Saved().m_nNumComboKeyIndex[0], 0);
  EXPECT_EQ(live_.m_nNumComboKeyIndex[0], 0);
  EXPECT_TRUE(live_.EqualSettings(Saved()));
}

}  // namespace
