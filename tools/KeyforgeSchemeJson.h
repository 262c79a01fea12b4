// A scheme as JSON and back: what export writes and what import reads (config/KeyScheme.h puts
// the values read into a scheme). No files here.
#pragma once
#include <cstddef>
#include <string>

#include "config/KeyConfig.h"
#include "config/KeyScheme.h"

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
