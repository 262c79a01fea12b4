// ScanNode: one node of UTF-16 XML text at a time, each character looked at once.
//
// The scanner is tolerant: markup it cannot make sense of becomes a node of kind kXmlNodeError
// with an event in the node's error text, and scanning goes on after it. The text ends at the
// cursor's length or at the first 0 unit, whichever comes first.
#include "xml/XmlScanner.h"

#include <cstdint>

#include "xml/XmlChars.h"
#include "xml/XmlDocument.h"
#include "xml/XmlSimd.h"

namespace {

using xmlchars::ClosesEmptyElement;
using xmlchars::Is;
using xmlchars::IsTagStart;
using xmlchars::kCharNameEnd;
using xmlchars::kCharSpace;
using xmlchars::kCharTagSpecial;

// How a piece of markup opened by "<" ended.
enum class MarkupEnd {
  kComplete,      // closed by its ">" (next is after it)
  kBeforeLt,      // a node in error closed by the "<" of the next markup (next is that "<")
  kUnterminated,  // the text ended inside it
  kDocType,       // "<!D" opened a document type declaration (m_p is after the "D")
};

// `Ops` is one of the structs of XmlSimd.h: the searches the scanner skips runs with.
template <class Ops>
class Scanner {
 public:
  Scanner(XmlScanCursor& cursor, XmlScanNode& node)
      : m_cur(cursor),
        m_node(node),
        m_text(cursor.text),
        m_end(cursor.text + (cursor.length > 0 ? cursor.length : 0)) {}

  int Run();

 private:
  bool AtEnd(const char16_t* p) const { return p >= m_end || *p == 0; }
  int Offset(const char16_t* p) const { return static_cast<int>(p - m_text); }

  int Finish(int kind, const char16_t* next);
  void RecordSyntax(const char16_t* event);
  void Record(const char16_t* event, const char16_t* value, int flags, int offset);
  int Unterminated(int kind);

  // Markup from its "<" at p; `kind` receives the node kind, m_p ends where the markup ends.
  MarkupEnd ScanMarkup(const char16_t* p, int& kind);
  MarkupEnd ScanName(const char16_t* p);
  MarkupEnd ScanStartTagBody(const char16_t* p);
  MarkupEnd ScanTagBody(const char16_t* p, bool errorNode);
  MarkupEnd EndOfTag(const char16_t* gt, const char16_t* bodyStart, bool errorNode);
  MarkupEnd ScanUntilGt(const char16_t* p);
  MarkupEnd ScanUntilClose(const char16_t* p, char16_t closer);
  MarkupEnd ScanDeclaration(const char16_t* p);
  int ScanDocType(const char16_t* p);
  int ScanText(const char16_t* p);

  XmlScanCursor& m_cur;
  XmlScanNode& m_node;
  const char16_t* m_text;
  const char16_t* m_end;
  const char16_t* m_p = nullptr;     // where the markup being scanned ended
  const char16_t* m_next = nullptr;  // just after the last ">" passed outside a quoted value
  bool m_bInDocType = false;
  bool m_bEmptyTag = false;
};

template <class Ops>
int Scanner<Ops>::Finish(int kind, const char16_t* next) {
  m_cur.next = Offset(next);
  m_node.length = m_cur.next - m_node.start;
  m_node.kind = kind;
  return kind;
}

// Syntax errors carry the node's start, or inside a document type declaration the offset just
// after the last ">" passed in it.
template <class Ops>
void Scanner<Ops>::RecordSyntax(const char16_t* event) {
  Record(event, nullptr, 0, Offset(m_next));
}

// The node's events join a report that already holds m_cur.reportLength characters; the
// report's limit counts those too.
template <class Ops>
void Scanner<Ops>::Record(const char16_t* event, const char16_t* value, int flags, int offset) {
  if (static_cast<size_t>(m_cur.reportLength) + m_node.errors.size() >= kXmlReportLimit) return;
  CXmlDocument::AddReportEntry(m_node.errors, event, value, flags, offset);
}

template <class Ops>
int Scanner<Ops>::Unterminated(int kind) {
  const char16_t* type = u"tag";
  if (m_bInDocType) {
    type = u"document_type";
  } else {
    switch (kind) {
      case kXmlNodeStartTag:
        type = u"start_tag";
        break;
      case kXmlNodeEndTag:
        type = u"end_tag";
        break;
      case kXmlNodeCData:
        type = u"cdata_section";
        break;
      case kXmlNodeProcessingInstruction:
        type = u"processing_instruction";
        break;
      case kXmlNodeComment:
        type = u"comment";
        break;
      default:
        break;
    }
  }
  Record(u"unterminated_tag_syntax", type, kXmlReportType, m_node.start);
  return Finish(kXmlNodeError, m_p);
}

template <class Ops>
int Scanner<Ops>::Run() {
  const char16_t* p = m_text + m_cur.next;
  m_next = p;
  m_node.start = m_cur.next;
  m_node.flags = 0;
  m_node.errors.clear();
  if (AtEnd(p)) return Finish(kXmlNodeEnd, p);

  if (*p == u'<') {
    int kind = kXmlNodeError;
    switch (ScanMarkup(p, kind)) {
      case MarkupEnd::kComplete:
        if (kind == kXmlNodeStartTag && m_bEmptyTag) m_node.flags |= kXmlNodeEmptyElement;
        return Finish(kind, m_p);
      case MarkupEnd::kBeforeLt:
        return Finish(kind, m_p);
      case MarkupEnd::kUnterminated:
        return Unterminated(kind);
      case MarkupEnd::kDocType:
        return ScanDocType(m_p);
    }
  }
  if (Is(*p, kCharSpace)) {
    // Whitespace run: ends before "<" or at the end; anything else turns it into text.
    ++p;
    while (!AtEnd(p) && Is(*p, kCharSpace)) ++p;
    if (AtEnd(p) || *p == u'<') return Finish(kXmlNodeWhitespace, p);
  }
  return ScanText(p + 1);
}

// Text: ends before the next "<", just after the next ">", or at the end of the text.
template <class Ops>
int Scanner<Ops>::ScanText(const char16_t* p) {
  p = Ops::FindFirstOf(p, m_end, u'<', u'>');
  if (p < m_end && *p == u'>') ++p;
  return Finish(kXmlNodeText, p);
}

// A name collected by the scanner runs up to a space, "/", ">" or the end of the text.
template <class Ops>
MarkupEnd Scanner<Ops>::ScanName(const char16_t* p) {
  const char16_t* name = p;
  // Every unit that ends a name is at most ">"; most name characters are above it.
  while (p < m_end && (*p > u'>' || !Is(*p, kCharNameEnd))) ++p;
  m_p = p;
  m_cur.nameStart = Offset(name);
  m_cur.nameEnd = Offset(p);
  return AtEnd(p) ? MarkupEnd::kUnterminated : MarkupEnd::kComplete;
}

template <class Ops>
MarkupEnd Scanner<Ops>::ScanMarkup(const char16_t* lt, int& kind) {
  const char16_t* p = lt + 1;
  m_p = p;
  if (AtEnd(p)) return MarkupEnd::kUnterminated;

  // "<" name: start tag.
  if (IsTagStart(*p)) {
    kind = kXmlNodeStartTag;
    if (ScanName(p) == MarkupEnd::kUnterminated) return MarkupEnd::kUnterminated;
    return ScanStartTagBody(m_p);
  }
  // "</" name: end tag, up to the next ">".
  if (*p == u'/') {
    kind = kXmlNodeEndTag;
    if (ScanName(p + 1) == MarkupEnd::kUnterminated) return MarkupEnd::kUnterminated;
    return ScanUntilGt(m_p);
  }
  // "<?" target: processing instruction, up to "?>" (which may be the "?" of "<?").
  if (*p == u'?') {
    kind = kXmlNodeProcessingInstruction;
    if (ScanName(p + 1) == MarkupEnd::kUnterminated) return MarkupEnd::kUnterminated;
    return ScanUntilClose(m_p, u'?');
  }
  if (*p != u'!') {
    kind = kXmlNodeError;
    RecordSyntax(u"first_tag_syntax");
    return ScanTagBody(p + 1, true);
  }

  // "<!"
  m_p = ++p;
  if (AtEnd(p)) return MarkupEnd::kUnterminated;
  if (*p == u'-') {
    m_p = ++p;
    if (AtEnd(p)) return MarkupEnd::kUnterminated;
    if (*p == u'-') {  // "<!--": comment, up to "--" ">" (the dashes may be those of "<!--")
      kind = kXmlNodeComment;
      return ScanUntilClose(p + 1, u'-');
    }
    kind = kXmlNodeError;
    RecordSyntax(u"comment_tag_syntax");
    return ScanTagBody(p + 1, true);
  }
  if (m_bInDocType) {
    // Markup declarations inside a document type declaration: "<!ATTLIST", "<!ELEMENT",
    // "<!ENTITY", "<!NOTATION".
    if (*p == u'A' || *p == u'E' || *p == u'N') {
      kind = kXmlNodeDocType;
      return ScanDeclaration(p + 1);
    }
    kind = kXmlNodeError;
    RecordSyntax(u"doctype_tag_syntax");
    return ScanTagBody(p + 1, true);
  }
  if (*p == u'[') {
    m_p = ++p;
    if (AtEnd(p)) return MarkupEnd::kUnterminated;
    if (*p == u'C') {  // "<![C": CDATA section, up to "]]>"
      kind = kXmlNodeCData;
      return ScanUntilClose(p + 1, u']');
    }
    kind = kXmlNodeError;
    RecordSyntax(u"cdata_section_syntax");
    return ScanTagBody(p + 1, true);
  }
  if (*p == u'D') {  // "<!D": document type declaration
    kind = kXmlNodeDocType;
    m_p = p + 1;
    return MarkupEnd::kDocType;
  }
  kind = kXmlNodeError;
  RecordSyntax(u"exclamation_tag_syntax");
  return ScanTagBody(p + 1, true);
}

// The ">" that ends a tag. "/>" closes an empty element unless the "/" ends an unquoted value;
// the two characters before ">" count only from the end of the tag name.
template <class Ops>
MarkupEnd Scanner<Ops>::EndOfTag(const char16_t* gt, const char16_t* bodyStart, bool errorNode) {
  m_p = m_next = gt + 1;
  const char16_t c1 = gt - 1 >= bodyStart ? gt[-1] : 0;
  const char16_t c2 = gt - 2 >= bodyStart ? gt[-2] : 0;
  m_bEmptyTag = !errorNode && ClosesEmptyElement(c1, c2);
  return MarkupEnd::kComplete;
}

// The rest of a start tag after its name: the same rules as ScanTagBody below, taken in
// strides. Outside a value only ">" and "=" matter (names need no look, quotes open a value
// only right after "="), so the search jumps from one to the next; after "=" the spaces are
// skipped and a quoted value is skipped in one search for its closing quote. (The parser reads
// the usual start tags without the scanner: see XmlPlainTag.h.)
template <class Ops>
MarkupEnd Scanner<Ops>::ScanStartTagBody(const char16_t* p) {
  const char16_t* const bodyStart = p;
  for (;;) {
    p = Ops::FindFirstOf(p, m_end, u'>', u'=');
    if (AtEnd(p)) break;
    if (*p == u'>') return EndOfTag(p, bodyStart, false);
    // "=" right after "=" does not make the next token a value.
    if (p - 1 >= bodyStart && p[-1] == u'=') {
      ++p;
      continue;
    }
    ++p;
    while (p < m_end && Is(*p, kCharSpace)) ++p;
    if (AtEnd(p)) break;
    const char16_t c = *p;
    if (c == u'"' || c == u'\'') {
      p = Ops::FindFirstOf(p + 1, m_end, c, c);
      if (AtEnd(p)) break;
      ++p;
    } else if (c != u'>') {
      ++p;  // a second "=" ends the wait for a value; anything else starts an unquoted value
    }
  }
  m_p = p;
  return MarkupEnd::kUnterminated;
}

// The rest of a start tag (after its name) or of a node in error: ends at ">" outside a quoted
// value. Only in a node in error a "<" ends it too (before the "<"). An "=" makes the next
// token a value; a value opened by a quote is closed only by the same quote.
template <class Ops>
MarkupEnd Scanner<Ops>::ScanTagBody(const char16_t* p, bool errorNode) {
  const char16_t* const bodyStart = p;  // the two previous characters count from here
  bool expectValue = false;
  for (;;) {
    // Skip the units that need no attention: names and unquoted values. One of them right
    // after "=" starts an unquoted value. Every unit that needs attention is at most ">".
    const char16_t* const run = p;
    for (;; ++p) {
      p = Ops::FindAtMost(p, m_end, u'>');
      if (p == m_end || Is(*p, kCharTagSpecial) || (errorNode && *p == u'<')) break;
    }
    if (p != run) expectValue = false;
    if (AtEnd(p)) {
      m_p = p;
      return MarkupEnd::kUnterminated;
    }
    const char16_t c = *p;
    if (c == u'<') {  // only reached in a node in error
      m_p = p;
      return MarkupEnd::kBeforeLt;
    }
    if (c == u'>') return EndOfTag(p, bodyStart, errorNode);
    if (c == u'=') {
      // The character before may be the one that opened the node (an error node's "=").
      if (expectValue)
        expectValue = false;
      else if (p[-1] != u'=')
        expectValue = true;
      ++p;
      continue;
    }
    if (!expectValue) {  // spaces and quotes outside a value
      ++p;
      continue;
    }
    if (Is(c, kCharSpace)) {
      ++p;
      continue;
    }
    expectValue = false;
    if (c != u'"' && c != u'\'') {  // an unquoted value starts here ("=" or ">" were handled)
      ++p;
      continue;
    }
    // Quoted value: skip to the same quote. In a node in error a "<" still ends the node.
    const char16_t* close =
        errorNode ? Ops::FindFirstOf(p + 1, m_end, c, u'<') : Ops::FindFirstOf(p + 1, m_end, c, c);
    if (AtEnd(close)) {
      m_p = close;
      return MarkupEnd::kUnterminated;
    }
    if (*close == u'<') {
      m_p = close;
      return MarkupEnd::kBeforeLt;
    }
    p = close + 1;
  }
}

// End tags: everything up to the next ">".
template <class Ops>
MarkupEnd Scanner<Ops>::ScanUntilGt(const char16_t* p) {
  p = Ops::FindFirstOf(p, m_end, u'>', u'>');
  m_p = p;
  if (AtEnd(p)) return MarkupEnd::kUnterminated;
  m_p = m_next = p + 1;
  return MarkupEnd::kComplete;
}

// Comments ("-->"), CDATA sections ("]]>") and processing instructions ("?>"): the first ">"
// preceded by the closing characters. Every ">" passed counts as passed.
template <class Ops>
MarkupEnd Scanner<Ops>::ScanUntilClose(const char16_t* p, char16_t closer) {
  const bool doubled = closer != u'?';
  for (;;) {
    p = Ops::FindFirstOf(p, m_end, u'>', u'>');
    if (AtEnd(p)) {
      m_p = p;
      return MarkupEnd::kUnterminated;
    }
    m_next = p + 1;
    if (p[-1] == closer && (!doubled || p[-2] == closer)) {
      m_p = p + 1;
      return MarkupEnd::kComplete;
    }
    ++p;
  }
}

// A markup declaration inside a document type declaration: up to ">", with quoted strings.
template <class Ops>
MarkupEnd Scanner<Ops>::ScanDeclaration(const char16_t* p) {
  char16_t quote = 0;
  for (;; ++p) {
    if (AtEnd(p)) {
      m_p = p;
      return MarkupEnd::kUnterminated;
    }
    const char16_t c = *p;
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'"' || c == u'\'') {
      quote = c;
    } else if (c == u'>') {
      m_p = m_next = p + 1;
      return MarkupEnd::kComplete;
    }
  }
}

// "<!D...": the declaration runs to a ">" met outside nested markup. Nested markup (markup
// declarations, comments, processing instructions) does not end it, and errors in nested
// markup are dropped with the node unless the text ends inside the declaration.
template <class Ops>
int Scanner<Ops>::ScanDocType(const char16_t* p) {
  m_bInDocType = true;
  for (;;) {
    p = Ops::FindFirstOf(p, m_end, u'<', u'>');
    if (AtEnd(p)) {
      m_p = p;
      return Unterminated(kXmlNodeDocType);
    }
    if (*p == u'>') {
      m_node.errors.clear();
      return Finish(kXmlNodeDocType, p + 1);
    }
    int kind = kXmlNodeError;
    switch (ScanMarkup(p, kind)) {
      case MarkupEnd::kComplete:
      case MarkupEnd::kBeforeLt:
        p = m_p;
        break;
      case MarkupEnd::kUnterminated:
      case MarkupEnd::kDocType:
        return Unterminated(kind);
    }
  }
}

}  // namespace

// The scanner is not the parser's hot path (that is XmlPlainTag.h): the 128-bit searches serve
// every vector level. In the i686 builds they are calls to functions compiled for SSE2.
int ScanNode(XmlScanCursor& cursor, XmlScanNode& node) {
#if KF_XML_X86
  if (xmlsimd::OpsInUse() != xmlsimd::Ops::kScalar)
    return Scanner<xmlsimd::Sse2Ops>(cursor, node).Run();
#endif
  return Scanner<xmlsimd::ScalarOps>(cursor, node).Run();
}
