// export, import and copy: one scheme as JSON, and a scheme taken back from JSON through the
// same validating setters as the settings dialog.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <vector>

#include "KeyforgeArgs.h"
#include "KeyforgeCommands.h"
#include "KeyforgeEscape.h"
#include "KeyforgeGuard.h"
#include "KeyforgeSchemeJson.h"
#include "KeyforgeWords.h"
#include "config/KeyConfigFields.h"
#include "config/KeyScheme.h"
#include "config/KeyUseText.h"
#include "keys/KeyParse.h"
#include "keys/KeyText.h"

namespace {

// A value ApplyScheme did not take, in the tool's words.
std::string RefusalLine(const CKeyConfig& c, int s, const SchemeRefusal& refusal) {
  const std::string blocker =
      KeyLabel(refusal.conflict.key) + " is " + KeyUseEnglish(c, s, refusal.conflict);
  switch (refusal.kind) {
    case SchemeRefusal::Kind::Key:
      return refusal.value + ": " + blocker;
    case SchemeRefusal::Kind::Preset:
      return "preset " + std::to_string(refusal.index) + ": " + blocker;
    case SchemeRefusal::Kind::ChatKeys:
      return "chatkeys: the set " + std::to_string(refusal.index) + " is refused";
    case SchemeRefusal::Kind::LongMessage:
      return refusal.value + ": longer than " + std::to_string(CKeyConfig::kQuickChatMaxBytes) +
             " bytes (cut if taken)";
    case SchemeRefusal::Kind::LostMessage:
      return refusal.value + ": a message the file cannot keep";
  }
  return refusal.value;
}

// Takes the values `source` makes from the file as read into scheme `s` and saves the file the
// module's way, under the same guard and check as set; or leaves the file as it is when a value
// is refused (unless `partial`).
int TakeScheme(ConfigFile& file, int s,
               const std::function<SchemeValues(const CKeyConfig&)>& source, bool partial,
               std::ostream& out) {
  SaveGuard guard;
  if (const int code = guard.Lock(file)) return code;
  if (const int code = NeedLoaded(file)) return code;
  const SchemeValues values = source(file.config);
  const std::vector<SchemeRefusal> refused = ApplyScheme(file.config, s, values);
  for (const SchemeRefusal& refusal : refused)
    std::cerr << "keyforge: " << Printable(file.path) << ": refused "
              << Printable(RefusalLine(file.config, s, refusal)) << "\n";
  if (!refused.empty() && !partial)
    return Fail(kExitRefused, file.path,
                std::to_string(refused.size()) +
                    " value(s) refused; the file is not changed (--partial takes the rest)");
  if (const int code = SaveAndCompare(file, guard, file.config.m_nLastSaveTime)) return code;
  out << Printable(file.path) << ": scheme " << s << " "
      << (refused.empty() ? "taken whole" : "taken without the refused values") << "\n";
  return refused.empty() ? kExitDone : kExitRefused;
}

}  // namespace

int ExportCommand(const ConfigFile& file, int argc, char** argv, std::ostream& out) {
  std::string output;
  ArgumentWalk walk(argc, argv, &output);
  if (const int code = walk.OptionsOnly("export FILE --scheme N [-o OUT.json]")) return code;
  const int scheme = walk.scheme;
  if (scheme < 0) return Fail(kExitUsage, "", "export needs --scheme 0, 1 or 2");
  if (const int code = NeedLoaded(file)) return code;
  const std::string text = SchemeJsonText(file.config, scheme);
  if (output.empty()) {
    out << text;
    return kExitDone;
  }
  return WriteOutputFile(file, output, text);
}

int ImportCommand(ConfigFile& file, int argc, char** argv, std::ostream& out) {
  bool partial = false;
  std::string input;
  ArgumentWalk walk(argc, argv);
  for (std::string arg; walk.Next(arg);) {
    if (arg == "--partial")
      partial = true;
    else if (input.empty() && arg.rfind("--", 0) != 0)
      input = arg;
    else
      return Fail(kExitUsage, "",
                  "import FILE --scheme N IN.json [--partial]: bad argument " + arg);
  }
  if (walk.code) return walk.code;
  const int scheme = walk.scheme;
  if (scheme < 0 || input.empty())
    return Fail(kExitUsage, "", "import FILE --scheme N IN.json [--partial]");
  // IN.json may also be a pipe, such as the shell's <(command).
  std::string text, error;
  if (const std::string fault =
          ReadInputFile(input, kMaxSchemeJsonBytes, plat::ReadSource::kFileOrPipe, text);
      !fault.empty())
    return Fail(kExitUsage, input, fault);
  SchemeValues values;
  if (!ReadSchemeJson(text, values, error)) return Fail(kExitUsage, input, error);
  return TakeScheme(
      file, scheme, [&](const CKeyConfig&) { return values; }, partial, out);
}

int CopyCommand(ConfigFile& file, int argc, char** argv, std::ostream& out) {
  int from = -1, to = -1;
  if (argc != 2 || !ParseScheme(argv[0], from) || !ParseScheme(argv[1], to))
    return Fail(kExitUsage, "", "copy FILE FROM TO (schemes 0, 1 or 2)");
  // The scheme as export writes it, read as import reads it.
  auto exported = [from](const CKeyConfig& config) {
    SchemeValues values;
    std::string error;
    ReadSchemeJson(SchemeJsonText(config, from), values, error);
    return values;
  };
  return TakeScheme(file, to, exported, false, out);
}
