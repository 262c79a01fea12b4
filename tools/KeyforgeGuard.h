// The guard around the read-modify-write commands (set, import, copy) of a key configuration
// file.
#pragma once
#include <string>

#include "KeyforgeFiles.h"
#include "platform/filelock.h"

class SaveGuard {
 public:
  // Takes the lock that other keyforge runs wait for (at most 10 s), then loads `file` again
  // and keeps its bytes. kExitDone; else kExitUsage said as Fail says it, when the file's name
  // cannot be handed over or the lock cannot be taken.
  int Lock(ConfigFile& file);
  // True when the file still holds the bytes read by Lock: no other program changed it since.
  bool Unchanged() const;
  // Puts the bytes read by Lock back in place with the safe save; false when it cannot.
  bool Restore() const;

 private:
  plat::FileChangeLock lock_;
  std::string name_;
  std::u16string path_;
  std::string bytes_;
  bool read_ = false;
};

// The end of a read-modify-write: `file.config` saved the module's way with save stamp `stamp`,
// unless another program changed the file since `guard` read it, then loaded back and compared;
// a file that loads back different is replaced by the old one again. kExitDone, or the exit
// code of the failure, said as Fail says it.
int SaveAndCompare(ConfigFile& file, const SaveGuard& guard, uint32_t stamp);
