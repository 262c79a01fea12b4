// CXmlDocument::Parse: builds the element index from the nodes ScanNode cuts out of the text.
//
// Recovery is fixed: an end tag that matches no open element is skipped, and an element whose
// end tag never comes is closed at its start tag, its children becoming its following siblings.
#include <vector>

#include "xml/XmlDocument.h"
#include "xml/XmlPlainTag.h"
#include "xml/XmlSimd.h"

namespace {

bool SameName(const char16_t* a, const char16_t* b, int length, bool ignoreCase) {
  if (!ignoreCase) return std::char_traits<char16_t>::compare(a, b, length) == 0;
  for (int i = 0; i < length; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x += u'a' - u'A';
    if (y >= u'A' && y <= u'Z') y += u'a' - u'A';
    if (x != y) return false;
  }
  return true;
}

// An element whose end tag has not been met yet; its name is a span of the text.
struct OpenElement {
  uint32_t elem;
  int nameStart;
  int nameLength;
};

class Parser {
 public:
  Parser(std::u16string& report, XmlElementIndex& index, const std::u16string& text, int docFlags,
         bool plainTags)
      : m_report(report),
        m_index(index),
        m_text(text),
        m_bIgnoreCase(docFlags & kXmlDocIgnoreCase),
        m_bPlainTags(plainTags) {
    m_stack.resize(8);
  }

  // Fills the index from entry 1 on; returns the next free element number. `Ops` is one of
  // the structs of XmlSimd.h; the loop is compiled once for each in a function of its
  // instruction set (RunScalar, RunSse2, RunAvx512), so that their searches are inlined.
  template <class Ops>
  uint32_t Run(int docFlags);

 private:
  void StartTag(const XmlScanNode& node, const XmlScanCursor& cursor);
  void EndTag(const XmlScanNode& node, const XmlScanCursor& cursor);
  void MarkError() {
    m_index[0].flagsLevel |= kXmlDocHasErrors;
    m_index[m_current].flagsLevel |= kXmlElemHasError;
  }
  // Closes the open elements above stack depth `keep` as unended, from the top down.
  void CloseUnended(size_t keep, int offset2);

  std::u16string& m_report;
  XmlElementIndex& m_index;
  const std::u16string& m_text;
  const bool m_bIgnoreCase;
  const bool m_bPlainTags;  // plain tags are read by ScanPlainTag
  // The open elements, m_depth of them; the vector only grows (a push_back called from the
  // loop, not inlined into it, took 5% of a parse).
  std::vector<OpenElement> m_stack;
  size_t m_depth = 0;
  uint32_t m_current = 0;  // the element new elements go into (0: the document)
  uint32_t m_next = 1;
};

template <class Ops>
inline __attribute__((always_inline)) uint32_t Parser::Run(int docFlags) {
  XmlScanCursor cursor;
  cursor.text = m_text.c_str();
  cursor.length = static_cast<int>(m_text.size());
  cursor.docFlags = docFlags;
  // ScanNode works on a copy of the cursor and on a node of its own (`scanned`): as long as the
  // addresses of `cursor` and `node` never leave this function, the compiler keeps them in
  // registers across the loop.
  XmlScanNode node;
  XmlScanNode scanned;
  const char16_t* const text = cursor.text;
  const char16_t* const end = text + cursor.length;
  for (;;) {
    // Text and whitespace nodes leave the index alone, and whatever is not "<" can only start
    // such nodes, which follow each other up to the next "<": go there directly.
    if (text[cursor.next] != u'<')
      cursor.next = static_cast<int>(Ops::FindFirstOf(text + cursor.next, end, u'<', u'<') - text);
    int kind = kXmlNodeError;
    if (m_bPlainTags && cursor.next < cursor.length && text[cursor.next] == u'<')
      kind = ScanPlainTag<Ops>(cursor, node);
    if (kind == kXmlNodeError) {
      XmlScanCursor general = cursor;
      general.reportLength = static_cast<int>(m_report.size());
      kind = ScanNode(general, scanned);
      cursor = general;
      node.start = scanned.start;
      node.length = scanned.length;
      node.flags = scanned.flags;
    }
    switch (kind) {
      case kXmlNodeStartTag:
        StartTag(node, cursor);
        break;
      case kXmlNodeEndTag:
        EndTag(node, cursor);
        break;
      case kXmlNodeError:
        MarkError();
        m_report += scanned.errors;
        break;
      case kXmlNodeEnd:
        CloseUnended(0, cursor.length);
        return m_next;
      default:
        break;  // text, whitespace, comments, CDATA, instructions, declarations
    }
  }
}

// Inlined into each instance of the loop: called out of line, a start or end tag cost 3-4% of the
// parse of the config-like benchmark document.
inline __attribute__((always_inline)) void Parser::StartTag(const XmlScanNode& node,
                                                            const XmlScanCursor& cursor) {
  if (m_next == m_index.Size()) m_index.Grow();
  const uint32_t f = m_next++;
  XmlElementEntry& e = m_index[f];
  e.start = static_cast<uint32_t>(node.start);
  e.length = static_cast<uint32_t>(node.length);
  e.tagLengths = static_cast<uint32_t>(node.length) & 0x3FFFFF;
  e.flagsLevel = static_cast<uint32_t>(m_depth) & kXmlLevelMask;
  e.parent = m_current;
  e.firstChild = e.nextSibling = 0;

  // Link as the last child of the current element.
  XmlElementEntry& parent = m_index[m_current];
  if (parent.firstChild == 0) {
    parent.firstChild = f;
    e.prevSibling = f;
    e.flagsLevel |= kXmlElemFirstChild;
  } else {
    XmlElementEntry& first = m_index[parent.firstChild];
    const uint32_t last = first.prevSibling;
    m_index[last].nextSibling = f;
    first.prevSibling = f;
    e.prevSibling = last;
  }
  if (!(node.flags & kXmlNodeEmptyElement)) {
    if (m_depth == m_stack.size()) m_stack.resize(2 * m_depth);
    m_stack[m_depth++] = {f, cursor.nameStart, cursor.nameEnd - cursor.nameStart};
    m_current = f;
  }
}

inline __attribute__((always_inline)) void Parser::EndTag(const XmlScanNode& node,
                                                          const XmlScanCursor& cursor) {
  const char16_t* name = m_text.data() + cursor.nameStart;
  const int nameLength = cursor.nameEnd - cursor.nameStart;
  for (size_t depth = m_depth; depth-- > 0;) {
    const OpenElement& open = m_stack[depth];
    if (open.nameLength != nameLength ||
        !SameName(m_text.data() + open.nameStart, name, nameLength, m_bIgnoreCase))
      continue;
    XmlElementEntry& e = m_index[open.elem];
    e.length = static_cast<uint32_t>(node.start + node.length) - e.start;
    e.tagLengths = (e.tagLengths & 0x3FFFFF) | (static_cast<uint32_t>(node.length) << 22);
    // The elements opened inside it and not closed end at their start tags; offset2 is the
    // offset just before this end tag's name.
    if (m_depth > depth + 1) CloseUnended(depth + 1, node.start + 1);
    m_current = e.parent;
    m_depth = depth;
    return;
  }
  MarkError();
  CXmlDocument::AddReportEntry(m_report, u"lone_end_tag", std::u16string(name, nameLength).c_str(),
                               0, node.start);
}

void Parser::CloseUnended(size_t keep, int offset2) {
  if (m_depth <= keep) return;
  m_index[0].flagsLevel |= kXmlDocHasErrors;
  for (size_t depth = m_depth; depth-- > keep;) {
    const OpenElement& open = m_stack[depth];
    XmlElementEntry& u = m_index[open.elem];
    XmlElementEntry& parent = m_index[u.parent];
    u.flagsLevel |= kXmlElemUnended;
    u.tagLengths &= 0x3FFFFF;
    u.length = u.tagLengths;
    if (u.flagsLevel & kXmlElemHasError) {
      u.flagsLevel &= ~kXmlElemHasError;
      parent.flagsLevel |= kXmlElemHasError;
    }
    // The children follow u in its parent's list; u is its parent's last child because it
    // was still open. Their parent links are set once for the whole batch below.
    if (u.firstChild) {
      XmlElementEntry& first = m_index[u.firstChild];
      const uint32_t last = first.prevSibling;
      u.nextSibling = u.firstChild;
      first.prevSibling = open.elem;
      first.flagsLevel &= ~kXmlElemFirstChild;
      m_index[parent.firstChild].prevSibling = last;
      u.firstChild = 0;
    }
    CXmlDocument::AddReportEntry(
        m_report, u"unended_start_tag",
        std::u16string(m_text.data() + open.nameStart, open.nameLength).c_str(), 0,
        static_cast<int>(u.start), offset2);
  }
  // Everything after the lowest unended element in its parent's list was moved there.
  const uint32_t bottom = m_stack[keep].elem;
  const uint32_t newParent = m_index[bottom].parent;
  for (uint32_t n = m_index[bottom].nextSibling; n; n = m_index[n].nextSibling)
    m_index[n].parent = newParent;
  m_depth = keep;
}

uint32_t RunScalar(Parser& parser, int docFlags) {
  return parser.Run<xmlsimd::ScalarOps>(docFlags);
}

#if KF_XML_X86
KF_XML_TARGET_SSE2 uint32_t RunSse2(Parser& parser, int docFlags) {
  return parser.Run<xmlsimd::Sse2Ops>(docFlags);
}
#endif

#if KF_XML_AVX512
// Its 512-bit work is in PlainStartTagEndAvx512, out of the loop (XmlPlainTag.h): the loop
// itself is the x86-64 baseline's, as the SSE2 one (3% faster than compiled for AVX-512).
uint32_t RunAvx512(Parser& parser, int docFlags) {
  return parser.Run<xmlsimd::Avx512Ops>(docFlags);
}
#endif

// The loop for the vector level in use.
uint32_t RunOnLevelInUse(Parser& parser, int docFlags) {
  switch (xmlsimd::OpsInUse()) {
#if KF_XML_AVX512
    case xmlsimd::Ops::kAvx512:
      return RunAvx512(parser, docFlags);
#endif
#if KF_XML_X86
    case xmlsimd::Ops::kSse2:
      return RunSse2(parser, docFlags);
#endif
    default:
      return RunScalar(parser, docFlags);
  }
}

}  // namespace

bool CXmlDocument::Parse() {
  return ParseWith(true);
}

bool CXmlDocument::ParseNodeByNode() {
  return ParseWith(false);
}

bool CXmlDocument::ParseWith(bool plainTags) {
  ResetPosition();
  const uint32_t length = static_cast<uint32_t>(text.size());
  index.Reserve(length / 64 + 8);
  index[0] = XmlElementEntry{};
  nextIndex = 1;
  if (length == 0) return IsCleanDocument();

  Parser parser(report, index, text, flags, plainTags);
  nextIndex = RunOnLevelInUse(parser, flags);

  index[0].length = length;
  if (nextIndex == 1) {
    AddReportEntry(report, u"no_root_element", nullptr, 0, -1);
  } else if (index[index[0].firstChild].nextSibling) {
    AddReportEntry(report, u"root_has_sibling", nullptr, 0, -1);
  }
  // The index was sized from the text length; keep only what the elements use.
  index.Trim(nextIndex);
  ResetPosition();
  return IsCleanDocument();
}
