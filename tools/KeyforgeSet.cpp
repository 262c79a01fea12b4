// set: one change to a scheme through the same validating setters as the settings dialog, then
// the same save as the module's.
#include <functional>
#include <iostream>
#include <ostream>
#include <vector>

#include "KeyforgeArgs.h"
#include "KeyforgeCommands.h"
#include "KeyforgeEscape.h"
#include "KeyforgeGuard.h"
#include "KeyforgeWords.h"
#include "config/KeyConfigFields.h"
#include "config/KeyUseText.h"
#include "keys/KeyParse.h"
#include "keys/KeyText.h"
#include "platform/error.h"

namespace {

// The item slots' keypad digits as the tool lists them: "7, 8, 4, 5, 1 or 2".
std::string ItemDigits() {
  std::string digits;
  // The first digit gets no separator and the last gets " or ": with six slots, i = 5 makes i + 1
  // equal the count.
  for (size_t i = 0; i < kItemSlotCount; ++i)
    digits += std::string(i == 0                    ? ""
                          : i + 1 == kItemSlotCount ? " or "
                                                    : ", ") +
              kItemSlotFields[i].digit;
  return digits;
}

// One change of a scheme. Each handler returns false with the exit code and the reason set.
class Change {
 public:
  // Keeps a reference, so the config must outlive the Change, and handlers alter it directly.
  // Nothing here writes the file; SetCommand saves only after Apply returns true.
  Change(CKeyConfig& config, int scheme) : m_config(config), m_nScheme(scheme) {}

  bool Apply(const std::vector<std::string>& args);
  int exitCode = kExitDone;
  std::string reason;  // why the change was refused or is invalid
  std::string done;    // what was changed

 private:
  // For arguments that can't be understood, while Refused is for a well-formed change that a
  // setter turned down. Both return false so that a handler can return the call itself or put it
  // after "||".
  bool Usage(const std::string& message) {
    exitCode = kExitUsage;
    reason = message;
    return false;
  }
  bool Refused(const std::string& message) {
    exitCode = kExitRefused;
    reason = message + " in scheme " + std::to_string(m_nScheme);
    return false;
  }
  bool Key(const std::string& text, KeyValue& key);
  bool Slot(const std::string& text, int count, int& slot, const char* what);
  // Binds a key through its validating setter; no key clears the slot with validation off,
  // as Backspace does in the dialog.
  bool BindKey(const std::string& text, const std::string& what,
               const std::function<bool(KeyValue, bool)>& set);
  // Why an index was refused: the key that blocks it and where that key is used.
  std::string Blocker(const KeyConflict& blocker) const;

  bool Hero(const std::vector<std::string>& a);
  bool Item(const std::vector<std::string>& a);
  bool Mouse(const std::vector<std::string>& a);
  bool Remap(const std::vector<std::string>& a);
  bool Combo(const std::vector<std::string>& a);
  bool Toggle(const std::vector<std::string>& a);
  bool Option(const std::vector<std::string>& a);
  bool Preset(const std::vector<std::string>& a);
  bool ChatKeys(const std::vector<std::string>& a);
  bool Chat(const std::vector<std::string>& a);
  bool Enable(const std::vector<std::string>& a);
  bool Current(const std::vector<std::string>& a);

  CKeyConfig& m_config;
  int m_nScheme;
};

bool Change::Key(const std::string& text, KeyValue& key) {
  std::string why;
  return ReadKey(text, key, why) || Usage(why);
}

// Accepts 0 to count - 1; what only words the message. On failure the reason is already set, so
// callers just return false.
bool Change::Slot(const std::string& text, int count, int& slot, const char* what) {
  return ParseInt(text, 0, count - 1, slot) ||
         Usage(std::string("bad ") + what + " slot \"" + text + "\" (0 to " +
               std::to_string(count - 1) + ")");
}

// The setter is called as set(key, validate) before this returns, so the handlers' lambdas may
// capture locals by reference. When it refuses, FindKeyConflict is asked afterwards, only to name
// the key's present use in the reason.
bool Change::BindKey(const std::string& text, const std::string& what,
                     const std::function<bool(KeyValue, bool)>& set) {
  KeyValue key;
  if (!Key(text, key)) return false;
  if (!HasKey(key)) {
    set(KEY_NONE, false);
  } else if (!set(key, true)) {
    return Refused(KeyLabel(key) + " is " +
                   KeyUseEnglish(m_config, m_nScheme, m_config.FindKeyConflict(m_nScheme, key)));
  }
  done = what + ": " + KeyLabel(key);
  return true;
}

std::string Change::Blocker(const KeyConflict& blocker) const {
  // With no use recorded there is no particular key to name, so the reason stays general.
  if (blocker.use == KeyUse::None) return "a key is in use";
  return KeyLabel(blocker.key) + " is " + KeyUseEnglish(m_config, m_nScheme, blocker);
}

bool Change::Hero(const std::vector<std::string>& a) {
  int slot;
  // Slot must succeed before BindKey runs, because the lambda reads slot through a reference and
  // it has no value until then.
  return Slot(a[1], CKeyConfig::kHeroSkillSlots, slot, "hero skill") &&
         BindKey(a[2], "hero skill key " + a[1], [&](KeyValue k, bool v) {
           return m_config.SetHeroSkillKey(m_nScheme, slot, k, v);
         });
}

bool Change::Item(const std::vector<std::string>& a) {
  // The slot is its keypad key: "7" or "Num7".
  KeyValue slotKey = KEY_NONE;
  // A single character is taken as a keypad digit, so "7" becomes "Num7"; longer names are parsed
  // as they stand.
  const std::string name = a[1].size() == 1 ? "Num" + a[1] : a[1];
  // Only receives the output. The call to GetItemKey serves as the test of whether this key is an
  // item slot.
  KeyValue held;
  if (!ParseKeyText(name, slotKey) || !m_config.GetItemKey(m_nScheme, KeyVk(slotKey), held))
    return Usage("bad item slot \"" + a[1] + "\" (its keypad key: " + ItemDigits() + ")");
  const int slotVk = KeyVk(slotKey);
  return BindKey(a[2], "item key " + KeyLabel(slotKey),
                 [&](KeyValue k, bool v) { return m_config.SetItemKey(m_nScheme, slotVk, k, v); });
}

bool Change::Mouse(const std::vector<std::string>& a) {
  // Stays -1 until a name matches. The loop runs through all the slots even after a match, because
  // it also collects the names for the message below.
  int slot = -1;
  std::string names;
  for (size_t i = 0; i < kMouseSlotCount; ++i) {
    if (SameWord(a[1], kMouseSlotFields[i].name)) slot = static_cast<int>(i);
    names += (i ? ", " : "") + std::string(kMouseSlotFields[i].name);
  }
  // Text that is no slot name must be a slot number. The temporary string behind c_str() lives
  // until the whole condition is evaluated, so Slot can still use it in its message.
  if (slot < 0 && !Slot(a[1], CKeyConfig::kMouseSlots, slot, ("mouse (or " + names + ")").c_str()))
    return false;
  return BindKey(a[2], std::string("mouse key ") + kMouseSlotFields[slot].english,
                 [&](KeyValue k, bool v) { return m_config.SetMouseKey(m_nScheme, slot, k, v); });
}

// The arguments are slot, Src and Dest. Src is only parsed here, and the pair reaches the setter
// through BindKey, which treats Dest as the key being bound.
bool Change::Remap(const std::vector<std::string>& a) {
  int slot;
  KeyValue src;
  if (!Slot(a[1], CKeyConfig::kHotKeySlots, slot, "free remap") || !Key(a[2], src)) return false;
  // The Dest key is checked; the whole pair is then stored, as the settings page does.
  if (!BindKey(a[3], "free remap " + a[1], [&](KeyValue dest, bool validate) {
        // Src goes into the upper half: Src 0x51 and Dest 0x57 make 0x00510057. A Dest of "none"
        // arrives as KEY_NONE with validate off, so the lower half is 0 if KEY_NONE is 0 and both
        // calls below store without validation.
        const uint32_t pair = static_cast<uint32_t>(src) << 16 | dest;
        return m_config.SetHotKey(m_nScheme, slot, pair, validate) &&
               m_config.SetHotKey(m_nScheme, slot, pair, false);
      }))
    return false;
  // BindKey's own text names only Dest, so the pair is read back and done is replaced with both
  // keys as stored.
  uint32_t pair = 0;
  m_config.GetHotKey(m_nScheme, slot, pair);
  done =
      "free remap " + a[1] + ": Src " + KeyLabel(pair >> 16) + ", Dest " + KeyLabel(pair & 0xFFFF);
  return true;
}

bool Change::Combo(const std::vector<std::string>& a) {
  KeyValue keys[4];
  // A, B and C are a[1] to a[3]; D is a[4] and goes through BindKey as the key being bound.
  for (int i = 0; i < 3; ++i)
    if (!Key(a[1 + i], keys[i])) return false;
  // Here the first key takes the lower half, the reverse of a free remap pair: A 0x51 and B 0x57
  // give 0x00570051. C and D are packed the same way in second.
  const uint32_t first = keys[0] | static_cast<uint32_t>(keys[1]) << 16;
  return BindKey(a[4], "combination key", [&](KeyValue d, bool validate) {
    // The first call validates and the second stores the same two words with validation off, as in
    // Remap.
    const uint32_t second = keys[2] | static_cast<uint32_t>(d) << 16;
    return m_config.SetComboKey(m_nScheme, validate, first, second) &&
           m_config.SetComboKey(m_nScheme, false, first, second);
  });
}

// The setter comes from the table as a pointer to member, so a new row in kToggleFields can be set
// here, and is listed in the message, without a change to this code.
bool Change::Toggle(const std::vector<std::string>& a) {
  for (const ToggleField& toggle : kToggleFields)
    if (SameWord(a[1], toggle.element))
      return BindKey(a[2], std::string("toggle hotkey ") + toggle.element,
                     [&](KeyValue k, bool v) { return (m_config.*toggle.set)(m_nScheme, k, v); });
  std::string names;
  for (const ToggleField& toggle : kToggleFields)
    names += (names.empty() ? "" : ", ") + std::string(toggle.element);
  return Usage("unknown toggle \"" + a[1] + "\" (" + names + ")");
}

// The value is checked before the name, so with both wrong the message is about the value. An
// option is written straight into its field: it binds no key, so there is no conflict to look for.
bool Change::Option(const std::vector<std::string>& a) {
  bool on;
  if (!ParseOnOff(a[2], on)) return Usage("\"" + a[2] + "\" is neither on nor off");
  for (const OptionField& option : kOptionFields) {
    // Either spelling is accepted, but the messages use only name.
    if (SameWord(a[1], option.name) || SameWord(a[1], option.element)) {
      (m_config.*option.field)[m_nScheme] = on;
      done = std::string("option ") + option.name + ": " + (on ? "on" : "off");
      return true;
    }
  }
  std::string names;
  for (const OptionField& option : kOptionFields)
    names += (names.empty() ? "" : ", ") + std::string(option.name);
  return Usage("unknown option \"" + a[1] + "\" (" + names + ")");
}

// "none" and the number -1 both give index -1, which stands for no preset. When the setter
// refuses, it reports the key in the way through blocker.
bool Change::Preset(const std::vector<std::string>& a) {
  int index;
  if (SameWord(a[1], "none"))
    index = -1;
  else if (!ParseInt(a[1], -1, CKeyConfig::kPresets - 1, index))
    return Usage("bad keypad preset \"" + a[1] + "\" (none, 0, 1 or 2)");
  KeyConflict blocker;
  if (!m_config.SetNumComboKeyIndex(m_nScheme, index, &blocker))
    return Refused("keypad preset " + a[1] + " refused: " + Blocker(blocker));
  done = "keypad preset: " + a[1];
  return true;
}

bool Change::ChatKeys(const std::vector<std::string>& a) {
  int index;
  if (!ParseInt(a[1], 0, 1, index))
    return Usage("bad quick-chat key set \"" + a[1] + "\" (0 = Alt+1..8, 1 = Alt+F1..F8)");
  KeyConflict blocker;
  if (!m_config.SetQuickChatIndex(m_nScheme, index, &blocker))
    return Refused("quick-chat key set " + a[1] + " refused: " + Blocker(blocker));
  done = "quick-chat key set: " + a[1];
  return true;
}

bool Change::Chat(const std::vector<std::string>& a) {
  int slot;
  if (!Slot(a[1], CKeyConfig::kQuickChatSlots, slot, "quick-chat")) return false;
  if (!m_config.SetQuickChatMsg(m_nScheme, slot, a[2]))
    return Refused("quick-chat message " + a[1] +
                   " refused: blanks only with a carriage return cannot be kept by the file");
  // The message is read back so that done shows what was stored. A stored text with fewer bytes
  // than the one given is reported as cut.
  std::string kept;
  m_config.GetQuickChatMsg(m_nScheme, slot, kept);
  done = "quick-chat message " + a[1] + ": \"" + kept + "\"";
  if (kept.size() < a[2].size())
    done += " (cut to " + std::to_string(CKeyConfig::kQuickChatMaxBytes) + " bytes)";
  return true;
}

// Applies to the whole config, not to m_nScheme. The flag is parsed straight into the field; if
// that fails, Apply returns false and the file isn't saved.
bool Change::Enable(const std::vector<std::string>& a) {
  if (!ParseOnOff(a[1], m_config.m_bEnable)) return Usage("\"" + a[1] + "\" is neither on nor off");
  done = std::string("remapping: ") + (m_config.m_bEnable ? "on" : "off");
  return true;
}

// Also a setting of the whole config. SetCommand has resolved its scheme before this runs, so with
// scheme 0 in use, "current 2" is reported as "scheme 0: current scheme: 2".
bool Change::Current(const std::vector<std::string>& a) {
  if (!ParseScheme(a[1], m_config.m_nCurScheme))
    return Usage("bad scheme \"" + a[1] + "\" (0, 1 or 2)");
  done = "current scheme: " + a[1];
  return true;
}

// Finds the handler by the first word and checks the number of arguments before calling it.
bool Change::Apply(const std::vector<std::string>& args) {
  using Handler = bool (Change::*)(const std::vector<std::string>&);
  const struct {
    const char* name;
    // Values after the setting's name. Handlers index a[1] up to a[values] without a check of
    // their own, so this must cover the highest index they read: Combo reads a[4] and has 4.
    size_t values;
    Handler handler;
  } settings[] = {
      {"hero", 2, &Change::Hero},         {"item", 2, &Change::Item},
      {"mouse", 2, &Change::Mouse},       {"remap", 3, &Change::Remap},
      {"combo", 4, &Change::Combo},       {"toggle", 2, &Change::Toggle},
      {"option", 2, &Change::Option},     {"preset", 1, &Change::Preset},
      {"chatkeys", 1, &Change::ChatKeys}, {"chat", 2, &Change::Chat},
      {"enable", 1, &Change::Enable},     {"current", 1, &Change::Current},
  };
  if (args.empty()) return Usage("nothing to set");
  for (const auto& setting : settings) {
    if (!SameWord(args[0], setting.name)) continue;
    // The name itself counts as one: "remap 0 Q W" has four arguments for three values.
    if (args.size() != setting.values + 1)
      return Usage(std::string("\"") + setting.name + "\" takes " + std::to_string(setting.values) +
                   " value(s)");
    return (this->*setting.handler)(args);
  }
  return Usage("unknown setting \"" + args[0] + "\" (see keyforge --help)");
}

}  // namespace

// Arguments are read before the lock is taken, so a bad command line never touches the file. From
// there the order matters: lock, check that the file loaded, change the config in memory, save,
// and only then report success.
int SetCommand(ConfigFile& file, int argc, char** argv, std::ostream& out) {
  // -1 means that no --stamp was given. The wider type keeps it apart from each 32-bit stamp,
  // 4294967295 included.
  long long stamp = -1;
  std::vector<std::string> args;
  ArgumentWalk walk(argc, argv);
  for (std::string arg, value; walk.Next(arg);) {
    if (arg == "--stamp" && walk.Value(value)) {
      if (!ParseUnsigned(value, 4294967295LL, stamp))
        return Fail(kExitUsage, "", BadValue(arg, value));
    } else {
      args.push_back(arg);
    }
  }
  // The loop ends when Next returns false, which may be a fault as well as the last argument; code
  // tells which.
  if (walk.code) return walk.code;
  // Declared at function level so that it lives through the load check, the change and the save.
  SaveGuard guard;
  if (const int code = guard.Lock(file)) return code;
  if (const int code = NeedLoaded(
          file, "does not load (" + file.report.fault + "); not changed, see keyforge check"))
    return code;

  CKeyConfig& config = file.config;
  const int s = config.ResolveScheme(walk.scheme);
  Change change(config, s);
  if (!change.Apply(args))
    return Fail(change.exitCode, file.path, change.reason + "; the file is not changed");
  // Goes to standard error, so that out carries only the result line.
  if (!file.report.refused.empty())
    std::cerr << "keyforge: " << Printable(file.path) << ": note: " << file.report.refused.size()
              << " refused key(s) of the file are saved as no key\n";
  // Without --stamp, the save time held in the loaded config is passed instead.
  if (const int code = SaveAndCompare(
          file, guard, stamp >= 0 ? static_cast<uint32_t>(stamp) : config.m_nLastSaveTime))
    return code;
  out << Printable(file.path) << ": scheme " << s << ": " << Printable(change.done) << "\n";
  return kExitDone;
}
