// A scheme as JSON and back: what export writes, what import reads, and how the values read
// are put into a scheme through the settings dialog's validating setters. No files here.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "config/KeyConfigFields.h"

// The values of a scheme read from JSON, before any of them is applied.
struct SchemeValues {
  KeyValue hero[CKeyConfig::kHeroSkillSlots];
  KeyValue item[CKeyConfig::kItemSlots];
  KeyValue mouse[CKeyConfig::kMouseSlots];
  uint32_t remap[CKeyConfig::kHotKeySlots];
  KeyValue combo[4];
  bool option[std::size(kOptionFields)] = {};
  KeyValue toggle[std::size(kToggleFields)];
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

// The largest JSON import reads (export writes about 1.5 KB), and the deepest nesting of lists
// and objects it parses (a scheme nests three levels).
constexpr size_t kMaxSchemeJsonBytes = 1 << 20;
constexpr int kMaxSchemeJsonDepth = 16;

// The JSON text of scheme `s` as export writes it; always valid UTF-8 (a message that is not
// UTF-8 is written as the list of its bytes).
std::string SchemeJsonText(const CKeyConfig& c, int s);

// Reads a scheme's JSON text: every member but "version" may be left out (no key, off, no
// message, no preset, the Alt+F1..F8 chat keys). Keys are read as keyforge set reads them. A
// text nested deeper than kMaxSchemeJsonDepth is refused before it is parsed, and the parse
// takes time in proportion to the text. False with the first fault in `error`.
bool ReadSchemeJson(const std::string& text, SchemeValues& values, std::string& error);

// Puts the values into scheme `s`: the scheme is emptied (keys, messages, preset), the
// quick-chat key set and the keypad preset are switched on while no key is bound, then every
// key goes through its validating setter. The conflict rules compare keys pair by pair, so the
// keys of a scheme that satisfied them satisfy them again in any order. Each refusal is added
// to `refused`.
void ApplyScheme(CKeyConfig& c, int s, const SchemeValues& v, std::vector<std::string>& refused);
