// SniffEncodingName: the encoding a document names in its first markup.
#include <string>

#include "platform/ascii.h"
#include "xml/XmlFile.h"
#include "xml/XmlScanner.h"

namespace {

bool IsSpace(char16_t c) {
  return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

bool EqualsNoCase(const char16_t* s, size_t length, const char16_t* word) {
  size_t i = 0;
  for (; i < length && word[i]; ++i)
    if (plat::AsciiLower(s[i]) != plat::AsciiLower(word[i])) return false;
  return i == length && !word[i];
}

// Reads the tokens of one tag, as attribute lookup does: quoted tokens exclude their quotes;
// other tokens end at whitespace or ">" where a value is expected, else also at "/", "=" and
// "?"; a token of length 0 takes one character.
class TagTokens {
 public:
  TagTokens(const char16_t* begin, const char16_t* end) : m_p(begin), m_end(end) {}

  bool Next(bool valueExpected, std::u16string& token, bool& quoted) {
    while (m_p < m_end && IsSpace(*m_p)) ++m_p;
    if (m_p >= m_end) return false;
    quoted = *m_p == u'"' || *m_p == u'\'';
    const char16_t* start = m_p;
    if (quoted) {
      const char16_t quote = *m_p++;
      start = m_p;
      while (m_p < m_end && *m_p != quote) ++m_p;
      token.assign(start, m_p);
      if (m_p < m_end) ++m_p;
      return true;
    }
    while (m_p < m_end && !IsTerminator(*m_p, valueExpected)) ++m_p;
    if (m_p == start) ++m_p;
    token.assign(start, m_p);
    return true;
  }

 private:
  static bool IsTerminator(char16_t c, bool valueExpected) {
    if (IsSpace(c) || c == u'>') return true;
    return !valueExpected && (c == u'/' || c == u'=' || c == u'?');
  }
  const char16_t* m_p;
  const char16_t* m_end;
};

// The raw value of attribute `name` in the tag [begin, end) whose name starts at `begin`; an
// attribute written without "=" gives its own name. False when it is absent.
bool RawAttribute(const char16_t* begin, const char16_t* end, const char16_t* name,
                  std::u16string& value) {
  TagTokens tokens(begin, end);
  std::u16string token;
  bool quoted = false;
  if (!tokens.Next(false, token, quoted)) return false;  // the tag name
  while (tokens.Next(false, token, quoted)) {
    if (quoted) continue;
    if (token == u"=") {
      tokens.Next(true, token, quoted);  // the value of a name that did not match
      continue;
    }
    if (token == u"/" || token == u">" || token == u"?") return false;
    if (!plat::AsciiEqualNoCase(token, name)) continue;
    value = token;
    std::u16string next;
    if (tokens.Next(false, next, quoted) && !quoted && next == u"=")
      tokens.Next(true, value, quoted);
    return true;
  }
  return false;
}

// The token after "charset" and "=" in a Content-Type value; empty when there is none.
std::u16string CharsetOf(const std::u16string& content) {
  static const std::u16string kSingles = u"\t\n\r !\"'/;<=>?\\";
  std::u16string previous[2];
  for (size_t i = 0; i < content.size();) {
    if (IsSpace(content[i])) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    if (kSingles.find(content[i]) == std::u16string::npos)
      while (end < content.size() && kSingles.find(content[end]) == std::u16string::npos) ++end;
    std::u16string token = content.substr(i, end - i);
    if (previous[1] == u"=" && plat::AsciiEqualNoCase(previous[0], u"charset")) return token;
    previous[0] = std::move(previous[1]);
    previous[1] = std::move(token);
    i = end;
  }
  return {};
}

}  // namespace

std::u16string SniffEncodingName(const char16_t* text, size_t length) {
  XmlScanCursor cursor;
  cursor.text = text;
  cursor.length = static_cast<int>(length);
  XmlScanNode node;
  bool inHtml = false;
  for (;;) {
    const int kind = ScanNode(cursor, node);
    const char16_t* name = text + cursor.nameStart;
    const size_t nameLength = static_cast<size_t>(cursor.nameEnd - cursor.nameStart);
    const char16_t* nodeEnd = text + node.start + node.length;
    std::u16string value;
    switch (kind) {
      case kXmlNodeProcessingInstruction:
        // Only a declaration at the very start counts; it ends the search either way.
        if (node.start == 0 && EqualsNoCase(name, nameLength, u"xml")) {
          RawAttribute(name, nodeEnd, u"encoding", value);
          return value;
        }
        break;
      case kXmlNodeStartTag:
        if (!inHtml) {
          if (!EqualsNoCase(name, nameLength, u"html")) return {};
          inHtml = true;
        } else if (EqualsNoCase(name, nameLength, u"meta") &&
                   RawAttribute(name, nodeEnd, u"http-equiv", value) &&
                   plat::AsciiEqualNoCase(value, u"Content-Type")) {
          if (!RawAttribute(name, nodeEnd, u"content", value)) return {};
          return CharsetOf(value);
        }
        break;
      case kXmlNodeEndTag:
        if (EqualsNoCase(name, nameLength, u"head")) return {};
        break;
      case kXmlNodeError:
      case kXmlNodeEnd:
        return {};
      default:
        break;  // text, whitespace, comments, CDATA, document type declarations
    }
  }
}
