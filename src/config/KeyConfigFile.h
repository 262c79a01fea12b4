// The key configuration file apart from the model: reading it into a configuration and writing
// a configuration to it (TinyXML), and what a load found: the structural fault that made it
// reset the configuration, and the keys that the conflict rules refused (stored as no key).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "config/KeyConfig.h"

struct RefusedKey {
  int scheme = 0;
  std::string element;   // HeroSkillKey, ItemKey, MouseKey, HotKey, ComboKey or a toggle name
  int slot = -1;         // the id of the Key; -1 for the combination key and the toggles
  uint32_t value = 0;    // the key read (a remap: the whole pair; the combination key: Key_D)
  KeyConflict conflict;  // why it was refused
};

struct KeyFileReport {
  bool opened = false;  // the file could be opened and read (else `fault` says why)
  std::string fault;    // empty when the file loaded; else what made the load fail
  int row = 0;          // where (1-based; 0 when unknown)
  int column = 0;
  std::vector<RefusedKey> refused;
  // Values that load as something else than the file states (and that the settings dialog
  // would show and save so): refused presets and chat-key sets, cut messages, numbers that are
  // no key value. Refused keys are in `refused`.
  std::vector<std::string> altered;
};

// Reads the key configuration file `path` (a narrow file name in the system code page) into
// `config`, which first takes the defaults and `profilePath`. `report`, when given, receives
// the structural fault and the refused keys. False when the file could not be read or does not
// load; `config` then holds the defaults.
bool LoadKeyFile(CKeyConfig& config, const char* path, const std::u16string& profilePath,
                 KeyFileReport* report = nullptr);
// Writes `config` with save stamp `saveStamp` (which it keeps) to `path`, replacing the file
// whole or not at all.
bool SaveKeyFile(CKeyConfig& config, const char* path, uint32_t saveStamp);

// The largest key configuration file that is read at all; a real one has a few kilobytes.
constexpr long long kMaxKeyFileBytes = 4 << 20;

// Why a file could not be opened or read, in words, from the platform's last error ("no such
// file", "not a regular file (a FIFO, socket or device)", ...).
std::string FileErrorText(unsigned error);

// Bounds of the narrow file names handed to the configuration file code: the host converts its
// path into a buffer of this many bytes, the terminating zero included.
constexpr size_t kMaxConfigFileName = 260;

// The host's wide path as the narrow file name of the system code page. False when the path is
// empty, does not fit kMaxConfigFileName bytes, or has no exact spelling in that code page;
// `name` is then empty. A cut or substituted name could open or overwrite another file.
bool ConvertConfigPath(const std::u16string& path, char (&name)[kMaxConfigFileName]);
