// One scheme's values apart from the configuration, and how they are put into a scheme through
// the validating setters of the settings dialog. What could not be taken comes back as data:
// the value, and for a key the key that blocked it and where that key is used.
#pragma once
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "config/KeyConfigFields.h"

// The values of a scheme, before any of them is applied.
struct SchemeValues {
  KeyValue hero[CKeyConfig::kHeroSkillSlots];
  KeyValue item[CKeyConfig::kItemSlots];  // in the order of kItemSlotFields
  KeyValue mouse[CKeyConfig::kMouseSlots];
  uint32_t remap[CKeyConfig::kHotKeySlots];
  KeyValue combo[4];
  bool option[kOptionCount] = {};
  KeyValue toggle[kToggleCount];
  int preset = -1;
  int chatKeys = 1;
  std::string chat[CKeyConfig::kQuickChatSlots];

  SchemeValues() {
    std::fill(std::begin(hero), std::end(hero), KEY_NONE);
    std::fill(std::begin(item), std::end(item), KEY_NONE);
    std::fill(std::begin(mouse), std::end(mouse), KEY_NONE);
    std::fill(std::begin(remap), std::end(remap), CKeyConfig::kNoHotKey);
    std::fill(std::begin(combo), std::end(combo), KEY_NONE);
    std::fill(std::begin(toggle), std::end(toggle), KEY_NONE);
  }
};

// A value that ApplyScheme did not take (or took cut).
struct SchemeRefusal {
  enum class Kind {
    Key,          // a key: `conflict` names the key and where it is used
    Preset,       // the keypad preset `index`: `conflict` names the first key that blocks it
    ChatKeys,     // the quick-chat key set `index`: `conflict` as for a preset
    LongMessage,  // message `index` is longer than a message may be (it is taken cut)
    LostMessage,  // message `index` is one the key file cannot give back (its slot stays empty)
  };
  Kind kind;
  // The value as the scheme's JSON names it: "hero.0", "item.7", "remap.2.dest", "combo.d",
  // "toggle.ShowFBlood", "mouse.wheelup", "preset", "chatkeys", "chat.3".
  std::string value;
  int index = -1;
  KeyConflict conflict;
};

// Puts the values into scheme `s`: the scheme is emptied (keys, messages, preset), the
// quick-chat key set and the keypad preset are switched on while no key is bound, then every
// key goes through its validating setter, the mouse keys last. The conflict rules compare keys
// pair by pair, so the keys of a scheme that satisfied them satisfy them again in any order.
std::vector<SchemeRefusal> ApplyScheme(CKeyConfig& c, int s, const SchemeValues& v);
