// The module as a host sees it: loaded from its shared library, reached only through the
// exported GetKeyforgeHelperPtr and the interface's table of virtual functions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyforgeHelper.h"
#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "host/KeyforgeHelperImpl.h"
#include "keys/KeyText.h"
#include "platform/module.h"
#include "support/temp_folder.h"

namespace {

// Gives null when either the library or its export cannot be found. The module is never unloaded,
// so the returned interface stays usable and a second call reaches the same object.
IKeyforgeHelper* LoadModule() {
  std::u16string path = Utf8ToWide(KF_MODULE_PATH);
  for (char16_t& c : path)
    if (c == u'/') c = u'\\';
  plat::ModuleHandle module = plat::LoadLibraryW(path.c_str());
  if (!module) return nullptr;
  auto get = reinterpret_cast<GetKeyforgeHelperPtrFunc>(
      plat::GetProcAddress(module, "GetKeyforgeHelperPtr"));
  return get ? get() : nullptr;
}

// The steps depend on each other: the module keeps its state between calls, so the defaults are
// checked before anything is loaded or switched.
TEST(ModuleLoad, HostOperationsThroughTheExport) {
  IKeyforgeHelper* helper = LoadModule();
  ASSERT_NE(helper, nullptr) << KF_MODULE_PATH;
  EXPECT_EQ(LoadModule(), helper);
  // The module is its own copy, not the code linked into this program.
  EXPECT_NE(helper, static_cast<IKeyforgeHelper*>(&CKeyforgeHelperImpl::Instance()));
  EXPECT_FALSE(helper->IsDisableLWin());
  EXPECT_FALSE(helper->IsViewNoDrag());
  EXPECT_FALSE(helper->IsStartJSQ());
  EXPECT_EQ(helper->GetLastSaveTime(), 0u);

  TempFolder folder;
  const std::string file = folder.File("用户.xml");
  const std::u16string path = Utf8ToWide(file);
  const auto* hostPath = reinterpret_cast<const KfWideChar*>(path.c_str());
  EXPECT_FALSE(helper->LoadUserConfig(hostPath, nullptr));
  std::vector<unsigned char> table(KEYFORGE_KEY_TABLE_SIZE);
  ASSERT_TRUE(helper->GetKeyTable(table.data()));
  // The table begins with its own size, low byte first.
  EXPECT_EQ(table[0] | table[1] << 8, KEYFORGE_KEY_TABLE_SIZE);
  EXPECT_EQ(helper->ApplyKeyTable(table.data(), 1), -1);
  EXPECT_EQ(helper->ApplyKeyTable(nullptr, 1), 0);
  // The stamp is above 2147483647, so it would come back wrong if it passed through a signed
  // 32-bit value on its way to the file or back.
  EXPECT_TRUE(helper->SetEnable(true, 3000000000u));
  EXPECT_EQ(helper->GetLastSaveTime(), 3000000000u);
  EXPECT_FALSE(helper->SetEnable(true, 1));

  // A file written by someone else is what the module then reads.
  CKeyConfig config;
  config.m_bEnable = true;
  config.m_nCurScheme = 2;
  config.m_bDisableLWin[2] = config.m_bViewNoDrag[2] = config.m_bStartJSQ[2] = true;
  // Shift sits on a mouse key and Caps Lock, with a modifier in the low byte, on an item key, so
  // the two queries must look in different groups and ignore modifiers.
  config.SetMouseKey(2, 0, 0x1000, false);
  config.SetItemKey(2, 0x68, 0x1402, false);
  ASSERT_TRUE(SaveKeyFile(config, SystemName(file).c_str(), 1300000000));
  ASSERT_TRUE(helper->LoadUserConfig(hostPath, nullptr));
  EXPECT_TRUE(helper->IsDisableLWin() && helper->IsViewNoDrag() && helper->IsStartJSQ());
  EXPECT_TRUE(helper->IsCapsLockUsed() && helper->IsShiftUsed());
  EXPECT_EQ(helper->GetLastSaveTime(), 1300000000u);

  ASSERT_TRUE(helper->GetKeyTable(table.data()));
  // Bytes 8 and 9 are hero skill key 0, low byte first: 0x00 and 'Q' (0x51) make 0x5100. Scheme 2
  // is current, so the change must land in scheme 2 of the file.
  table[8] = 0x00;
  table[9] = 'Q';
  EXPECT_EQ(helper->ApplyKeyTable(table.data(), 1300000001), 2);
  CKeyConfig reread;
  ASSERT_TRUE(LoadKeyFile(reread, SystemName(file).c_str(), u""));
  KeyValue key = 0;
  reread.GetHeroSkillKey(2, 0, key);
  EXPECT_EQ(key, 0x5100);
  EXPECT_EQ(reread.m_nLastSaveTime, 1300000001u);
}

}  // namespace
