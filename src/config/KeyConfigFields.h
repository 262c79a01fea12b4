// The per-scheme option switches, the toggle hotkeys, the item slots and the mouse slots as
// tables, one row a field. Everything that walks these groups (the model, the file code, the
// settings pages, the tool) walks these rows, and every fact about a field is a column of its
// row: adding a toggle is one row, its members and its strings.
#pragma once
#include <cstddef>
#include <iterator>

#include "config/KeyConfig.h"
#include "config/RuntimeKeyTable.h"
#include "resource.h"

struct OptionField {
  const char* element;  // element name in the key configuration file
  const char* name;     // short name
  bool (CKeyConfig::*field)[CKeyConfig::kSchemes];
  int box;  // its check box on the basic settings page
};

// In the order of their bits in the runtime key table's flags.
inline constexpr OptionField kOptionFields[] = {
    {"DisableLWinFlag", "DisableLWin", &CKeyConfig::m_bDisableLWin, IDC_DISABLE_LWIN},
    {"LockMouseFlag", "LockMouse", &CKeyConfig::m_bLockMouse, IDC_LOCK_MOUSE},
    {"ShowFBloodFlag", "ShowFBlood", &CKeyConfig::m_bShowFBlood, IDC_SHOW_FBLOOD},
    {"ShowEBloodFlag", "ShowEBlood", &CKeyConfig::m_bShowEBlood, IDC_SHOW_EBLOOD},
    {"ViewNoDragFlag", "ViewNoDrag", &CKeyConfig::m_bViewNoDrag, IDC_VIEW_NO_DRAG},
    {"StartJSQFlag", "StartJSQ", &CKeyConfig::m_bStartJSQ, IDC_START_JSQ},
};
inline constexpr size_t kOptionCount = std::size(kOptionFields);

struct ToggleField {
  const char* element;  // element name in the file, also the short name
  const char* english;  // what it switches, in the tool's words
  KeyValue (CKeyConfig::*field)[CKeyConfig::kSchemes];
  bool (CKeyConfig::*set)(int, KeyValue, bool);
  size_t tableOffset;  // its key field in the runtime key table
  KeyUse use;          // how the conflict rules name it
  unsigned useString;  // the dialog's words for a key it holds
  unsigned mapLabel;   // its label on the keyboard picture
  int box;             // its key box on the advanced settings page
};

// In the order of the toggle uses of KeyUse (ShowFBlood to QuickChatKey).
inline constexpr ToggleField kToggleFields[] = {
    {"ShowFBlood", "own health bars", &CKeyConfig::m_wShowFBloodKey, &CKeyConfig::SetShowFBloodKey,
     keytable::kShowFBlood, KeyUse::ShowFBlood, IDS_USE_SHOW_FBLOOD, IDS_MAP_TOGGLE_FBLOOD,
     IDC_TOGGLE_FBLOOD},
    {"ShowEBlood", "enemy health bars", &CKeyConfig::m_wShowEBloodKey,
     &CKeyConfig::SetShowEBloodKey, keytable::kShowEBlood, KeyUse::ShowEBlood, IDS_USE_SHOW_EBLOOD,
     IDS_MAP_TOGGLE_EBLOOD, IDC_TOGGLE_EBLOOD},
    {"HotkeyContrl", "remapping on/off", &CKeyConfig::m_wHotkeyContrlKey,
     &CKeyConfig::SetHotkeyContrlKey, keytable::kHotkeyContrl, KeyUse::HotkeyContrl,
     IDS_USE_HOTKEY_CONTRL, IDS_MAP_TOGGLE_ENABLE, IDC_TOGGLE_ENABLE},
    {"WinLockMouse", "mouse lock in window mode", &CKeyConfig::m_wWinLockMouseKey,
     &CKeyConfig::SetWinLockMouseKey, keytable::kWinLockMouse, KeyUse::WinLockMouse,
     IDS_USE_WIN_LOCK_MOUSE, IDS_MAP_TOGGLE_LOCK_MOUSE, IDC_TOGGLE_LOCK_MOUSE},
    {"QuickChatKey", "quick chat", &CKeyConfig::m_wQuickChatKey, &CKeyConfig::SetQuickChatKey,
     keytable::kQuickChatKey, KeyUse::QuickChatKey, IDS_USE_QUICK_CHAT_KEY,
     IDS_MAP_TOGGLE_QUICK_CHAT, IDC_TOGGLE_QUICK_CHAT},
};
inline constexpr size_t kToggleCount = std::size(kToggleFields);

// The row of kToggleFields that a toggle use of KeyUse names.
constexpr size_t ToggleRow(KeyUse use) {
  return static_cast<size_t>(use) - static_cast<size_t>(KeyUse::ShowFBlood);
}

struct ItemSlotField {
  int vk;             // the numeric-keypad virtual key that names the slot
  const char* digit;  // its keypad digit ("7"), the slot's name in the tool and the scheme JSON
  int box;            // its key box on the basic settings page
};

// The inventory slots in the order of the runtime key table and of the keypad presets' rows.
inline constexpr ItemSlotField kItemSlotFields[] = {
    {0x67, "7", IDC_ITEM_NUM7}, {0x68, "8", IDC_ITEM_NUM8}, {0x64, "4", IDC_ITEM_NUM4},
    {0x65, "5", IDC_ITEM_NUM5}, {0x61, "1", IDC_ITEM_NUM1}, {0x62, "2", IDC_ITEM_NUM2},
};
inline constexpr size_t kItemSlotCount = std::size(kItemSlotFields);
static_assert(kItemSlotCount == CKeyConfig::kItemSlots, "one row per item slot");

struct MouseSlotField {
  const char* name;     // its name in the tool's arguments and the scheme JSON
  const char* english;  // what it is, in the tool's words
  unsigned useString;   // the dialog's words for a key it holds
  unsigned mapLabel;    // its label on the keyboard picture
  int box;              // its key box on the basic settings page
};

// In slot order.
inline constexpr MouseSlotField kMouseSlotFields[] = {
    {"wheelup", "wheel up", IDS_USE_WHEEL_UP, IDS_MAP_WHEEL_UP, IDC_MOUSE_WHEEL_UP},
    {"middle", "middle button", IDS_USE_MIDDLE, IDS_MAP_MIDDLE, IDC_MOUSE_MIDDLE},
    {"wheeldown", "wheel down", IDS_USE_WHEEL_DOWN, IDS_MAP_WHEEL_DOWN, IDC_MOUSE_WHEEL_DOWN},
};
inline constexpr size_t kMouseSlotCount = std::size(kMouseSlotFields);
static_assert(kMouseSlotCount == CKeyConfig::kMouseSlots, "one row per mouse slot");
