// The commands of the keyforge tool. Each returns its exit code (KeyforgeArgs.h); argv holds
// the arguments after FILE.
#pragma once
#include <iosfwd>
#include <string>

#include "KeyforgeFiles.h"

int ShowCommand(const ConfigFile& file, std::ostream& out);
int JsonCommand(const ConfigFile& file, std::ostream& out);
int CheckCommand(const ConfigFile& file, std::ostream& out);
int SetCommand(ConfigFile& file, int argc, char** argv, std::ostream& out);
// One scheme as JSON, a scheme taken from JSON, one scheme copied over another.
int ExportCommand(const ConfigFile& file, int argc, char** argv, std::ostream& out);
int ImportCommand(ConfigFile& file, int argc, char** argv, std::ostream& out);
int CopyCommand(ConfigFile& file, int argc, char** argv, std::ostream& out);
// A keyboard picture of one scheme (KeyforgeMap.h).
int MapCommand(const ConfigFile& file, int argc, char** argv, std::ostream& out);
int TableCommand(const std::string& path, const std::string& modulePath, bool raw,
                 std::ostream& out);
// The platform configuration file (lang\VelaConfig.xml): how it reads, and a lookup.
int XmlCommand(const std::string& path, std::ostream& out);
int LookupCommand(int argc, char** argv, std::ostream& out);
// Why loading the module gave no interface object (a missing resource library, ...).
std::string ExplainModuleFailure(const std::string& modulePath);
