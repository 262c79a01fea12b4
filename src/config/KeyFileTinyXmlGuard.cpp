// The key file's guard: a non-recursive walk over the text in the steps of TinyXML 2.6's parser.
// Each helper mirrors one routine of the parser and returns where that routine would continue, or
// null where it would report an error (after which the parser reads nothing more). The character
// tests call the same <cctype> functions with the same arguments, so the walk and the parser agree
// in any locale.
#include "config/KeyFileTinyXmlGuard.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsWhiteSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '\n' || c == '\r';
}

bool IsAlpha(unsigned char c) {
  return c < 127 ? std::isalpha(c) != 0 : true;
}

bool IsAlphaNum(unsigned char c) {
  return c < 127 ? std::isalnum(c) != 0 : true;
}

class NestingWalk {
 public:
  NestingWalk(int depthLimit, int attributeLimit)
      : limit_(depthLimit), attributeLimit_(attributeLimit) {}
  XmlShapeFault Run(const char* p);

 private:
  int ToLower(int v) const {
    if (utf8_) return v < 128 ? std::tolower(v) : v;
    return std::tolower(v);
  }
  bool StartsWith(const char* p, const char* tag, bool ignoreCase) const {
    if (!p || !*p) return false;
    for (; *p && *tag; ++p, ++tag)
      if (ignoreCase ? ToLower(*p) != ToLower(*tag) : *p != *tag) return false;
    return *tag == 0;
  }
  const char* SkipWhiteSpace(const char* p) const;
  const char* ReadName(const char* p) const;
  const char* Entity(const char* p, std::string* value) const;
  const char* Char(const char* p, std::string* value) const;
  const char* ReadText(const char* p, const char* end, std::string* value) const;
  const char* Attribute(const char* p, std::string* value) const;
  const char* Declaration(const char* p, std::string* encoding) const;
  const char* Other(const char* p, bool* element) const;
  const char* Elements(const char* p);

  int limit_;
  int attributeLimit_;
  bool utf8_ = false;
  XmlShapeFault fault_ = XmlShapeFault::kNone;
};

const char* NestingWalk::SkipWhiteSpace(const char* p) const {
  if (!p || !*p) return nullptr;
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  while (*u) {
    // In UTF-8 the byte-order mark and the two non-characters after it count as white space.
    if (utf8_ && u[0] == 0xEF &&
        ((u[1] == 0xBB && u[2] == 0xBF) || (u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF)))) {
      u += 3;
    } else if (IsWhiteSpace(static_cast<char>(*u))) {
      ++u;
    } else {
      break;
    }
  }
  return reinterpret_cast<const char*>(u);
}

const char* NestingWalk::ReadName(const char* p) const {
  if (!p || !*p || !(IsAlpha(static_cast<unsigned char>(*p)) || *p == '_')) return nullptr;
  while (*p && (IsAlphaNum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '-' || *p == '.' ||
                *p == ':'))
    ++p;
  return p;
}

// "&#x...;" and "&#...;" run to the first ';' whatever lies between, as long as the digits
// read backwards from it reach the 'x' or '#'.
const char* NestingWalk::Entity(const char* p, std::string* value) const {
  if (p[1] == '#' && p[2]) {
    const bool hex = p[2] == 'x';
    if (hex && !p[3]) return nullptr;
    const char* semicolon = std::strchr(p + (hex ? 3 : 2), ';');
    if (!semicolon) return nullptr;
    unsigned long code = 0, scale = 1;
    for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q, scale *= hex ? 16 : 10) {
      const char c = *q;
      if (c >= '0' && c <= '9')
        code += scale * static_cast<unsigned long>(c - '0');
      else if (hex && c >= 'a' && c <= 'f')
        code += scale * static_cast<unsigned long>(c - 'a' + 10);
      else if (hex && c >= 'A' && c <= 'F')
        code += scale * static_cast<unsigned long>(c - 'A' + 10);
      else
        return nullptr;
    }
    // Only the value of a declaration's encoding is kept, and that is read before UTF-8 can
    // be in force: one byte.
    if (value) value->push_back(static_cast<char>(code));
    return semicolon + 1;
  }
  static const struct {
    const char* text;
    char c;
  } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& named : kNamed) {
    const size_t length = std::strlen(named.text);
    if (std::strncmp(named.text, p, length) == 0) {
      if (value) value->push_back(named.c);
      return p + length;
    }
  }
  if (value) value->push_back('&');
  return p + 1;
}

// One character of text. In UTF-8 a lead byte takes its continuation bytes unseen, whatever
// they are (a '<' or the terminating 0 included).
const char* NestingWalk::Char(const char* p, std::string* value) const {
  const unsigned char c = static_cast<unsigned char>(*p);
  const int length = !utf8_ || c < 0xC2 || c > 0xF4 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  if (length == 1) {
    if (*p == '&') return Entity(p, value);
    if (value) value->push_back(*p);
    return p + 1;
  }
  for (int i = 0; value && p[i] && i < length; ++i) value->push_back(p[i]);
  return p + length;
}

// Characters up to `end`; returns the position after it, or null at the end of the text.
const char* NestingWalk::ReadText(const char* p, const char* end, std::string* value) const {
  while (p && *p && !StartsWith(p, end, false)) p = Char(p, value);
  if (p && *p) p += std::strlen(end);
  return p && *p ? p : nullptr;
}

// name = "value" | 'value' | value
const char* NestingWalk::Attribute(const char* p, std::string* value) const {
  p = ReadName(SkipWhiteSpace(p));
  if (!p || !*p) return nullptr;
  p = SkipWhiteSpace(p);
  if (!p || *p != '=') return nullptr;
  p = SkipWhiteSpace(p + 1);
  if (!p) return nullptr;
  if (*p == '\'' || *p == '"') {
    const char end[] = {*p, 0};
    return ReadText(p + 1, end, value);
  }
  for (; *p && !IsWhiteSpace(*p) && *p != '/' && *p != '>'; ++p) {
    if (*p == '\'' || *p == '"') return nullptr;
    if (value) value->push_back(*p);
  }
  return p;
}

const char* NestingWalk::Declaration(const char* p, std::string* encoding) const {
  p += 5;  // "<?xml"
  while (p && *p) {
    if (*p == '>') return p + 1;
    p = SkipWhiteSpace(p);
    if (!p) break;
    const bool isEncoding = StartsWith(p, "encoding", true);
    if (isEncoding || StartsWith(p, "version", true) || StartsWith(p, "standalone", true)) {
      if (isEncoding && encoding) encoding->clear();
      p = Attribute(p, isEncoding ? encoding : nullptr);
    } else {
      while (*p && *p != '>' && !IsWhiteSpace(*p)) ++p;
    }
  }
  return nullptr;
}

// A node that is not an element: declaration, comment, CDATA or other markup from "<" to ">".
// Sets `element` instead when the node at `p` is an element.
const char* NestingWalk::Other(const char* p, bool* element) const {
  *element = false;
  if (StartsWith(p, "<?xml", true)) return Declaration(p, nullptr);
  if (StartsWith(p, "<!--", false)) {
    p += 4;
    while (*p && !StartsWith(p, "-->", false)) ++p;
    return *p ? p + 3 : p;
  }
  if (StartsWith(p, "<![CDATA[", false)) {
    p += 9;
    while (*p && !StartsWith(p, "]]>", false)) ++p;
    return ReadText(p, "]]>", nullptr);
  }
  if (!StartsWith(p, "<!", false) && (IsAlpha(static_cast<unsigned char>(p[1])) || p[1] == '_')) {
    *element = true;
    return p;
  }
  ++p;
  while (*p && *p != '>') ++p;
  return *p == '>' ? p + 1 : p;
}

// An element at `p` and everything in it, with the open elements on a stack of their names.
// Returns where the parser continues after it, or null where it stops.
const char* NestingWalk::Elements(const char* p) {
  struct Open {
    const char* name;
    size_t length;
  };
  std::vector<Open> open;
  bool inContent = false;  // else at the '<' of a start tag
  while (true) {
    if (!inContent) {
      const char* name = SkipWhiteSpace(p + 1);
      p = ReadName(name);
      if (!p || !*p) return nullptr;
      const Open element{name, static_cast<size_t>(p - name)};
      int attributes = 0;
      while (true) {  // attributes, then "/>" or ">"
        p = SkipWhiteSpace(p);
        if (!p) return nullptr;
        if (*p == '/') {
          if (p[1] != '>') return nullptr;
          p += 2;
          break;
        }
        if (*p == '>') {
          ++p;
          open.push_back(element);
          if (static_cast<int>(open.size()) > limit_) {
            fault_ = XmlShapeFault::kTooDeep;
            return nullptr;
          }
          break;
        }
        if (++attributes > attributeLimit_) {
          fault_ = XmlShapeFault::kTooManyAttributes;
          return nullptr;
        }
        p = Attribute(p, nullptr);
        if (!p || !*p) return nullptr;
      }
      if (open.empty()) return p;
      inContent = true;
    }
    // The content of the innermost open element: text and nodes up to its end tag.
    const char* withWhiteSpace = p;
    p = SkipWhiteSpace(p);
    if (!p) return nullptr;
    if (*p != '<') {
      p = ReadText(withWhiteSpace, "<", nullptr);
      if (!p) return nullptr;
      p -= 1;
      continue;
    }
    if (StartsWith(p, "</", false)) {
      const Open& element = open.back();
      if (std::strncmp(p + 2, element.name, element.length) != 0) return nullptr;
      p = SkipWhiteSpace(p + 2 + element.length);
      if (!p || *p != '>') return nullptr;
      ++p;
      open.pop_back();
      if (open.empty()) return p;
      continue;
    }
    bool element = false;
    p = Other(p, &element);
    if (!p) return nullptr;
    if (element) inContent = false;
  }
}

XmlShapeFault NestingWalk::Run(const char* p) {
  if (!p || !*p) return XmlShapeFault::kNone;
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  utf8_ = u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF;
  bool decided = utf8_;
  p = SkipWhiteSpace(p);
  while (p && *p == '<') {
    bool element = false;
    std::string encoding;
    const bool declaration = !decided && StartsWith(p, "<?xml", true);
    p = declaration ? Declaration(p, &encoding) : Other(p, &element);
    if (element) p = Elements(p);
    if (declaration) {
      // The first declaration decides: no encoding, "UTF-8..." or "UTF8..." mean UTF-8.
      decided = true;
      utf8_ = encoding.empty() || StartsWith(encoding.c_str(), "UTF-8", true) ||
              StartsWith(encoding.c_str(), "UTF8", true);
    }
    p = SkipWhiteSpace(p);
  }
  return fault_;
}

}  // namespace

XmlShapeFault TinyXmlShapeFault(const char* text, int depthLimit, int attributeLimit) {
  return NestingWalk(depthLimit, attributeLimit).Run(text);
}
