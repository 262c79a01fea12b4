// The files the tool reads and writes: the key file as the module loads it, with one mapping of
// why it did not load to an exit code, and the one way in and the one way out for other files.
#pragma once
#include <string>

#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "platform/widefile.h"

// A key configuration file as the tool reads it: the same conversion of its path and the same
// load as the module's.
struct ConfigFile {
  std::string path;                    // as given on the command line (UTF-8)
  char name[kMaxConfigFileName] = {};  // the narrow name the configuration code opens
  bool nameOk = false;
  CKeyConfig config;
  KeyFileReport report;
  bool loaded = false;

  explicit ConfigFile(const std::string& utf8Path);
  // Loads the file (again): the constructor does this once.
  void Load();
};

// Why the path given could not be handed to the configuration code.
std::string NameFault(const std::string& utf8Path);

// kExitDone when the file could be read, whether it loads or not; else kExitUsage said as Fail
// says it: a name the configuration code cannot open, or a file that cannot be opened.
int NeedOpened(const ConfigFile& file);
// kExitDone for a file that loaded; else NeedOpened's failure, or kExitRefused with
// `notLoaded` (by default "does not load (FAULT); see keyforge check") said as Fail says it.
int NeedLoaded(const ConfigFile& file);
int NeedLoaded(const ConfigFile& file, const std::string& notLoaded);

// A command-line argument as UTF-16, exactly: false when it is not valid UTF-8, which no
// UTF-16 name could spell (its bytes would be replaced and could name another file).
bool ExactWide(const std::string& utf8, std::u16string& wide);

// The one way in for the files the tool reads besides the key file's load: the bytes of the
// file named `utf8Name` (opened by its UTF-16 name, without waiting: a regular file, or a pipe
// where `source` allows it), at most `limit` of them (a larger regular file is refused before
// anything is read). Empty on success; else why not, in the words of the key file's faults.
std::string ReadInputFile(const std::string& utf8Name, size_t limit, plat::ReadSource source,
                          std::string& bytes);

// The one way out for the files the tool writes (-o): `bytes` become the whole contents of
// `utf8Name` through the module's safe save (a temporary file beside it, put in place only
// when complete; on a failure the old file stays as it was). Refused when the name is the key
// file `source` itself, after links or through a hard link. kExitDone, or kExitUsage said as
// Fail says it.
int WriteOutputFile(const ConfigFile& source, const std::string& utf8Name,
                    const std::string& bytes);
// Why the last safe save failed, in words.
std::string WriteFailureText();
