// Parse of arbitrary UTF-16 text (the input's bytes as little-endian units), then every
// invariant of the element index, the scanner's cutting of the text and navigation, and the
// same index and report from the general scanner alone, searching unit by unit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/simd.h"
#include "xml/XmlDocument.h"

namespace {

#define CHECK(cond)                \
  do {                             \
    if (!(cond)) __builtin_trap(); \
  } while (0)

std::u16string Units(const uint8_t* data, size_t size) {
  std::u16string text(size / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  return text;
}

// The nodes follow each other without gaps up to the end of the text.
void CheckScan(const std::u16string& text) {
  XmlScanCursor cursor;
  cursor.text = text.c_str();
  cursor.length = static_cast<int>(text.size());
  XmlScanNode node;
  int expected = 0;
  while (ScanNode(cursor, node) != kXmlNodeEnd) {
    CHECK(node.start == expected && node.length > 0);
    expected = node.start + node.length;
    CHECK(expected <= cursor.length && cursor.next == expected);
  }
  CHECK(expected == cursor.length || text[expected] == 0);
}

// Every element is reached exactly once from the document through the child lists, and the
// links agree with each other.
uint32_t CheckSubtree(const CXmlDocument& doc, uint32_t parent) {
  const XmlElementIndex& index = doc.Index();
  const uint32_t first = index[parent].firstChild;
  if (!first) return 0;
  CHECK(index[first].flagsLevel & kXmlElemFirstChild);
  uint32_t count = 0, prev = 0, n = first;
  for (; n; prev = n, n = index[n].nextSibling) {
    CHECK(n < doc.ElementCount() && index[n].parent == parent);
    CHECK(n == first ||
          (index[n].prevSibling == prev && !(index[n].flagsLevel & kXmlElemFirstChild)));
    CHECK(index[n].start + index[n].length <= doc.text.size());
    CHECK(index[n].StartTagLength() <= index[n].length);
    count += 1 + CheckSubtree(doc, n);
    CHECK(count < doc.ElementCount());
  }
  CHECK(index[first].prevSibling == prev);
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CXmlDocument doc;
  doc.text = Units(data, size);
  if (size % 2) doc.flags = kXmlDocIgnoreCase;  // the odd byte picks the name comparison
  const bool clean = doc.Parse();

  // Parse's shortcut for plain tags at the vector level in use (KF_SIMD) gives what the general
  // scanner gives with its unit-by-unit searches.
  CXmlDocument reference;
  reference.text = doc.text;
  reference.flags = doc.flags;
  const plat::SimdLevel level = plat::SimdLevelInUse();
  plat::CapSimdLevel(plat::SimdLevel::kScalar);
  CHECK(reference.ParseNodeByNode() == clean);
  plat::CapSimdLevel(level);
  CHECK(reference.GetReport() == doc.GetReport());
  CHECK(reference.ElementCount() == doc.ElementCount());
  for (uint32_t n = 0; n < doc.ElementCount(); ++n)
    CHECK(std::memcmp(&reference.Index()[n], &doc.Index()[n], sizeof(XmlElementEntry)) == 0);
  CheckScan(doc.text);
  const uint32_t reached = CheckSubtree(doc, 0);
  CHECK(reached + 1 == doc.ElementCount());
  CHECK(!clean || doc.GetReport().empty());

  // Walk the whole tree by navigation, reading an attribute on the way.
  int steps = 0;
  while (steps < 10000) {
    if (doc.FindElement(nullptr)) {
      doc.GetAttribute(u"a");
      doc.EnterElement();
    } else if (!doc.LeaveElement()) {
      break;
    }
    ++steps;
  }

  // The report is itself markup without errors.
  CXmlDocument report(doc.GetReport().c_str());
  CHECK(!(report.Index()[0].flagsLevel & kXmlDocHasErrors));
  return 0;
}
