// Text the tool writes out: one walk over UTF-8 text, and from it the escaping for the terminal
// (Printable) and for XML (XmlText). JSON output is KeyforgeJson.h's.
#pragma once
#include <cstddef>
#include <string>

// One character of a text read as UTF-8, or one byte of it that starts no UTF-8 character.
struct Utf8Char {
  size_t at;        // where it starts
  size_t length;    // its bytes: 1 to 4, and 1 for a byte that is not UTF-8
  bool utf8;        // false for a byte that starts no character: cut, overlong, a surrogate or
                    // above U+10FFFF (the platform's decoder decides)
  bool fffeOrFfff;  // U+FFFE or U+FFFF: no character, and no XML text may hold them
};

// The length of the UTF-8 character at `at` (1 to 4), or 0 when the bytes there are not one.
size_t Utf8CharLength(const std::string& text, size_t at);
bool IsFFFEOrFFFF(const std::string& text, size_t at);

// Calls `visit(const Utf8Char&)` for each character of `text` in order; every byte lies in
// exactly one of them.
template <typename Visit>
void ForEachUtf8Char(const std::string& text, Visit visit) {
  for (size_t i = 0; i < text.size();) {
    const size_t length = Utf8CharLength(text, i);
    visit(Utf8Char{i, length ? length : 1, length != 0, IsFFFEOrFFFF(text, i)});
    i += length ? length : 1;
  }
}

// True when all of `text` is UTF-8 by that rule.
bool IsUtf8(const std::string& text);

// `text` safe for a terminal: control characters (C0, DEL, C1) and bytes that are not UTF-8 are
// written as \xNN (C1 characters as \u0080 to \u009F, U+FFFE and U+FFFF as \uFFFE and \uFFFF),
// a backslash as \\; the rest is kept. Every text from a file, a JSON or a path that reaches
// the terminal or standard error goes through it.
std::string Printable(const std::string& text);

// Text for XML 1.0 character data and attribute values: markup characters as entities, and
// what XML does not allow (C0 controls but tab, line feed and carriage return, U+FFFE, U+FFFF,
// bytes that are not UTF-8) as U+FFFD.
std::string XmlText(const std::string& text);
