// table: the runtime key table exactly as the module hands it to the host, fetched through the
// module's export after LoadUserConfig.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <vector>

#include "KeyforgeArgs.h"
#include "KeyforgeCommands.h"
#include "KeyforgeEscape.h"
#include "KeyforgeHelper.h"
#include "KeyforgeWords.h"
#include "config/KeyConfigFields.h"
#include "config/RuntimeKeyTable.h"
#include "keys/KeyText.h"
#include "platform/module.h"

namespace {

using namespace keytable;

// `digits` is a minimum width, not a cut: Hex(0x51, 4) gives 0x0051, and a value with more digits
// is written in full.
std::string Hex(uint32_t value, int digits) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << std::setw(digits) << std::setfill('0') << value;
  return out.str();
}

void Row(std::ostream& out, size_t offset, size_t size, const std::string& field,
         const std::string& value) {
  // setw holds for the next item alone, so it is repeated for each column, while std::left stays
  // in force on the caller's stream until std::right undoes it.
  out << Hex(static_cast<uint32_t>(offset), 3) << "  " << std::setw(4) << std::left << size << "  "
      << std::setw(26) << field << std::right << "  " << value << "\n";
}

void KeyRow(std::ostream& out, const unsigned char* t, size_t offset, const std::string& field) {
  // Only a value of zero is shown as (none). Any other goes to KeyLabel, which may still answer
  // "-" when HasKey finds no key in it.
  const uint16_t key = Read16(t, offset);
  Row(out, offset, 2, field, Hex(key, 4) + (key ? "  " + KeyLabel(key) : "  (none)"));
}

// The row of the toggle hotkey whose key field is at `offset`, named by its element.
void ToggleKeyRow(std::ostream& out, const unsigned char* t, size_t offset) {
  // An offset that no row of kToggleFields carries prints nothing, so a toggle moved in the table
  // without its row there drops out of the listing silently.
  for (const ToggleField& toggle : kToggleFields)
    if (toggle.tableOffset == offset)
      KeyRow(out, t, offset, std::string("toggle ") + toggle.element);
}

void Annotate(const unsigned char* t, std::ostream& out) {
  out << "offset size  field                       value\n";
  Row(out, kTotalSize, 4, "total size", std::to_string(Read32(t, kTotalSize)));
  const uint32_t flags = Read32(t, kFlags);
  // Bit n of the flags belongs to row n of kOptionFields, so reordering those rows renames the
  // bits: flags with bits 0 and 2 set list the names of rows 0 and 2.
  std::string names = flags & kFlagEnable ? " enable" : "";
  for (size_t bit = 0; bit < std::size(kOptionFields); ++bit)
    if (flags & 1u << bit) names += std::string(" ") + kOptionFields[bit].name;
  Row(out, kFlags, 4, "flags", Hex(flags, 8) + " " + names);
  for (int i = 0; i < 6; ++i)
    KeyRow(out, t, kHeroSkillKeys + 2 * i, "hero skill " + std::to_string(i));
  for (size_t i = 0; i < kItemSlotCount; ++i)
    KeyRow(out, t, kItemKeys + 2 * i, std::string("item NUM") + kItemSlotFields[i].digit);
  ToggleKeyRow(out, t, kShowFBlood);
  ToggleKeyRow(out, t, kShowEBlood);
  Row(out, kQuickChatSet, 1, "quick-chat key set",
      std::to_string(t[kQuickChatSet]) +
          (t[kQuickChatSet] == 0 ? "  Alt + 1 to Alt + 8" : "  Alt + F1 to Alt + F8"));
  // The source key sits in the high 16 bits and the destination in the low 16: 0x41004200 reads as
  // Src 0x4100, Dest 0x4200.
  for (int i = 0; i < 5; ++i) {
    const uint32_t pair = Read32(t, kHotKeys + 4 * i);
    Row(out, kHotKeys + 4 * i, 4, "free remap " + std::to_string(i),
        Hex(pair, 8) + (pair ? "  Src " + KeyLabel(pair >> 16) + ", Dest " + KeyLabel(pair & 0xFFFF)
                             : "  (none)"));
  }
  // The halves run the other way from the free remaps: the key named first is the low half, so
  // 0x42004100 gives A = 0x4100 and B = 0x4200.
  const uint32_t first = Read32(t, kComboKey), second = Read32(t, kComboKey + 4);
  Row(out, kComboKey, 4, "combination A, B",
      Hex(first, 8) +
          (first ? "  " + KeyLabel(first & 0xFFFF) + ", " + KeyLabel(first >> 16) : ""));
  Row(out, kComboKey + 4, 4, "combination C, D",
      Hex(second, 8) +
          (second ? "  " + KeyLabel(second & 0xFFFF) + ", " + KeyLabel(second >> 16) : "  (none)"));
  // The messages have no fixed offsets. Each starts right after the zero byte of the one before,
  // so they must be walked in order from slot 0: a 5-byte text moves the offset by 6, an empty one
  // by 1.
  size_t offset = kMessages;
  for (int i = 0; i < CKeyConfig::kQuickChatSlots; ++i) {
    const std::string text(reinterpret_cast<const char*>(t + offset));
    Row(out, offset, text.size() + 1, "quick-chat message " + std::to_string(i),
        text.empty() ? "(empty)" : "\"" + Printable(text) + "\"");
    offset += text.size() + 1;
  }
  for (size_t i = 0; i < kMouseSlotCount; ++i)
    KeyRow(out, t, kMouseKeys + 2 * i, std::string("mouse ") + kMouseSlotFields[i].english);
  ToggleKeyRow(out, t, kWinLockMouse);
  ToggleKeyRow(out, t, kHotkeyContrl);
  ToggleKeyRow(out, t, kQuickChatKey);
  out << "All other bytes are 0.\n";
}

// Null comes back both when the export is not found and when the export itself gives none;
// ExplainModuleFailure tells the cases apart. The handle is not freed, because the caller goes on
// using the object after this returns.
IKeyforgeHelper* LoadModule(const std::string& modulePath) {
  const std::u16string path = Utf8ToWide(modulePath);
  plat::ModuleHandle module = plat::LoadLibraryW(path.c_str());
  auto get = reinterpret_cast<GetKeyforgeHelperPtrFunc>(
      plat::GetProcAddress(module, "GetKeyforgeHelperPtr"));
  return get ? get() : nullptr;
}

}  // namespace

int TableCommand(const std::string& path, const std::string& modulePath, bool raw,
                 std::ostream& out) {
  // A file the module cannot read is an I/O error here, not a table of defaults.
  const ConfigFile file(path);
  if (const int code = NeedOpened(file)) return code;
  IKeyforgeHelper* helper = LoadModule(modulePath);
  if (!helper) return Fail(kExitUsage, modulePath, ExplainModuleFailure(modulePath));
  const std::u16string widePath = Utf8ToWide(path);
  // A failed load does not end the command. The table is fetched and written all the same, and
  // `loaded` decides the heading, the message and the exit code.
  const bool loaded =
      helper->LoadUserConfig(reinterpret_cast<const KfWideChar*>(widePath.c_str()), nullptr);
  std::vector<unsigned char> table(KEYFORGE_KEY_TABLE_SIZE);
  if (!helper->GetKeyTable(table.data())) return Fail(kExitUsage, modulePath, "GetKeyTable failed");
  // Raw output is the table's bytes with no heading, so it can be redirected as it is; the message
  // about a failed load goes to standard error and does not mix in.
  if (raw) {
    out.write(reinterpret_cast<const char*>(table.data()),
              static_cast<std::streamsize>(table.size()));
  } else {
    out << Printable(path) << ": the runtime key table as the module gives it after LoadUserConfig"
        << (loaded ? "" : " (the file did not load: these are the defaults)") << "\n";
    Annotate(table.data(), out);
  }
  // LoadUserConfig answers only yes or no, so the reason is taken from the tool's own load of the
  // same file.
  if (!loaded)
    Fail(kExitRefused, path,
         "the file did not load (" + file.report.fault + "); the table holds the defaults");
  return loaded ? kExitDone : kExitRefused;
}
