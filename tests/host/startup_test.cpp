// Module start-up: the resource library below the host program's folder, whatever the length
// of its path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/KeyforgeHelperApp.h"
#include "platform/resource.h"
#include "platform/test_paths.h"

namespace {

namespace fs = std::filesystem;

TEST(StartUp, ResourceLibraryPathBelowTheProgramFolder) {
  EXPECT_EQ(CKeyforgeHelperApp::ResourceLibraryPath(u"C:\\Games\\Host\\Host.exe"),
            u"C:\\Games\\Host\\\\lang\\KeyforgeHelperRC.dll");
  EXPECT_EQ(CKeyforgeHelperApp::ResourceLibraryPath(u"Host.exe"), u"\\lang\\KeyforgeHelperRC.dll");
}

// A host program folder in a scratch tree, with or without the resource library in its lang
// folder.
class StartUpTest : public ::testing::Test {
 protected:
  fs::path MakeHostFolder(const fs::path& folder, bool withLibrary) {
    fs::create_directories(folder / "lang");
    if (withLibrary)
      fs::copy_file(fs::path(KF_BUILD_DIR) / "lang" / "KeyforgeHelperRC.res",
                    folder / "lang" / "KeyforgeHelperRC.res", fs::copy_options::overwrite_existing);
    return folder;
  }
  std::u16string ProgramIn(const fs::path& folder) {
    return testpaths::Widen((folder / "Host.exe").string());
  }
  void TearDown() override { fs::remove_all(m_root); }

  fs::path m_root = fs::temp_directory_path() / "kf_startup_test";
};

TEST_F(StartUpTest, LoadsTheResourceLibraryOfTheProgramFolder) {
  const fs::path host = MakeHostFolder(m_root / "Games" / "Host", true);
  CKeyforgeHelperApp app;
  ASSERT_TRUE(app.InitInstanceFor(ProgramIn(host)));
  ASSERT_NE(app.m_hResDll, nullptr);
  EXPECT_EQ(app.m_strModuleDir, testpaths::Widen(host.string() + "/"));
  EXPECT_EQ(plat::LoadResourceString(app.m_hResDll, 104), u"第一套方案");
}

TEST_F(StartUpTest, RefusesToStartWithoutTheResourceLibrary) {
  const fs::path host = MakeHostFolder(m_root / "Bare", false);
  CKeyforgeHelperApp app;
  EXPECT_FALSE(app.InitInstanceFor(ProgramIn(host)));
  EXPECT_EQ(app.m_hResDll, nullptr);
  EXPECT_FALSE(app.InitInstanceFor(u""));
}

// Program paths longer than 260 characters work, and are never cut: the folder that a cut path
// would name holds a resource library, the program's own folder does not.
TEST_F(StartUpTest, LongProgramPathsAreNeverCut) {
  fs::path deep = m_root;
  while (deep.string().size() < 300) deep /= std::string(40, 'd');
  MakeHostFolder(deep, true);
  CKeyforgeHelperApp app;
  EXPECT_TRUE(app.InitInstanceFor(ProgramIn(deep)));

  const fs::path decoy = MakeHostFolder(m_root / std::string(100, 'a'), true);
  const fs::path host = MakeHostFolder(decoy / std::string(200, 'b'), false);
  ASSERT_GT(ProgramIn(host).size(), 270u);
  CKeyforgeHelperApp cut;
  EXPECT_FALSE(cut.InitInstanceFor(ProgramIn(host)));
}

}  // namespace

#if !defined(_WIN32)
namespace {

// The module loaded by a host program (kf_loadprobe) from different folders: its exit code tells
// whether the module started.
int RunHost(const fs::path& program) {
  const std::string command = "'" + program.string() + "' '" KF_MODULE_PATH "'";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StartUpTest, HostProgramsLoadTheModuleOnlyWithTheResourceLibrary) {
  const fs::path build = KF_BUILD_DIR;
  EXPECT_EQ(RunHost(build / "kf_loadprobe"), 0);
  EXPECT_EQ(RunHost(build / "tests" / "langcases" / "nolang" / "kf_loadprobe"), 2);

  // A program path of more than 260 characters: start-up takes it whole. Cut at 260 it would
  // name the folder "a...a", which holds a resource library; the program's own folder does not.
  const fs::path decoy = MakeHostFolder(m_root / std::string(150, 'a'), true);
  const fs::path host = MakeHostFolder(decoy / std::string(150, 'b'), false);
  fs::copy_file(build / "kf_loadprobe", host / "kf_loadprobe");
  EXPECT_EQ(RunHost(host / "kf_loadprobe"), 2);
  MakeHostFolder(host, true);
  EXPECT_EQ(RunHost(host / "kf_loadprobe"), 0);
}

}  // namespace
#endif
