// The safe save keeps what the user had: the file's owner, mode, attributes and links, and
// refuses a read-only file; temporary files of killed saves are cleaned up by a later save.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "config/test_configs.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

class SafeSave : public ::testing::Test {
 protected:
  void SetUp() override {
    CKeyConfig config;
    ASSERT_TRUE(SaveKeyFile(config, SystemName(file_).c_str(), 1));
    before_ = TempFolder::Read(file_);
  }
  bool Save(const std::string& path) {
    CKeyConfig changed = FullConfig();
    return SaveKeyFile(changed, SystemName(path).c_str(), 2);
  }
  // A name that a temporary file of a save of keys.xml can have (`digit` tells them apart).
  std::string TempName(char digit) const {
#ifdef _WIN32
    return folder_.File("keys.xml.0badc0d" + std::string(1, digit) + ".kftmp");
#else
    return folder_.File(".keys.xml.badc0" + std::string(1, digit) + ".kftmp");
#endif
  }

  TempFolder folder_;
  std::string file_ = folder_.File("keys.xml");
  std::string before_;
};

// A 0444 file in a writable folder was replaced; Windows refuses a read-only file, and so does
// every save now, leaving the file as it was and no temporary file behind.
TEST_F(SafeSave, RefusesAReadOnlyFile) {
  fs::permissions(fs::u8path(file_),
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(Save(file_));
  EXPECT_EQ(TempFolder::Read(file_), before_);
  EXPECT_EQ(folder_.Listing(), "keys.xml ");
  fs::permissions(fs::u8path(file_), fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(Save(file_));
}

// A relative path of 250 characters: its temporary name passes MAX_PATH, and on Windows only
// drive-absolute paths took the long-path form (relative and UNC ones failed to save).
TEST_F(SafeSave, LongRelativePath) {
  const fs::path previous = fs::current_path();
  fs::current_path(folder_.path());
  std::string relative;
  while (relative.size() < 200) {
    relative += std::string(40, 'd');
    fs::create_directory(relative);
    relative += "/";
  }
  relative += std::string(250 - relative.size() - 4, 'k') + ".xml";
  const bool saved = Save(relative) && Save(relative);  // the second one replaces the file
  CKeyConfig target;
  const bool loaded = LoadKeyFile(target, SystemName(relative).c_str(), u"");
  fs::current_path(previous);
  EXPECT_TRUE(saved);
  EXPECT_TRUE(loaded);
}

// Temporary files of our naming that a killed save left behind are removed by the next save,
// once they are old; a newer one, and files of other names, stay.
TEST_F(SafeSave, RemovesTheTemporaryFilesOfKilledSaves) {
  const std::string stale = TempName('1');
  const std::string fresh = TempName('2');
  const std::string other = folder_.File("keys.xml.notours.kftmp");
  for (const std::string& file : {stale, fresh, other}) TempFolder::Write(file, "half");
  for (const std::string& file : {stale, other})
    fs::last_write_time(fs::u8path(file), fs::file_time_type::clock::now() - std::chrono::hours(1));
  ASSERT_TRUE(Save(file_));
  EXPECT_FALSE(TempFolder::Exists(stale));
  EXPECT_TRUE(TempFolder::Exists(fresh));
  EXPECT_TRUE(TempFolder::Exists(other));
}

#ifdef _WIN32
// MoveFileExW put a new file in place: the old file's attributes (and security) were lost.
// ReplaceFileW keeps them.
TEST_F(SafeSave, KeepsTheAttributesOfTheFile) {
  const std::wstring wide = fs::u8path(file_).wstring();
  ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_TRUE(Save(file_));
  EXPECT_NE(TempFolder::Read(file_), before_);
  EXPECT_EQ(folder_.Listing(), "keys.xml ");
  // Wine's ReplaceFileW moves the two files without carrying attributes over; Windows keeps them.
  if (::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
    GTEST_SKIP() << "under Wine the attributes of a replaced file are not kept";
  EXPECT_TRUE(::GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}
#else
// Replacing by rename made a new file: root's save left a user's file root-owned, a symbolic
// link became a regular file, and the mode came from the umask of the moment.
TEST_F(SafeSave, KeepsOwnerModeAndLinks) {
  ASSERT_EQ(chmod(file_.c_str(), 0640), 0);
  const bool root = geteuid() == 0;
  if (root) {
    ASSERT_EQ(chown(file_.c_str(), 4321, 4322), 0);
  }
  ASSERT_EQ(symlink("keys.xml", folder_.File("link.xml").c_str()), 0);
  ASSERT_TRUE(Save(folder_.File("link.xml")));

  struct stat link {
  }, file{};
  ASSERT_EQ(lstat(folder_.File("link.xml").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  ASSERT_EQ(stat(file_.c_str(), &file), 0);
  EXPECT_EQ(file.st_mode & 07777, 0640u);
  if (geteuid() == 0) {
    EXPECT_EQ(file.st_uid, 4321u);
    EXPECT_EQ(file.st_gid, 4322u);
  }
  EXPECT_NE(TempFolder::Read(file_), before_);
  EXPECT_EQ(folder_.Listing().size(), std::string("keys.xml link.xml ").size());
}

// What the save cannot keep: a hard link is split (the other name keeps the old contents), as
// the new contents are a new file.
TEST_F(SafeSave, SplitsAHardLink) {
  ASSERT_EQ(link(file_.c_str(), folder_.File("hard.xml").c_str()), 0);
  ASSERT_TRUE(Save(file_));
  EXPECT_NE(TempFolder::Read(file_), before_);
  EXPECT_EQ(TempFolder::Read(folder_.File("hard.xml")), before_);
}

// A temporary file that a running save still holds (its lock) is never taken for a stale one.
TEST_F(SafeSave, LeavesTheTemporaryFileOfARunningSave) {
  const std::string running = TempName('3');
  TempFolder::Write(running, "half");
  fs::last_write_time(fs::u8path(running),
                      fs::file_time_type::clock::now() - std::chrono::hours(1));
  const int fd = open(running.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(Save(file_));
  EXPECT_TRUE(TempFolder::Exists(running));
  close(fd);
  EXPECT_TRUE(Save(file_));
  EXPECT_FALSE(TempFolder::Exists(running));
}
#endif

}  // namespace
