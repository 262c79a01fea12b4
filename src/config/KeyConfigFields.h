// The per-scheme option switches and toggle hotkeys as tables, one row a field. Everything
// that walks these groups (the file code, the settings pages, the tool) uses these rows; a
// layer that needs more per field (a control ID, words of its own) keeps it in a table of its
// own in the same order.
#pragma once
#include <cstddef>
#include <iterator>

#include "config/KeyConfig.h"
#include "config/RuntimeKeyTable.h"

struct OptionField {
  const char* element;  // element name in the key configuration file
  const char* name;     // short name
  bool (CKeyConfig::*field)[CKeyConfig::kSchemes];
};

// In the order of their bits in the runtime key table's flags.
inline constexpr OptionField kOptionFields[] = {
    {"DisableLWinFlag", "DisableLWin", &CKeyConfig::m_bDisableLWin},
    {"LockMouseFlag", "LockMouse", &CKeyConfig::m_bLockMouse},
    {"ShowFBloodFlag", "ShowFBlood", &CKeyConfig::m_bShowFBlood},
    {"ShowEBloodFlag", "ShowEBlood", &CKeyConfig::m_bShowEBlood},
    {"ViewNoDragFlag", "ViewNoDrag", &CKeyConfig::m_bViewNoDrag},
    {"StartJSQFlag", "StartJSQ", &CKeyConfig::m_bStartJSQ},
};
inline constexpr size_t kOptionCount = std::size(kOptionFields);

struct ToggleField {
  const char* element;  // element name in the file, also the short name
  const char* english;  // what it switches, in the tool's words
  KeyValue (CKeyConfig::*field)[CKeyConfig::kSchemes];
  bool (CKeyConfig::*set)(int, KeyValue, bool);
  size_t tableOffset;  // its key field in the runtime key table
  KeyUse use;          // how the conflict rules name it
};

// In the order of the toggle uses of KeyUse (ShowFBlood to QuickChatKey).
inline constexpr ToggleField kToggleFields[] = {
    {"ShowFBlood", "own health bars", &CKeyConfig::m_wShowFBloodKey, &CKeyConfig::SetShowFBloodKey,
     keytable::kShowFBlood, KeyUse::ShowFBlood},
    {"ShowEBlood", "enemy health bars", &CKeyConfig::m_wShowEBloodKey,
     &CKeyConfig::SetShowEBloodKey, keytable::kShowEBlood, KeyUse::ShowEBlood},
    {"HotkeyContrl", "remapping on/off", &CKeyConfig::m_wHotkeyContrlKey,
     &CKeyConfig::SetHotkeyContrlKey, keytable::kHotkeyContrl, KeyUse::HotkeyContrl},
    {"WinLockMouse", "mouse lock in window mode", &CKeyConfig::m_wWinLockMouseKey,
     &CKeyConfig::SetWinLockMouseKey, keytable::kWinLockMouse, KeyUse::WinLockMouse},
    {"QuickChatKey", "quick chat", &CKeyConfig::m_wQuickChatKey, &CKeyConfig::SetQuickChatKey,
     keytable::kQuickChatKey, KeyUse::QuickChatKey},
};
inline constexpr size_t kToggleCount = std::size(kToggleFields);

// The mouse slots (wheel up, middle button, wheel down) in the tool's words.
inline constexpr const char* kMouseSlotEnglish[CKeyConfig::kMouseSlots] = {
    "wheel up", "middle button", "wheel down"};
