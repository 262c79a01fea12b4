// set's guard against other writers of the same file: a lock that other keyforge runs wait for
// around the whole read-modify-write, and a check that no other program (the host, an editor)
// changed the file after it was read.
#include "KeyforgeGuard.h"

#include <cstdio>
#include <memory>

#include "KeyforgeArgs.h"
#include "keys/KeyText.h"
#include "platform/error.h"
#include "platform/file.h"

namespace {

constexpr unsigned kLockWaitMs = 10000;

// The file's bytes through the tool's one way in, with the key file's size limit: a file too
// large to load is never read whole. False when it cannot be read.
bool ReadBytes(const std::string& path, std::string& bytes) {
  return ReadInputFile(path, kMaxKeyFileBytes, plat::ReadSource::kRegularFile, bytes).empty();
}

}  // namespace

int SaveGuard::Lock(ConfigFile& file) {
  if (!file.nameOk) return Fail(kExitUsage, file.path, NameFault(file.path));
  name_ = file.path;
  path_ = Utf8ToWide(file.path);
  if (!lock_.Acquire(path_.c_str(), kLockWaitMs))
    return Fail(kExitUsage, file.path,
                plat::GetLastError() == plat::kErrorSharingViolation
                    ? "another keyforge is changing this file (or its folder) and did not "
                      "finish within 10 s; nothing was changed"
                    : "cannot lock the file's folder against other keyforge runs: " +
                          WideToUtf8(plat::FormatErrorMessage(plat::GetLastError())));
  // Read what the change starts from only now that no other keyforge run can write it.
  read_ = ReadBytes(file.path, bytes_);
  file.Load();
  return kExitDone;
}

bool SaveGuard::Restore() const {
  return read_ && plat::WriteFileAtomically(path_.c_str(), bytes_.data(), bytes_.size());
}

bool SaveGuard::Unchanged() const {
  std::string now;
  return read_ && ReadBytes(name_, now) && now == bytes_;
}

int SaveAndCompare(ConfigFile& file, const SaveGuard& guard, uint32_t stamp) {
  if (!guard.Unchanged())
    return Fail(kExitRefused, file.path,
                "another program changed the file while this change was made; it is not "
                "overwritten, run the command again");
  if (!SaveKeyFile(file.config, file.name, stamp))
    return Fail(kExitUsage, file.path,
                "cannot write the file: " + WriteFailureText() + "; it is not changed");
  // What was saved must load back as it was made; if not, the old file is put back.
  const ConfigFile saved(file.path);
  const std::string difference = saved.loaded ? file.config.FirstDifference(saved.config)
                                              : "it does not load (" + saved.report.fault + ")";
  if (difference.empty()) return kExitDone;
  if (!guard.Restore())
    return Fail(kExitUsage, file.path,
                "saved, but the file loads back different: " + difference +
                    "; the old file could not be put back: " + WriteFailureText());
  return Fail(kExitRefused, file.path,
              "not changed: saved, the file loaded back different (" + difference +
                  "), and the old file was put back");
}
