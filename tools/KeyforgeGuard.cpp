// set's guard against other writers of the same file: a lock that other keyforge runs wait for
// around the whole read-modify-write, and a check that no other program (the host, an editor)
// changed the file after it was read.
#include "KeyforgeGuard.h"

#include <cstdio>
#include <memory>

#include "keys/KeyText.h"
#include "platform/error.h"
#include "platform/widefile.h"

namespace {

constexpr unsigned kLockWaitMs = 10000;

// The file's bytes; false when it cannot be read.
bool ReadBytes(const std::u16string& path, std::string& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(plat::OpenFileForRead(path.c_str()),
                                                       &std::fclose);
  if (!file) return false;
  bytes.clear();
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
    bytes.append(buffer, n);
  return !std::ferror(file.get());
}

// Why the safe save failed, from the last error it left.
std::string SaveFailure() {
  const unsigned error = plat::GetLastError();
  if (error == plat::kErrorAccessDenied)
    return "access denied (the file is read-only, or the file or its folder may not be written, "
           "or its owner cannot be kept)";
  return WideToUtf8(plat::FormatErrorMessage(error));
}

}  // namespace

bool SaveGuard::Lock(ConfigFile& file, std::string& why) {
  path_ = Utf8ToWide(file.path);
  if (!lock_.Acquire(path_.c_str(), kLockWaitMs)) {
    why = plat::GetLastError() == plat::kErrorSharingViolation
              ? "another keyforge is changing this file (or its folder) and did not finish within "
                "10 s; nothing was changed"
              : "cannot lock the file's folder against other keyforge runs: " +
                    WideToUtf8(plat::FormatErrorMessage(plat::GetLastError()));
    return false;
  }
  // Read what the change starts from only now that no other keyforge run can write it.
  read_ = ReadBytes(path_, bytes_);
  file.Load();
  return true;
}

bool SaveGuard::Unchanged() const {
  std::string now;
  return read_ && ReadBytes(path_, now) && now == bytes_;
}

int SaveAndCompare(ConfigFile& file, const SaveGuard& guard, uint32_t stamp) {
  if (!guard.Unchanged())
    return Fail(kExitRefused, file.path,
                "another program changed the file while this change was made; it is not "
                "overwritten, run the command again");
  if (!file.config.SaveToFile(file.name, stamp))
    return Fail(kExitUsage, file.path,
                "cannot write the file: " + SaveFailure() + "; it is not changed");
  // What was saved must load back as it was made.
  const ConfigFile saved(file.path);
  const std::string difference = saved.loaded ? file.config.FirstDifference(saved.config)
                                              : "it does not load (" + saved.report.fault + ")";
  if (!difference.empty())
    return Fail(kExitRefused, file.path, "saved, but the file loads back different: " + difference);
  return kExitDone;
}
