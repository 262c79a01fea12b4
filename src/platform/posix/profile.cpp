// Profile files outside Windows: our own reader of the INI format that the Win32 profile
// functions understand (ANSI, UTF-8 or UTF-16 text; [sections]; key=value lines). Lines that
// begin with ';' are comments: kept as keys, as Windows keeps them, but never listed.
#include "platform/profile.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/codepage.h"
#include "platform/error.h"
#include "platform/posix/paths.h"

namespace plat {
namespace {

struct ProfileKey {
  std::u16string name;
  std::u16string value;
  bool hasValue = false;  // a line without '=' names a key that has no value
};

struct ProfileSection {
  std::u16string name;
  std::vector<ProfileKey> keys;
};

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

std::u16string Trim(const std::u16string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// The file's text as UTF-16: by its byte-order mark, else in the system code page.
bool ReadProfileText(const char16_t* fileName, std::u16string& text) {
  // Binary mode hands over the bytes unchanged, which the byte-order mark test and the UTF-16
  // pairs depend on.
  std::ifstream in(ToNativePath(fileName), std::ios::binary);
  if (!in) return false;
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (bytes.size() >= 2 &&
      ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
    const bool bigEndian = byte(0) == 0xFE;
    // Starts after the two mark bytes and takes whole pairs; an odd last byte is dropped.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
      text.push_back(static_cast<char16_t>(bigEndian ? byte(i) << 8 | byte(i + 1)
                                                     : byte(i + 1) << 8 | byte(i)));
    return true;
  }
  unsigned codePage = GetACP();
  size_t start = 0;
  if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) {
    codePage = kCodePageUtf8;
    start = 3;
  }
  const int len = static_cast<int>(bytes.size() - start);
  // An empty file, or one with nothing but the UTF-8 mark, is a successful read with empty text,
  // not a failure.
  if (len == 0) return true;
  const int n = MultiByteToWideChar(codePage, 0, bytes.data() + start, len, nullptr, 0);
  text.resize(static_cast<size_t>(n));
  MultiByteToWideChar(codePage, 0, bytes.data() + start, len, text.data(), n);
  return true;
}

// Sections and keys stay in file order and duplicates are kept as separate entries; the lookup
// decides which one counts.
std::vector<ProfileSection> ParseProfile(const std::u16string& text) {
  std::vector<ProfileSection> sections;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of(u"\r\n", pos);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string line = Trim(text.substr(pos, end - pos));
    // Skips one line-end character. For "\r\n" the next round therefore starts at '\n', finds an
    // empty line and passes over it.
    pos = end + 1;
    if (line.empty()) continue;
    if (line[0] == u'[') {
      const size_t close = line.find(u']');
      // For "[Strings]" the bracket is found at 8, so 7 characters from position 1 give "Strings".
      // Without a closing bracket the rest of the line is the name.
      sections.push_back(
          {Trim(line.substr(1, close == std::u16string::npos ? close : close - 1)), {}});
      continue;
    }
    if (sections.empty()) continue;  // keys before the first section belong to none
    ProfileKey key;
    const size_t eq = line.find(u'=');
    // Without '=' the position is npos and substr takes the whole line as the name. Only the first
    // '=' splits, so "a=b=c" gives "a" the value "b=c".
    key.name = Trim(line.substr(0, eq));
    if (eq != std::u16string::npos) {
      key.hasValue = true;
      key.value = Trim(line.substr(eq + 1));
      // One matching pair of quotes is removed after trimming, so blanks inside the quotes
      // survive. The length test keeps a value that is a single quote character from counting as
      // both ends of a pair.
      const char16_t q = key.value.size() >= 2 ? key.value.front() : 0;
      if ((q == u'"' || q == u'\'') && key.value.back() == q)
        key.value = key.value.substr(1, key.value.size() - 2);
    }
    sections.back().keys.push_back(std::move(key));
  }
  return sections;
}

// Needs a size of at least 1, which GetPrivateProfileStringW checks first. The count returned
// leaves out the NUL: a value of 5 characters in a buffer of 4 is cut to 3 and returns 3.
unsigned CopyValue(const std::u16string& value, char16_t* buf, unsigned size) {
  const size_t n = value.size() < size ? value.size() : size - 1;
  value.copy(buf, n);
  buf[n] = 0;
  return static_cast<unsigned>(n);
}

// Names, each NUL-terminated, and one more NUL; cut to the buffer as Win32 cuts them.
unsigned CopyList(const std::vector<const std::u16string*>& names, char16_t* buf, unsigned size) {
  if (size < 2) {
    buf[0] = 0;
    return 0;
  }
  size_t pos = 0;
  for (const std::u16string* name : names) {
    if (pos + name->size() + 1 > size - 1) {
      const size_t room = size - 2 - pos;
      name->copy(buf + pos, room);
      buf[size - 2] = 0;
      buf[size - 1] = 0;
      return size - 2;
    }
    name->copy(buf + pos, name->size());
    pos += name->size();
    buf[pos++] = 0;
  }
  // The names "a" and "bc" take 2 and 3 places with their NULs, so this one goes to index 5 and
  // the result is 5, without the final NUL.
  buf[pos] = 0;
  return static_cast<unsigned>(pos);
}

}  // namespace

// The file is read and parsed afresh on every call, so nothing is cached between calls. A null
// section asks for the section names, a null key for the key names of one section, and both given
// for a single value.
unsigned GetPrivateProfileStringW(const char16_t* section, const char16_t* key,
                                  const char16_t* defaultValue, char16_t* buf, unsigned size,
                                  const char16_t* fileName) {
  if (!buf || size == 0) return 0;
  std::u16string text;
  std::vector<ProfileSection> sections;
  if (fileName && ReadProfileText(fileName, text)) {
    sections = ParseProfile(text);
  } else {
    // Not a return: with no sections the code below goes on and gives an empty list or the default
    // value. The same code is set for a null name and for any file that cannot be opened.
    SetLastError(kErrorFileNotFound);
  }

  if (!section) {
    // The list holds pointers into `sections`, which must stay alive and unchanged until CopyList
    // is done.
    std::vector<const std::u16string*> names;
    for (const ProfileSection& s : sections) names.push_back(&s.name);
    return CopyList(names, buf, size);
  }
  const ProfileSection* found = nullptr;
  // The first section with a matching name wins; a later one of the same name is not searched,
  // even when the key is only there.
  for (const ProfileSection& s : sections)
    if (!found && AsciiEqualNoCase(s.name, section)) found = &s;
  if (!key) {
    std::vector<const std::u16string*> names;
    if (found)
      for (const ProfileKey& k : found->keys)
        if (k.name.empty() || k.name[0] != u';') names.push_back(&k.name);  // comments
    return CopyList(names, buf, size);
  }
  // A key without '=' is passed over, so a later line of the same name that has a value can still
  // answer. With an empty value, as in "key=", the result is an empty string and not the default.
  if (found)
    for (const ProfileKey& k : found->keys)
      if (k.hasValue && AsciiEqualNoCase(k.name, key)) return CopyValue(k.value, buf, size);
  // Only spaces at the end of the default are removed; leading spaces and tabs stay.
  std::u16string fallback = defaultValue ? defaultValue : u"";
  while (!fallback.empty() && fallback.back() == u' ') fallback.pop_back();
  return CopyValue(fallback, buf, size);
}

}  // namespace plat
