// The module as a host program sees it: loaded by path, found by its export, called through
// the interface's table of virtual functions.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "KeyforgeHelper.h"
#include "platform/test_paths.h"
#include "resource.h"

namespace {

HMODULE LoadModule() {
  static HMODULE module = LoadLibraryW(reinterpret_cast<const wchar_t*>(
      testpaths::BuildPath("src/host/KeyforgeHelper.dll").c_str()));
  return module;
}

TEST(HostLoadsModule, ExportGivesOneInterfaceObject) {
  HMODULE module = LoadModule();
  ASSERT_NE(module, nullptr) << "LoadLibraryW failed with error " << GetLastError();
  auto get = reinterpret_cast<GetKeyforgeHelperPtrFunc>(
      reinterpret_cast<void*>(GetProcAddress(module, "GetKeyforgeHelperPtr")));
  ASSERT_NE(get, nullptr);
  IKeyforgeHelper* helper = get();
  ASSERT_NE(helper, nullptr);
  EXPECT_EQ(get(), helper);
  // The object lives inside the module's image, like every static of the module.
  MEMORY_BASIC_INFORMATION info{};
  ASSERT_NE(VirtualQuery(helper, &info, sizeof info), 0u);
  EXPECT_EQ(info.AllocationBase, static_cast<void*>(module));
}

TEST(HostLoadsModule, OperationsAnswerThroughTheVtableBeforeAnyLoad) {
  HMODULE module = LoadModule();
  ASSERT_NE(module, nullptr);
  auto get = reinterpret_cast<GetKeyforgeHelperPtrFunc>(
      reinterpret_cast<void*>(GetProcAddress(module, "GetKeyforgeHelperPtr")));
  ASSERT_NE(get, nullptr);
  IKeyforgeHelper* helper = get();
  // Before LoadUserConfig the queries answer from the defaults and saves fail for want of a
  // file name.
  EXPECT_EQ(helper->GetLastSaveTime(), 0u);
  // One of the two changes the switch; neither can be saved.
  EXPECT_FALSE(helper->SetEnable(true, 1234));
  EXPECT_FALSE(helper->SetEnable(false, 1234));
  unsigned char table[KEYFORGE_KEY_TABLE_SIZE + 1];
  table[KEYFORGE_KEY_TABLE_SIZE] = 0xA5;
  EXPECT_TRUE(helper->GetKeyTable(table));
  EXPECT_FALSE(helper->GetKeyTable(nullptr));
  EXPECT_EQ(table[KEYFORGE_KEY_TABLE_SIZE], 0xA5) << "wrote past the 1150-byte table";
}

// The module carries its own copy of the resource library's templates and strings.
TEST(HostLoadsModule, ModuleHasItsOwnChineseResources) {
  HMODULE module = LoadModule();
  ASSERT_NE(module, nullptr);
  wchar_t text[32] = {};
  EXPECT_EQ(LoadStringW(module, IDS_SCHEME_1, text, 32), 5);
  EXPECT_STREQ(text, L"第一套方案");
  for (int id : {IDD_SETTING_BASIC, IDD_SETTING_ADVANCED, IDD_PROMPT_RESET, IDD_KEYFORGE_HELPER}) {
    SCOPED_TRACE(id);
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(5)),
              nullptr);  // RT_DIALOG
  }
}

}  // namespace
