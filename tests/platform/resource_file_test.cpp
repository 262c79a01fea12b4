// Resource-only modules outside Windows: a damaged resource file must be refused as a whole,
// never half read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/error.h"
#include "platform/module.h"
#include "platform/resource.h"
#include "platform/test_paths.h"
#include "resource.h"

namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes `bytes` as <build>/test-tmp-<name>.res and loads it by its .dll name.
plat::ModuleHandle LoadAsLibrary(const std::string& name, const std::string& bytes) {
  std::ofstream(std::string(KF_BUILD_DIR) + "/test-tmp-" + name + ".res", std::ios::binary)
      << bytes;
  return plat::LoadLibraryW(testpaths::BuildPath("test-tmp-" + name + ".dll").c_str());
}

TEST(ResourceFile, DamagedFilesAreRefused) {
  const std::string good = ReadBytes(std::string(KF_BUILD_DIR) + "/lang/KeyforgeHelperRC.res");
  ASSERT_GT(good.size(), 64u);
  std::string hugeHeader = good;
  hugeHeader[32 + 4] = '\xFF';  // the second entry's header size runs past the end
  const struct {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"empty", ""},
      {"cut-in-header", good.substr(0, 40)},
      {"cut-in-data", good.substr(0, good.size() / 2 + 1)},
      {"huge-header", hugeHeader},
      {"not-resources", std::string(200, 'x')},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    plat::SetLastError(0);
    EXPECT_EQ(LoadAsLibrary(row.name, row.bytes), nullptr);
    EXPECT_EQ(plat::GetLastError(), plat::kErrorBadExeFormat);
  }
  plat::ModuleHandle copy = LoadAsLibrary("copy", good);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(plat::LoadResourceString(copy, IDS_SCHEME_2), u"第二套方案");
}

}  // namespace
