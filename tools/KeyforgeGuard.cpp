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
