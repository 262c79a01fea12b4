// Where a key is used within a scheme, in words. This one description serves every place that
// tells why a key was refused: the settings dialog shows the Chinese text of the resources, the
// keyforge tool its English words, both naming the same slot and keys.
#pragma once
#include <string>
#include <utility>

#include "config/KeyConfig.h"

struct KeyUseText {
  unsigned stringId;    // the resource string (Chinese)
  const char* english;  // the tool's words
  int slot;             // the slot named by "%d" (counted from 0), -1 when none
  std::string keys;     // what "%s" names, UTF-8: keys ("NUM7", "Alt + Q, Alt + W, ..."), a
                        // mouse slot or a toggle hotkey
};

// `conflict` as FindKeyConflict / FindTriggerKey of `scheme` gave it.
KeyUseText DescribeKeyUse(const CKeyConfig& config, int scheme, const KeyConflict& conflict);

// `pattern` with its first "%d" replaced by `number` (UTF-8 or UTF-16 text alike); the one
// filler of the numbers of every text of the resources and the tool.
template <typename String>
String FillNumber(String pattern, int number) {
  using Char = typename String::value_type;
  const Char numberMark[] = {'%', 'd', 0};
  const std::string digits = std::to_string(number);
  const size_t at = pattern.find(numberMark);
  if (at != String::npos) pattern.replace(at, 2, String(digits.begin(), digits.end()));
  return pattern;
}

// `pattern` with "%d" replaced by `number` and "%s" by `keys` (UTF-8 or UTF-16 text alike).
// The tool counts slots from 0 as its commands do; the dialog from 1, as its labels do.
template <typename String>
String FillUseText(String pattern, int number, const String& keys) {
  using Char = typename String::value_type;
  const Char keysMark[] = {'%', 's', 0};
  pattern = FillNumber(std::move(pattern), number);
  const size_t at = pattern.find(keysMark);
  if (at != String::npos) pattern.replace(at, 2, keys);
  return pattern;
}

// The tool's words for where a key is used: "already the hero skill key 2", ...
std::string KeyUseEnglish(const CKeyConfig& config, int scheme, const KeyConflict& conflict);
