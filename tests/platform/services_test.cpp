// The small system services of the platform layer: registered messages, the critical section,
// the lock between processes, the thread language, the last error and library loading failures.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "platform/file.h"
#include "platform/filelock.h"
#include "platform/framework/message.h"
#include "platform/locale.h"
#include "platform/lock.h"
#include "platform/module.h"
#include "platform/test_paths.h"

namespace {

TEST(RegisteredMessage, SameNameSameNumberInTheRegisteredRange) {
  const unsigned edit = plat::RegisterWindowMessageW(u"UM_EDITABLE_LIST_BOX_EDIT_END");
  const unsigned other = plat::RegisterWindowMessageW(u"KF_TEST_OTHER_MESSAGE");
  // Registered messages lie between 0xC000 and 0xFFFF, apart from the fixed message numbers below.
  EXPECT_GE(edit, 0xC000u);
  EXPECT_LE(edit, 0xFFFFu);
  EXPECT_GE(other, 0xC000u);
  EXPECT_NE(edit, other);
  EXPECT_EQ(plat::RegisterWindowMessageW(u"UM_EDITABLE_LIST_BOX_EDIT_END"), edit);
  // Names are compared without regard to case, so this is the same message.
  EXPECT_EQ(plat::RegisterWindowMessageW(u"um_editable_list_box_edit_end"), edit);
  // 0 reports a failed registration; an empty name and a null one are both refused.
  EXPECT_EQ(plat::RegisterWindowMessageW(u""), 0u);
  EXPECT_EQ(plat::RegisterWindowMessageW(nullptr), 0u);
}

TEST(CriticalSectionTest, IsRecursiveAndExcludesOtherThreads) {
  plat::CriticalSection section;
  section.Enter();
  // This adds a second level of ownership, which is why two Leave calls are needed before another
  // thread gets in.
  EXPECT_TRUE(section.TryEnter());  // the owner may enter again
  // -1 means that no thread has reported yet, so it cannot be mistaken for an answer.
  std::atomic<int> otherGotIn{-1};
  // TryEnter returns at once, whereas Enter would wait for a section this thread still holds and
  // join would never return.
  std::thread([&] { otherGotIn = section.TryEnter() ? 1 : 0; }).join();
  EXPECT_EQ(otherGotIn, 0);
  section.Leave();
  section.Leave();
  std::thread([&] {
    otherGotIn = section.TryEnter() ? 1 : 0;
    // Leave has to run on the thread that entered, so the section is free again before that thread
    // ends.
    if (otherGotIn) section.Leave();
  }).join();
  EXPECT_EQ(otherGotIn, 1);
}

TEST(CriticalSectionTest, GuardsACounterAcrossThreads) {
  plat::CriticalSection section;
  long counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 10000; ++i) {
        // The lock is held for one increment and released at the end of the loop body. The counter
        // is a plain long, so without the lock increments could be lost and the total could fall
        // short of 4 * 10000.
        plat::CriticalSectionLock lock(section);
        ++counter;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(counter, 40000);
}

// A second holder of a file's lock waits out its time and is told the lock is held; a file in a
// folder that does not exist has no lock to take. Both sides give the same codes.
TEST(FileChangeLockTest, RefusalsSayWhy) {
  const std::u16string file = testpaths::BuildPath("test-tmp-locked.xml");
  plat::FileChangeLock first;
  // `first` stays in scope to the end of the test, so the file is locked during the attempt below.
  ASSERT_TRUE(first.Acquire(file.c_str(), 0));
  plat::FileChangeLock second;
  EXPECT_FALSE(second.Acquire(file.c_str(), 30));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorSharingViolation);
  plat::FileChangeLock missing;
  // The folder is missing, so the failure must have a different code from that of a held lock.
  EXPECT_FALSE(missing.Acquire(testpaths::BuildPath("no-such-folder/keys.xml").c_str(), 0));
  EXPECT_EQ(plat::GetLastError(), plat::kErrorPathNotFound);
}

TEST(ThreadLanguage, TakesChineseAndItsLocale) {
  EXPECT_EQ(plat::SetThreadUILanguage(plat::kLangChineseSimplified), plat::kLangChineseSimplified);
  EXPECT_EQ(plat::GetThreadUILanguage(), plat::kLangChineseSimplified);
  EXPECT_TRUE(plat::SetThreadLocale(plat::kLangChineseSimplified));
  // A locale id with the default sort order has the same value as its language id, so the cast is
  // enough for the comparison.
  EXPECT_EQ(plat::GetThreadLocale(), static_cast<plat::Lcid>(plat::kLangChineseSimplified));
  EXPECT_TRUE(plat::SetThreadLocale(plat::kLangEnglishUs));
  EXPECT_EQ(plat::GetThreadLocale(), static_cast<plat::Lcid>(plat::kLangEnglishUs));
}

TEST(ThreadLanguage, ReportsAWindowsVersion) {
  plat::OsVersion version;
  ASSERT_TRUE(plat::GetVersionExW(version));
  EXPECT_GE(version.major, 5u);
}

// The result runs through the last backslash, so a file name can be appended directly. A name
// without a backslash has no folder and gives an empty text.
TEST(ModulePath, FolderKeepsItsLastBackslash) {
  EXPECT_EQ(plat::FolderOf(u"C:\\Games\\Vela\\host.exe"), u"C:\\Games\\Vela\\");
  EXPECT_EQ(plat::FolderOf(u"\\host.exe"), u"\\");
  EXPECT_EQ(plat::FolderOf(u"host.exe"), u"");
  EXPECT_EQ(plat::FolderOf(u""), u"");
}

TEST(LastError, IsPerThreadAndHasTexts) {
  plat::SetLastError(plat::kErrorInvalidData);
  EXPECT_EQ(plat::GetLastError(), plat::kErrorInvalidData);
  // Starts at 1 so that the 0 expected below must have come from the new thread, whose last error
  // is separate from the value set here.
  unsigned atThreadStart = 1;
  std::thread([&] { atThreadStart = plat::GetLastError(); }).join();
  EXPECT_EQ(atThreadStart, 0u);
  // 0xDEAD stands beside two named codes: it too must give some text, and none of the texts may
  // end in a line break.
  for (unsigned code : {plat::kErrorFileNotFound, plat::kErrorModNotFound, 0xDEADu}) {
    SCOPED_TRACE(code);
    const std::u16string text = plat::FormatErrorMessage(code);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), u'\n');
    EXPECT_NE(text.back(), u'\r');
  }
  EXPECT_NE(plat::FormatErrorMessage(plat::kErrorFileNotFound),
            plat::FormatErrorMessage(plat::kErrorModNotFound));
}

TEST(LastError, MissingLibrariesAndExportsAreReported) {
  // Cleared first, so that the code read afterwards was set by the failed load.
  plat::SetLastError(0);
  EXPECT_EQ(plat::LoadLibraryW(testpaths::BuildPath("no-such-folder/NoSuch.dll").c_str()), nullptr);
  EXPECT_EQ(plat::GetLastError(), plat::kErrorModNotFound);
  plat::SetLastError(0);
  EXPECT_EQ(plat::GetProcAddress(nullptr, "GetKeyforgeHelperPtr"), nullptr);
  EXPECT_NE(plat::GetLastError(), 0u);
}

TEST(WidePathFiles, OpenByChinesePath) {
  const std::u16string path = testpaths::BuildPath("test-tmp-") + u"配置.txt";
  std::FILE* out = plat::OpenFileW(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("key=1", out);
  std::fclose(out);
  std::FILE* in = plat::OpenFileW(path.c_str(), "rb");
  ASSERT_NE(in, nullptr);
  // Zeroed, so the five bytes read are followed by a NUL and can be compared as a string.
  char buf[16] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf, in), 5u);
  std::fclose(in);
  EXPECT_STREQ(buf, "key=1");
  // A path that cannot be opened gives a null pointer, here because the folder does not exist.
  EXPECT_EQ(plat::OpenFileW(testpaths::BuildPath("no-such-folder/配置.txt").c_str(), "rb"),
            nullptr);
}

}  // namespace
