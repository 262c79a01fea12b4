// set's guard around its read-modify-write of a key configuration file.
#pragma once
#include <string>

#include "KeyforgeTool.h"
#include "platform/filelock.h"

class SaveGuard {
 public:
  // Takes the lock that other keyforge runs wait for (at most 10 s), then loads `file` again
  // and keeps its bytes. False with the reason when the lock cannot be taken.
  bool Lock(ConfigFile& file, std::string& why);
  // True when the file still holds the bytes read by Lock: no other program changed it since.
  bool Unchanged() const;

 private:
  plat::FileChangeLock lock_;
  std::u16string path_;
  std::string bytes_;
  bool read_ = false;
};
