// CXmlDocument: the element index, navigation over it, attribute reading and the result report.
#include "xml/XmlDocument.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Ends a tag name read from the text for navigation.
bool IsTagNameEnd(char16_t c) {
  // This set is wider than the one ReadAttrToken uses to end a name: for "<a;b>" navigation sees
  // the tag name "a", while the attribute reader takes "a;b" as one token.
  switch (c) {
    case 0:
    case u'\t':
    case u'\n':
    case u'\r':
    case u' ':
    case u'!':
    case u'"':
    case u'\'':
    case u'/':
    case u';':
    case u'<':
    case u'=':
    case u'>':
    case u'?':
    case u'\\':
      return true;
    default:
      return false;
  }
}

char16_t LowerAscii(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c;
}

std::u16string DecimalText(int n) {
  std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Element index

void XmlElementIndex::GrowStep(uint32_t size) {
  // Number of the first entry in the last segment. Together with m_nLastSize it keeps the rule
  // m_nSize == base + m_nLastSize, which holds because the segments before the last are full.
  // Callers pass a `size` above m_nSize.
  const uint32_t base = m_segments.empty() ? 0 : (uint32_t(m_segments.size()) - 1) * kSegmentSize;
  if (!m_segments.empty() && m_nLastSize < kSegmentSize) {
    // Reallocate the last segment, filled out to a whole segment when the request goes further.
    const uint32_t lastSize = std::min<uint64_t>(uint64_t(size) - base, kSegmentSize);
    // The slots past the copied ones start with indeterminate values, so whoever takes a new entry
    // must fill in its fields. References into the last segment do not survive this step; those
    // into full segments do.
    std::unique_ptr<XmlElementEntry[]> grown(new XmlElementEntry[lastSize]);
    std::copy_n(m_segments.back().get(), m_nLastSize, grown.get());
    m_segments.back() = std::move(grown);
    m_nSize = base + lastSize;
    m_nLastSize = lastSize;
    if (m_nSize >= size) return;
  }
  // Add one segment, cut at its end.
  const uint32_t count = uint32_t(m_segments.size()) + 1;
  // Reserving ahead (6 pointers for the first segment) keeps the pointer table from being moved
  // often. Moving it does not move the entries themselves.
  if (m_segments.capacity() < count) m_segments.reserve(2 * count + 4);
  // Reserve(70000) on an empty index adds 65536 entries in the first step and the remaining 4464
  // in a second segment on the next.
  const uint32_t newSize = std::min<uint64_t>(uint64_t(size) - m_nSize, kSegmentSize);
  m_segments.emplace_back(new XmlElementEntry[newSize]);
  m_nSize += newSize;
  m_nLastSize = newSize;
}

void XmlElementIndex::Reserve(uint32_t size) {
  while (m_nSize < size) GrowStep(size);
}

void XmlElementIndex::Grow() {
  // The minimum of 1 lets an index of 0 or 1 entries grow at all, and the 64-bit sum cannot wrap
  // before it is capped below. With 100000 entries the target is 150000: GrowStep fills the last
  // segment from 34464 to 65536 entries, then adds one of 18928. For larger indexes a single step
  // may stop short of the target.
  const uint64_t target = uint64_t(m_nSize) + std::max<uint32_t>(m_nSize / 2, 1);
  GrowStep(static_cast<uint32_t>(std::min<uint64_t>(target, 0xFFFFFFFFu)));
}

void XmlElementIndex::Trim(uint32_t used) {
  if (used >= m_nSize) return;
  // Has to come before the arithmetic below, where zero segments would make `base` wrap around.
  if (used == 0) return Release();
  // Rounds up: 65536 used entries need one segment, 65537 need two.
  const uint32_t segments = (used + kSegmentSize - 1) >> kSegmentBits;
  m_segments.resize(segments);
  const uint32_t base = (segments - 1) * kSegmentSize;
  const uint32_t lastSize = used - base;
  // When whole segments were dropped, m_nSize - base exceeds a segment, and the segment now last
  // was a full one. The copy below is made just when that segment holds more than is used.
  const uint32_t heldInLast = std::min(m_nSize - base, kSegmentSize);
  if (lastSize < heldInLast) {
    std::unique_ptr<XmlElementEntry[]> trimmed(new XmlElementEntry[lastSize]);
    std::copy_n(m_segments.back().get(), lastSize, trimmed.get());
    m_segments.back() = std::move(trimmed);
  }
  m_nSize = used;
  m_nLastSize = used - base;
}

void XmlElementIndex::Release() {
  m_segments.clear();
  m_segments.shrink_to_fit();
  m_nSize = m_nLastSize = 0;
}

// ---------------------------------------------------------------------------------------------
// Document and navigation

CXmlDocument::CXmlDocument(const char16_t* initialText) {
  SetText(initialText);
}

bool CXmlDocument::SetText(const char16_t* newText) {
  if (newText) {
    // The copy ends at the first 0 unit of `newText`. Text that holds 0 units has to be put into
    // `text` directly and parsed with Parse().
    text = newText;
  } else {
    text.clear();
    index.Release();
  }
  // Parse appends its events, so those of the previous text must go first.
  report.clear();
  return Parse();
}

// With all three element numbers at 0 the position is the top of the document: FindElement then
// starts at the first child of entry 0.
void CXmlDocument::ResetPosition() {
  parentElem = currentElem = childElem = 0;
  currentKind = 0;
  currentOffset = currentLength = 0;
}

bool CXmlDocument::IsCleanDocument() const {
  // The test for an empty index comes first because entry 0 does not exist until a segment does.
  if (index.Empty() || (index[0].flagsLevel & kXmlDocHasErrors)) return false;
  const uint32_t root = index[0].firstChild;
  // "<a/><b/>" fails here even without an error mark, since the first top-level element has a
  // sibling.
  return root != 0 && index[root].nextSibling == 0;
}

void CXmlDocument::TagNameSpan(uint32_t start, uint32_t& begin, uint32_t& end) const {
  const uint32_t size = static_cast<uint32_t>(text.size());
  // `start` is the offset of the "<". Spaces after it are skipped, and the span is empty when a
  // terminator follows at once.
  uint32_t p = start + 1;
  while (p < size && IsSpace(text[p])) ++p;
  begin = p;
  while (p < size && !IsTagNameEnd(text[p])) ++p;
  end = p;
}

// The spans passed in hold no 0 units, because the functions that cut them stop at 0. That is why
// the case-sensitive loop needs no separate test for the end of `name`: its 0 differs from the
// text there.
bool CXmlDocument::NameEquals(uint32_t begin, uint32_t end, const char16_t* name) const {
  const char16_t* s = text.data() + begin;
  const uint32_t length = end - begin;
  if (flags & kXmlDocIgnoreCase) {
    for (uint32_t i = 0; i < length; ++i)
      if (name[i] == 0 || LowerAscii(name[i]) != LowerAscii(s[i])) return false;
  } else {
    for (uint32_t i = 0; i < length; ++i)
      if (name[i] != s[i]) return false;  // also stops at the end of a shorter name
  }
  // Rejects a name that is longer than the span, such as "ab" against the text "a".
  return name[length] == 0;
}

std::u16string CXmlDocument::GetElementName(uint32_t n) const {
  // Checked against nextIndex, not the size of the index, which may include slots that are not in
  // use.
  if (n == 0 || n >= nextIndex) return {};
  uint32_t begin, end;
  TagNameSpan(index[n].start, begin, end);
  return text.substr(begin, end - begin);
}

bool CXmlDocument::FindElement(const char16_t* name) {
  if (index.Empty()) return false;
  // The current element itself is not tested, so repeated calls walk through the matches. Inside
  // "<r><a/><b/><a/></r>", searching for "a" gives the first child, then the third, then false
  // with the position left on the third.
  uint32_t n = currentElem ? index[currentElem].nextSibling : index[parentElem].firstChild;
  for (; n != 0; n = index[n].nextSibling) {
    if (name && *name) {
      uint32_t begin, end;
      TagNameSpan(index[n].start, begin, end);
      if (!NameEquals(begin, end, name)) continue;
    }
    currentElem = n;
    parentElem = index[n].parent;
    // The remembered child belonged to the element being left; keeping it would make EnterElement
    // step into the wrong parent's children.
    childElem = 0;
    currentKind = 1;
    currentOffset = currentLength = 0;
    return true;
  }
  return false;
}

bool CXmlDocument::EnterElement() {
  if (currentElem == 0 || currentKind != 1) return false;
  parentElem = currentElem;
  // After FindElement childElem is 0, so there is no current element yet and the next FindElement
  // starts at the first child. After LeaveElement it is the child last visited, and entering again
  // resumes there. An element without children can be entered too.
  currentElem = childElem;
  childElem = 0;
  currentKind = currentElem ? 1 : 0;
  currentOffset = currentLength = 0;
  return true;
}

bool CXmlDocument::LeaveElement() {
  if (parentElem == 0) return false;
  childElem = currentElem;
  currentElem = parentElem;
  parentElem = index[currentElem].parent;
  currentKind = 1;
  currentOffset = currentLength = 0;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Attributes

namespace {

// One token of a start tag read for attributes.
struct AttrToken {
  uint32_t begin = 0, end = 0;  // the token without its quotes
  uint32_t next = 0;            // just after the token (after the closing quote)
  bool quoted = false;
  // Quoted tokens are excluded so that a value such as "/" or ">" in quotes is not taken for the
  // end of the tag.
  bool Is(const std::u16string& text, char16_t c) const {
    return !quoted && end == begin + 1 && text[begin] == c;
  }
};

// Reads the token at p after skipping spaces; false at the end of the text.
bool ReadAttrToken(const std::u16string& text, uint32_t p, bool value, AttrToken& tok,
                   uint32_t& tokenStart) {
  const uint32_t size = static_cast<uint32_t>(text.size());
  while (p < size && IsSpace(text[p])) ++p;
  if (p >= size || text[p] == 0) return false;
  tokenStart = p;
  const char16_t first = text[p];
  tok.quoted = first == u'"' || first == u'\'';
  if (tok.quoted) {
    tok.begin = ++p;
    while (p < size && text[p] != first && text[p] != 0) ++p;
    tok.end = p;
    // Without a closing quote the token runs to the end of the text or a 0 unit, and `next` stays
    // there, as there is no quote to step over.
    tok.next = (p < size && text[p] == first) ? p + 1 : p;
    return true;
  }
  tok.begin = p;
  for (; p < size; ++p) {
    const char16_t c = text[p];
    if (c == 0 || IsSpace(c) || c == u'>') break;
    // Inside an unquoted value these characters are data: in href=a/b?c=d the value is a/b?c=d. In
    // a name they end the token, so "b=1" splits after "b".
    if (!value && (c == u'/' || c == u'=' || c == u'?')) break;
  }
  if (p == tok.begin) ++p;  // a terminator on its own is a token of one character
  tok.end = tok.next = p;
  return true;
}

}  // namespace

// Finds attribute `name` in the start tag of element n. Tokens: the tag name first, then names,
// "=" before a value, and "/", ">" or "?" where the tag ends.
bool CXmlDocument::FindAttributeToken(uint32_t n, const char16_t* name, AttributeSpan& span) const {
  AttrToken tok;
  bool expectValue = false, found = false;
  uint32_t tokenStart = 0;
  // Reads past the tag name, so that it cannot match as an attribute.
  if (!ReadAttrToken(text, index[n].start + 1, false, tok, tokenStart)) return false;
  while (ReadAttrToken(text, tok.next, expectValue, tok, tokenStart)) {
    if (expectValue) {
      expectValue = false;
      // Values of other attributes are consumed here without being compared. Looking for "id" in
      // <a x="id" id="7">, the first "id" is skipped as the value of x, and the span returned
      // covers 7, with tokenStart on its opening quote.
      if (found) {
        span.hasValue = true;
        span.valueStart = tok.begin;
        span.valueEnd = tok.end;
        span.tokenStart = tokenStart;
        span.tokenEnd = tok.next;
        return true;
      }
      continue;
    }
    if (tok.Is(text, u'/') || tok.Is(text, u'>') || tok.Is(text, u'?')) break;  // tag ends
    if (tok.Is(text, u'=')) {
      expectValue = true;
      continue;
    }
    // Must come before the assignments below, which would overwrite the matched name's span. For
    // "checked" in <a checked id="1"> the loop ends here with the span still on "checked". The
    // span means something only when the function returns true.
    if (found) break;  // another name follows the matched one
    found = NameEquals(tok.begin, tok.end, name);
    span.nameStart = tok.begin;
    span.nameEnd = tok.end;
  }
  // Without "=" the attribute reads as its own name.
  span.hasValue = false;
  return found;
}

std::u16string CXmlDocument::GetAttribute(const char16_t* name) const {
  if (currentElem == 0 || currentKind != 1 || !name) return {};
  AttributeSpan span;
  if (!FindAttributeToken(currentElem, name, span)) return {};
  const uint32_t start = span.hasValue ? span.valueStart : span.nameStart;
  const uint32_t end = span.hasValue ? span.valueEnd : span.nameEnd;
  return DecodeReferences(flags, text.data() + start, static_cast<int>(end - start));
}

// ---------------------------------------------------------------------------------------------
// Composing: elements and attributes added to the text, the index rebuilt after each change.

bool CXmlDocument::AddElement(const char16_t* name, const char16_t* data, int addFlags) {
  if (!name || !*name) return false;
  std::u16string element = u"<" + std::u16string(name);
  if (data && *data)
    element += u">" + EncodeMarkupChars(data, 0) + u"</" + name + u">";
  else
    element += u"/>";
  if (!(addFlags & 2)) element += u"\r\n";
  // Taken while the index still matches the text. The new element goes directly behind the current
  // one, end tag included, and so becomes its sibling.
  const uint32_t at = currentElem ? index[currentElem].start + index[currentElem].length
                                  : static_cast<uint32_t>(text.size());
  text.insert(at, element);
  Parse();
  // Element numbers may differ after the parse, so the new element is recognised by its offset. If
  // the parse made no element there, the result is false although the text has changed.
  for (uint32_t n = 1; n < nextIndex; ++n) {
    if (index[n].start == at) {
      currentElem = n;
      parentElem = index[n].parent;
      currentKind = 1;
      return true;
    }
  }
  return false;
}

bool CXmlDocument::SetAttribute(int element, const char16_t* name, const char16_t* value) {
  if (element <= 0 || static_cast<uint32_t>(element) >= nextIndex || !name || !*name) return false;
  const uint32_t n = static_cast<uint32_t>(element);
  const std::u16string quoted = u"\"" + EncodeMarkupChars(value ? value : u"", 0x100) + u"\"";
  AttributeSpan span;
  if (!FindAttributeToken(n, name, span)) {
    // A new attribute goes after the last one, before "/>" or ">".
    const XmlElementEntry& e = index[n];
    uint32_t at = e.start + e.StartTagLength();
    // For "<a/>" at offset 0 the position moves from 4 to 3 and then to 2, giving <a b="1"/>.
    if (at > e.start && text[at - 1] == u'>') --at;
    if (at > e.start && text[at - 1] == u'/') --at;
    text.insert(at, u" " + std::u16string(name) + u"=" + quoted);
  } else if (span.hasValue) {
    // The old quotes are part of the replaced token, so a single-quoted or unquoted value comes
    // out double-quoted.
    text.replace(span.tokenStart, span.tokenEnd - span.tokenStart, quoted);
  } else {
    text.insert(span.nameEnd, u"=" + quoted);
  }
  // Offsets behind the edit have shifted, so the index has to be rebuilt before it is used again.
  Parse();
  return true;
}

void CXmlDocument::AddReportEntry(std::u16string& report, const char16_t* name,
                                  const char16_t* value, int entryFlags, int n1, int n2) {
  // The size is tested before the event is added, so the last event accepted may carry the report
  // past the limit.
  if (report.size() >= kXmlReportLimit) return;
  // The report is itself markup: it is parsed into a temporary document, edited there and copied
  // back at the end. The early returns below therefore leave the caller's string unchanged.
  CXmlDocument doc(report.c_str());
  if (entryFlags & kXmlReportUpdate) {
    if (!doc.FindElement(name)) return;
  } else if (!doc.AddElement(name, u"", 2)) {
    return;
  }
  const int element = static_cast<int>(doc.currentElem);
  if (value) {
    // One attribute takes the value: with several flags set, type goes before encoding and
    // encoding before msg; with none of them it is "tagname".
    const char16_t* attr = (entryFlags & kXmlReportType)       ? u"type"
                           : (entryFlags & kXmlReportEncoding) ? u"encoding"
                           : (entryFlags & kXmlReportMsg)      ? u"msg"
                                                               : u"tagname";
    doc.SetAttribute(element, attr, value);
  }
  const char16_t* numberAttr = (entryFlags & kXmlReportN)        ? u"n"
                               : (entryFlags & kXmlReportCount)  ? u"count"
                               : (entryFlags & kXmlReportLength) ? u"length"
                               : (n1 != -1)                      ? u"offset"
                                                                 : nullptr;
  if (numberAttr) doc.SetAttribute(element, numberAttr, DecimalText(n1).c_str());
  if (n2 != -1) doc.SetAttribute(element, u"offset2", DecimalText(n2).c_str());
  report = doc.text;
}
