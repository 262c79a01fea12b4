// The per-scheme option switches and toggle hotkeys as tables: the file code, the tool and
// anything else that walks them use these rows rather than repeating the fields.
#pragma once
#include "config/KeyConfig.h"

struct OptionField {
  const char* element;  // element name in the key configuration file
  const char* name;     // short name
  const char* label;    // the text of the settings page
  bool (CKeyConfig::*field)[CKeyConfig::kSchemes];
};

inline constexpr OptionField kOptionFields[] = {
    {"DisableLWinFlag", "DisableLWin", "禁用左Win键", &CKeyConfig::m_bDisableLWin},
    {"LockMouseFlag", "LockMouse", "窗口模式锁定鼠标", &CKeyConfig::m_bLockMouse},
    {"ShowFBloodFlag", "ShowFBlood", "显示己方血量", &CKeyConfig::m_bShowFBlood},
    {"ShowEBloodFlag", "ShowEBlood", "显示敌方血量", &CKeyConfig::m_bShowEBlood},
    {"ViewNoDragFlag", "ViewNoDrag", "画面不拉伸（留黑边）", &CKeyConfig::m_bViewNoDrag},
    {"StartJSQFlag", "StartJSQ", "延迟优化（请根据自身需求选用）", &CKeyConfig::m_bStartJSQ},
};

struct ToggleField {
  const char* element;  // element name in the file, also the short name
  const char* label;    // what the hotkey switches
  KeyValue (CKeyConfig::*field)[CKeyConfig::kSchemes];
  bool (CKeyConfig::*set)(int, KeyValue, bool);
};

inline constexpr ToggleField kToggleFields[] = {
    {"ShowFBlood", "own health bars", &CKeyConfig::m_wShowFBloodKey, &CKeyConfig::SetShowFBloodKey},
    {"ShowEBlood", "enemy health bars", &CKeyConfig::m_wShowEBloodKey,
     &CKeyConfig::SetShowEBloodKey},
    {"HotkeyContrl", "remapping on/off", &CKeyConfig::m_wHotkeyContrlKey,
     &CKeyConfig::SetHotkeyContrlKey},
    {"WinLockMouse", "mouse lock in window mode", &CKeyConfig::m_wWinLockMouseKey,
     &CKeyConfig::SetWinLockMouseKey},
    {"QuickChatKey", "quick chat", &CKeyConfig::m_wQuickChatKey, &CKeyConfig::SetQuickChatKey},
};
