/*
 * Drives CXmlDocument and its element index through parsing, navigation, attribute access, report
 * writing and text composition. Most tests hand markup to the constructor and then read the
 * results: index entries by number, the report as a string, or a cursor moved with FindElement,
 * EnterElement and LeaveElement. Entry 0 stands for the document and elements count from 1 in the
 * order of their start tags, so the expected numbers depend on the exact text. After a parse no
 * element is current, so FindElement has to succeed before EnterElement or GetAttribute can give
 * anything.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "xml/XmlDocument.h"
#include "xml_test_util.h"

using xmltest::Narrow;

namespace {

// ---------------------------------------------------------------------------------------------
// Parse: the element index and the report

struct Entry {
  // Expected values for one index entry. startTag and endTag are lengths in UTF-16 units, not
  // offsets, with endTag 0 where there is no end tag. The last four fields are element numbers:
  // parent 0 is the document, while 0 in firstChild or next means there is none.
  uint32_t start, length, startTag, endTag, level, flags, parent, firstChild, next, prev;
};

// Compares with EXPECT so that one run shows all differing fields of an entry, and the trace tells
// which entry it was, since failures point at lines in this helper. The entry must exist; n is not
// checked here.
void ExpectEntry(const CXmlDocument& doc, uint32_t n, const Entry& want) {
  SCOPED_TRACE("entry " + std::to_string(n));
  const XmlElementEntry& e = doc.Index()[n];
  EXPECT_EQ(e.start, want.start);
  EXPECT_EQ(e.length, want.length);
  EXPECT_EQ(e.StartTagLength(), want.startTag);
  EXPECT_EQ(e.EndTagLength(), want.endTag);
  EXPECT_EQ(e.Level(), want.level);
  // Level and flags share one word, so the level bits are masked off and want.flags lists flag
  // bits only.
  EXPECT_EQ(e.flagsLevel & ~kXmlLevelMask, want.flags);
  EXPECT_EQ(e.parent, want.parent);
  EXPECT_EQ(e.firstChild, want.firstChild);
  EXPECT_EQ(e.nextSibling, want.next);
  EXPECT_EQ(e.prevSibling, want.prev);
}

TEST(XmlParse, IndexesNestedElements) {
  CXmlDocument doc(u"<a><b/><c></c></a>");
  EXPECT_TRUE(doc.IsCleanDocument());
  EXPECT_EQ(doc.GetReport(), u"");
  ASSERT_EQ(doc.ElementCount(), 4u);
  EXPECT_EQ(doc.Index()[0].length, 18u);
  EXPECT_EQ(doc.Index()[0].firstChild, 1u);
  // The length covers both tags and the content: 3 + 4 + 7 + 4 = 18. A first child's prev names
  // the last sibling, so a, alone at the top, names itself (1) and b names c (3). The last
  // sibling's next is 0.
  ExpectEntry(doc, 1, {0, 18, 3, 4, 0, kXmlElemFirstChild, 0, 2, 0, 1});
  ExpectEntry(doc, 2, {3, 4, 4, 0, 1, kXmlElemFirstChild, 1, 0, 3, 3});
  ExpectEntry(doc, 3, {7, 7, 3, 4, 1, 0, 1, 0, 0, 2});
}

TEST(XmlParse, ClosesUnendedElementsAtTheirStartTags) {
  // b gets no end tag: it ends at its start tag and stays a child of a.
  CXmlDocument doc(u"<a><b></a>");
  EXPECT_FALSE(doc.IsCleanDocument());
  // offset is where b starts. offset2 is one unit past the "<" of the end tag that forces b
  // closed: </a> starts at 6, which gives 7.
  EXPECT_EQ(doc.GetReport(), u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"7\"/>");
  // The document's own entry carries the error flag for the parse as a whole.
  EXPECT_TRUE(doc.Index()[0].flagsLevel & kXmlDocHasErrors);
  ExpectEntry(doc, 1, {0, 10, 3, 4, 0, kXmlElemFirstChild, 0, 2, 0, 1});
  ExpectEntry(doc, 2, {3, 3, 3, 0, 1, kXmlElemFirstChild | kXmlElemUnended, 1, 0, 0, 2});

  // c, b's child, becomes b's next sibling under a.
  CXmlDocument moved(u"<a><b><c/><d></d></a>");
  ExpectEntry(moved, 2, {3, 3, 3, 0, 1, kXmlElemFirstChild | kXmlElemUnended, 1, 0, 3, 4});
  // c keeps level 2, the depth at which it was written, although its parent is now a. Code that
  // derives depth from parent links would therefore get another answer than Level().
  ExpectEntry(moved, 3, {6, 4, 4, 0, 2, 0, 1, 0, 4, 2});
  ExpectEntry(moved, 4, {10, 7, 3, 4, 2, 0, 1, 0, 0, 3});
  ASSERT_TRUE(moved.FindElement(u"a"));
  ASSERT_TRUE(moved.EnterElement());
  // With a null name each FindElement call steps to the next sibling, so the loop collects a's
  // whole child list and ends when the call fails.
  std::u16string names;
  while (moved.FindElement(nullptr)) names += moved.GetElementName(moved.CurrentElement());
  EXPECT_EQ(names, u"bcd");
}

// Several unended levels at once, and at the end of the text: all children end up, in order,
// in the list of the lowest element that stays, with that element as their parent.
TEST(XmlParse, FlattensNestedUnendedElements) {
  // The </r> at 24 closes e, d and a, innermost first, which sets the order of the events and
  // their shared offset2 of 25. z is a second top-level element and adds root_has_sibling.
  CXmlDocument doc(u"<r><a><b><c/></b><d><e>x</r><z/>");
  EXPECT_EQ(doc.GetReport(),
            u"<unended_start_tag tagname=\"e\" offset=\"20\" offset2=\"25\"/>"
            u"<unended_start_tag tagname=\"d\" offset=\"17\" offset2=\"25\"/>"
            u"<unended_start_tag tagname=\"a\" offset=\"3\" offset2=\"25\"/>"
            u"<root_has_sibling/>");
  // Moving elements changes links only: the numbers still follow the start tags, so b stays 3 even
  // though it is no longer inside a.
  const char16_t* order = u"rabcdez";
  for (uint32_t n = 1; n <= 7; ++n)
    EXPECT_EQ(doc.GetElementName(n), std::u16string(1, order[n - 1]));
  // r's children: a, b, d, e (c stays b's child).
  uint32_t expectParent[] = {0, 0, 1, 1, 3, 1, 1, 0};
  // Indexed by element number, with slot 0 unused. b and d were written inside a, and e inside d,
  // yet all three now have r (1) as parent.
  for (uint32_t n = 1; n <= 7; ++n) EXPECT_EQ(doc.Index()[n].parent, expectParent[n]) << n;
  EXPECT_EQ(doc.Index()[1].firstChild, 2u);
  EXPECT_EQ(doc.Index()[2].nextSibling, 3u);
  EXPECT_EQ(doc.Index()[3].nextSibling, 5u);
  EXPECT_EQ(doc.Index()[5].nextSibling, 6u);
  EXPECT_EQ(doc.Index()[6].nextSibling, 0u);
  EXPECT_EQ(doc.Index()[2].prevSibling, 6u);  // the first child names the last
  // b and e come first inside a and d as written, but in r's merged list only a is first. A flag
  // left on either would mark a false start in the middle of the list.
  for (uint32_t n : {3u, 5u, 6u}) EXPECT_FALSE(doc.Index()[n].flagsLevel & kXmlElemFirstChild);

  // Here the text itself runs out, so offset2 is its length, 9. With a unended as well, all three
  // land directly under the document, which is why a text with one outermost tag still reports
  // root_has_sibling.
  CXmlDocument open(u"<a><b><c>");
  EXPECT_EQ(open.GetReport(),
            u"<unended_start_tag tagname=\"c\" offset=\"6\" offset2=\"9\"/>"
            u"<unended_start_tag tagname=\"b\" offset=\"3\" offset2=\"9\"/>"
            u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"9\"/>"
            u"<root_has_sibling/>");
  for (uint32_t n = 1; n <= 3; ++n) EXPECT_EQ(open.Index()[n].parent, 0u);
}

// Each text is paired with its exact report, so the order of events counts too. For <A></a> the
// end tag at 3 matches nothing and is reported first; A is reported as unended only when the text
// ends at 7. In <a b=c/> the unquoted value takes the slash, which leaves a start tag without an
// end. Empty text is not clean, yet it reports nothing.
TEST(XmlParse, ReportsMarkupProblems) {
  struct Case {
    const char16_t* text;
    bool clean;
    const char16_t* report;
  } cases[] = {
      {u"", false, u""},
      {u"  text only ", false, u"<no_root_element/>"},
      {u"<?xml version=\"1.0\"?>\n<!DOCTYPE a>\n<!-- c --><a>t<![CDATA[<x>]]><?p?></a>\n", true,
       u""},
      {u"</x><a/>", false, u"<lone_end_tag tagname=\"x\" offset=\"0\"/>"},
      {u"<a/><b/>", false, u"<root_has_sibling/>"},
      {u"< a>", false, u"<first_tag_syntax offset=\"0\"/><no_root_element/>"},
      {u"<r><1></r>", false, u"<first_tag_syntax offset=\"3\"/>"},
      {u"<r><!x></r>", false, u"<exclamation_tag_syntax offset=\"3\"/>"},
      {u"<r><!-x></r>", false, u"<comment_tag_syntax offset=\"3\"/>"},
      {u"<r><![x></r>", false, u"<cdata_section_syntax offset=\"3\"/>"},
      // An "=" right after the "=" that makes the node an error is not a first "=", so the
      // quote after it opens no value.
      {u"<r/><=='>", false, u"<first_tag_syntax offset=\"4\"/>"},
      {u"<r/><!-=='>", false, u"<comment_tag_syntax offset=\"4\"/>"},
      {u"<r><1><2></r>", false,
       u"<first_tag_syntax offset=\"3\"/><first_tag_syntax offset=\"6\"/>"},
      {u"<r/><!-- x", false, u"<unterminated_tag_syntax type=\"comment\" offset=\"4\"/>"},
      {u"<a b=c/>", false, u"<unended_start_tag tagname=\"a\" offset=\"0\" offset2=\"8\"/>"},
      {u"<A></a>", false,
       u"<lone_end_tag tagname=\"a\" offset=\"3\"/>"
       u"<unended_start_tag tagname=\"A\" offset=\"0\" offset2=\"7\"/>"},
      {u"<ab></a></ab>", false, u"<lone_end_tag tagname=\"a\" offset=\"4\"/>"},
      {u"<a></ab></a>", false, u"<lone_end_tag tagname=\"ab\" offset=\"3\"/>"},
      {u"<a x='&lt;\"'>\u7B2C</a >", true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    // Parsing goes on after a problem: <r><1><2></r> yields events for both offsets 3 and 6, and r
    // still closes normally.
    CXmlDocument doc(c.text);
    EXPECT_EQ(doc.IsCleanDocument(), c.clean);
    EXPECT_EQ(Narrow(doc.GetReport()), Narrow(c.report));
  }
}

TEST(XmlParse, MarksTheElementsThatHoldErrors) {
  // The stray </x> lies directly in b (element 2), so b alone is marked and its parent a (element
  // 1) is not.
  CXmlDocument doc(u"<a><b></x><c/></b></a>");
  EXPECT_EQ(doc.Index()[2].flagsLevel & kXmlElemHasError, kXmlElemHasError);
  EXPECT_EQ(doc.Index()[1].flagsLevel & kXmlElemHasError, 0u);
  // The mark of an unended element moves to its parent.
  CXmlDocument moved(u"<a><b></x></a>");
  EXPECT_EQ(moved.Index()[2].flagsLevel & kXmlElemHasError, 0u);
  EXPECT_EQ(moved.Index()[1].flagsLevel & kXmlElemHasError, kXmlElemHasError);
}

TEST(XmlParse, NamesMatchWithoutCaseOnlyWithTheFlag) {
  // The flag must be set before Parse, so the text is assigned by hand instead of being given to
  // the constructor. It affects three steps here: matching </config> to <Config>, finding
  // elements, and finding attributes.
  CXmlDocument doc;
  doc.flags = kXmlDocIgnoreCase;
  doc.text = u"<Config><ITEM A='1'/></config>";
  EXPECT_TRUE(doc.Parse());
  ASSERT_TRUE(doc.FindElement(u"CONFIG"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement(u"item"));
  EXPECT_EQ(doc.GetAttribute(u"a"), u"1");
}

// Far more elements than the first sizing of the index (one per 64 units) and more than one
// segment: every entry stays where it was written while the index grows.
TEST(XmlParse, IndexGrowsAcrossSegments) {
  // The text is 3 + 4 * 150000 + 4 = 600007 units long, so one entry per 64 units gives about 9375
  // entries to start with, against 150002 needed.
  std::u16string text = u"<r>";
  const int count = 150000;
  for (int i = 0; i < count; ++i) text += u"<i/>";
  text += u"</r>";
  CXmlDocument doc(text.c_str());
  ASSERT_TRUE(doc.IsCleanDocument());
  // The two extra entries are the document (0) and r (1), so the i elements run from 2 to count +
  // 1.
  ASSERT_EQ(doc.ElementCount(), uint32_t(count + 2));
  EXPECT_EQ(doc.Index().Size(), doc.ElementCount());  // nothing past the elements is kept
  // The numbers lie on both sides of the first segment boundary at 65536, on the second at 131072,
  // and at both ends of the list. Each <i/> takes 4 units after the 3 of <r>, so element 65536
  // starts at 3 + 4 * 65534 = 262139.
  for (uint32_t n : {2u, 65535u, 65536u, 65537u, 131072u, uint32_t(count + 1)}) {
    EXPECT_EQ(doc.Index()[n].start, 3 + 4 * (n - 2)) << n;
    EXPECT_EQ(doc.Index()[n].parent, 1u);
  }
  EXPECT_EQ(doc.Index()[2].prevSibling, uint32_t(count + 1));
}

// Parse reads plain tags without the general scanner (whole windows of a start tag at a time);
// every document must come out as the scanner alone reads it: same index, same report. The
// pieces make tags that run across windows, values holding markup characters, quotes and "="
// out of place, 0 units and non-ASCII units beside the special ones.
TEST(XmlParse, ShortcutForPlainTagsAgreesWithTheScanner) {
  const std::u16string value(40, u'v');
  // The 0 unit is built with a count because a string made from a plain literal would end before
  // it. Tags, quotes and comments are split into separate pieces so that random joins leave many
  // of them open or misplaced.
  const std::u16string pieces[] = {u"<a",
                                   u"<b",
                                   u"</a>",
                                   u"</b>",
                                   u">",
                                   u"/>",
                                   u"/",
                                   u" ",
                                   u"\t",
                                   u"\n",
                                   u"=",
                                   u"\"",
                                   u"'",
                                   u"x",
                                   u"\u00E9",
                                   u"\u4E2D",
                                   u"\uFF1E",
                                   u"\u8000",
                                   std::u16string(1, u'\0'),
                                   u"<!--",
                                   u"-->",
                                   u"<?p",
                                   u"?>",
                                   u" k=\"" + value + u"\"",
                                   u" k='" + value + u"'",
                                   u"=\">\"",
                                   u"\x01",
                                   u"\"" + value,
                                   std::u16string(70, u'n')};
  // A fixed seed repeats the same documents from run to run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 rng(15);
  std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    for (int n = std::uniform_int_distribution<int>(1, 120)(rng); n > 0; --n)
      text += pieces[pick(rng)];
    CXmlDocument doc, reference;
    // Assigning to text keeps the 0 units that a bare pointer could not carry past the first one,
    // and lets the flags be set before either parse starts.
    doc.text = reference.text = text;
    doc.flags = reference.flags = round % 2 ? kXmlDocIgnoreCase : 0;
    // The same input goes through both ways of parsing, and ParseNodeByNode supplies the expected
    // result. ASSERT ends the test at the first disagreement, which also keeps the entry loop
    // below from running over indexes of different sizes.
    ASSERT_EQ(doc.Parse(), reference.ParseNodeByNode());
    ASSERT_EQ(Narrow(doc.GetReport()), Narrow(reference.GetReport())) << Narrow(text);
    ASSERT_EQ(doc.ElementCount(), reference.ElementCount()) << Narrow(text);
    // Starts at 0 so that the document's own entry and its flags are compared too. Comparing raw
    // bytes covers fields that have no accessor check here.
    for (uint32_t n = 0; n < doc.ElementCount(); ++n)
      ASSERT_EQ(std::memcmp(&doc.Index()[n], &reference.Index()[n], sizeof(XmlElementEntry)), 0)
          << "element " << n << " of " << Narrow(text);
  }
}

// Size here counts the entries that have room, not the elements in use. Grow adds half of the
// present size: 8 becomes 12, and 60000 becomes 90000, of which 65536 fit the first segment and
// 24464 go to the second. Values are written at the last entries before each change of size to
// show that they survive it.
TEST(XmlIndex, GrowsByHalfAndFillsSegmentsBeforeAddingOne) {
  XmlElementIndex index;
  index.Reserve(8);
  EXPECT_EQ(index.Size(), 8u);
  index.Grow();
  EXPECT_EQ(index.Size(), 12u);
  index.Reserve(60000);
  index[59999].start = 7;
  index.Grow();  // 90000: the first segment is filled out, a second one holds the rest
  EXPECT_EQ(index.Size(), 90000u);
  EXPECT_EQ(index[59999].start, 7u);
  // 300000 entries need four full segments (262144) and part of a fifth, so a single call has to
  // add several.
  index.Reserve(300000);  // one segment per step
  EXPECT_EQ(index.Size(), 300000u);
  index[131073].start = 9;
  index.Trim(131074);  // two whole segments and two entries of a third are kept
  EXPECT_EQ(index.Size(), 131074u);
  EXPECT_EQ(index[59999].start, 7u);
  EXPECT_EQ(index[131073].start, 9u);
  // 131074 + 65537 = 196611, which is 3 * 65536 + 3.
  index.Grow();                      // growth goes on from the trimmed size
  EXPECT_EQ(index.Size(), 196611u);  // the third segment is filled out, a fourth holds 3
  index.Release();
  EXPECT_TRUE(index.Empty());
}

// ---------------------------------------------------------------------------------------------
// Navigation and attributes

TEST(XmlNavigation, WalksSiblingsByName) {
  // FindElement searches onward from the current element and skips other names, so x is passed
  // over between the two items. A failed search leaves the cursor where it was, which lets a
  // caller loop until false and still read the last match.
  CXmlDocument doc(u"<config><item n='1'/><x/><item n='2'><i/></item></config>");
  ASSERT_TRUE(doc.FindElement(u"config"));
  ASSERT_TRUE(doc.EnterElement());
  ASSERT_TRUE(doc.FindElement(u"item"));
  EXPECT_EQ(doc.GetAttribute(u"n"), u"1");
  ASSERT_TRUE(doc.FindElement(u"item"));
  EXPECT_EQ(doc.GetAttribute(u"n"), u"2");
  EXPECT_FALSE(doc.FindElement(u"item"));
  EXPECT_EQ(doc.GetAttribute(u"n"), u"2");  // stays on the second item

  // Into the second item and back out.
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_TRUE(doc.FindElement(u"i"));
  EXPECT_FALSE(doc.FindElement(u"i"));
  // Leaving makes the entered element current again, so its attributes can be read without a new
  // search. At the top level there is nothing to leave, hence the final false.
  ASSERT_TRUE(doc.LeaveElement());
  EXPECT_EQ(doc.GetAttribute(u"n"), u"2");
  ASSERT_TRUE(doc.LeaveElement());
  EXPECT_EQ(doc.GetElementName(doc.CurrentElement()), u"config");
  EXPECT_FALSE(doc.LeaveElement());
}

TEST(XmlNavigation, EntersElementsWithoutChildren) {
  CXmlDocument doc(u"<a/>");
  EXPECT_FALSE(doc.EnterElement());  // no current element
  ASSERT_TRUE(doc.FindElement(u"a"));
  // An element without children can be entered, but then nothing is current: a further
  // EnterElement and any search fail until LeaveElement goes back to a.
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_FALSE(doc.EnterElement());
  EXPECT_FALSE(doc.FindElement(nullptr));
  ASSERT_TRUE(doc.LeaveElement());
  EXPECT_EQ(doc.CurrentElement(), 1u);
  // Entering again returns to the child left from (none here).
  ASSERT_TRUE(doc.EnterElement());
  EXPECT_EQ(doc.CurrentElement(), 0u);
}

TEST(XmlNavigation, MatchesWholeNamesOnly) {
  struct Case {
    const char16_t* name;
    bool found;
  } cases[] = {{u"item", true},  {u"ite", false}, {u"items", false},
               {u"ITEM", false}, {u"", true},     {nullptr, true}};
  // Each case parses anew because a successful search moves the cursor. Both the empty and the
  // null name match any element, and the tab ends the name just as a space would.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? Narrow(c.name) : "null");
    CXmlDocument doc(u"<item\tx='1'/>");
    EXPECT_EQ(doc.FindElement(c.name), c.found);
  }
  // Having two roots makes the document unclean, but both stay in the index and can be found.
  CXmlDocument siblings(u"<a/><b/>");
  EXPECT_FALSE(siblings.IsCleanDocument());
  EXPECT_TRUE(siblings.FindElement(u"b"));
  // The element name ends at the semicolon, so this one is found as a.
  CXmlDocument odd(u"<a;b/>");
  EXPECT_TRUE(odd.FindElement(u"a"));
}

// An unquoted value runs up to white space or ">", so b=c/ gives "c/". An attribute without a
// value returns its own name, which tells it apart from a missing one, whose result is empty. Of
// two attributes with the same name the first is read, and references in values are decoded.
TEST(XmlNavigation, ReadsAttributes) {
  struct Case {
    const char16_t* text;
    const char16_t* name;
    const char16_t* value;
  } cases[] = {
      {u"<a b='x>y'/>", u"b", u"x>y"},
      {u"<a b='&lt;1&gt;'>", u"b", u"<1>"},
      {u"<a b=c/>", u"b", u"c/"},
      {u"<a b=c />", u"b", u"c"},
      {u"<a x y='1'>", u"x", u"x"},
      {u"<a x y='1'>", u"y", u"1"},
      {u"<a x y='1'>", u"z", u""},
      {u"<a x/>", u"x", u"x"},
      {u"<a x 'q'>", u"x", u"x"},
      {u"<a b = \"1\" c='2'>", u"c", u"2"},
      {u"<a b=\"it's\" c='say \"x\"'>", u"b", u"it's"},
      {u"<a b=\"it's\" c='say \"x\"'>", u"c", u"say \"x\""},
      {u"<a b='1' b='2'>", u"b", u"1"},
      {u"<a bb='1' b='2'>", u"b", u"2"},
      {u"<a b='1'/><c d='2'/>", u"d", u""},  // attributes of the next element are not read
      {u"<a b=' \t1 '>", u"b", u" \t1 "},    // values are not trimmed
      {u"<a a='1'>", u"a", u"1"},            // the tag name is not an attribute
      {u"<?a b='1'?><a/>", u"b", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.text) + " " + Narrow(c.name));
    CXmlDocument doc(c.text);
    EXPECT_EQ(doc.GetAttribute(c.name), u"");  // no current element after a parse
    // If nothing can be found there is no element to read from, so such a case may only expect an
    // empty value.
    if (!doc.FindElement(nullptr)) {
      EXPECT_EQ(std::u16string(c.value), u"");
      continue;
    }
    EXPECT_EQ(Narrow(doc.GetAttribute(c.name)), Narrow(c.value));
  }
  CXmlDocument doc(u"<a b='1'/>");
  ASSERT_TRUE(doc.FindElement(u"a"));
  EXPECT_EQ(doc.GetAttribute(nullptr), u"");
}

TEST(XmlDocument, SetTextReplacesTextReportAndIndex) {
  CXmlDocument doc(u"<a/><b/>");
  EXPECT_NE(doc.GetReport(), u"");
  EXPECT_TRUE(doc.SetText(u"<c/>"));
  EXPECT_EQ(doc.GetReport(), u"");
  EXPECT_TRUE(doc.FindElement(u"c"));
  // A null text is refused with false, but it still clears the old text and elements, so nothing
  // of <c/> remains to be found.
  EXPECT_FALSE(doc.SetText(nullptr));
  EXPECT_EQ(doc.text, u"");
  EXPECT_FALSE(doc.FindElement(nullptr));
}

// ---------------------------------------------------------------------------------------------
// Result report

TEST(XmlReport, RecordsEventsWithTheirAttributes) {
  std::u16string report;
  CXmlDocument::AddReportEntry(report, u"read", u"UTF-8", kXmlReportEncoding | kXmlReportLength, 5);
  // With the update flag the existing read entry is rewritten instead of a second one being added.
  // The number -1 means none, so length keeps its 5.
  CXmlDocument::AddReportEntry(report, u"read", u"X", kXmlReportUpdate | kXmlReportEncoding, -1);
  EXPECT_EQ(report, u"<read encoding=\"X\" length=\"5\"/>");

  // An update for an event that was never recorded adds nothing.
  CXmlDocument::AddReportEntry(report, u"missing", u"X", kXmlReportUpdate | kXmlReportType, 1);
  EXPECT_EQ(report, u"<read encoding=\"X\" length=\"5\"/>");

  CXmlDocument::AddReportEntry(report, u"file_error", u"a<\"b\"&'c'", kXmlReportMsg | kXmlReportN,
                               -3);
  // Without flags the text becomes tagname and the numbers become offset and offset2. The flags
  // pick other attribute names, such as msg, n or count.
  CXmlDocument::AddReportEntry(report, u"u", u"t", 0, 1, 2);
  CXmlDocument::AddReportEntry(report, u"v", nullptr, kXmlReportCount, 4);
  CXmlDocument::AddReportEntry(report, u"w", nullptr, 0, -1);
  EXPECT_EQ(report,
            u"<read encoding=\"X\" length=\"5\"/>"
            u"<file_error msg=\"a&lt;&quot;b&quot;&amp;&apos;c&apos;\" n=\"-3\"/>"
            u"<u tagname=\"t\" offset=\"1\" offset2=\"2\"/><v count=\"4\"/><w/>");
  // The report is itself markup that the parser can read. The message was escaped when written,
  // and reading it back gives the original characters.
  CXmlDocument parsed(report.c_str());
  ASSERT_TRUE(parsed.FindElement(u"file_error"));
  EXPECT_EQ(parsed.GetAttribute(u"msg"), u"a<\"b\"&'c'");
}

TEST(XmlReport, StopsRecordingAtAThousandCharacters) {
  std::u16string report;
  // An entry is written whole while the report is still under 1000 units, so the result may end
  // somewhat above that. The inner assertion keeps the loop from running forever if recording
  // stops early.
  while (report.size() < 1000) {
    const size_t before = report.size();
    CXmlDocument::AddReportEntry(report, u"lone_end_tag", u"x", 0, 12345);
    ASSERT_GT(report.size(), before);
  }
  const std::u16string full = report;
  CXmlDocument::AddReportEntry(report, u"w", nullptr, 0, -1);
  EXPECT_EQ(report, full);
  // Past the limit updates are dropped as well, even though a lone_end_tag entry exists.
  CXmlDocument::AddReportEntry(report, u"lone_end_tag", u"y", kXmlReportUpdate, -1);
  EXPECT_EQ(report, full);
}

// Scanner events go through the same limit as every other event of a parse.
TEST(XmlReport, SyntaxErrorsStopAtTheLimitToo) {
  std::u16string text = u"<r>";
  std::u16string expected;
  for (int i = 0; i < 100; ++i) {
    // The expected report is built by the same function. text.size() is the offset of the <1>
    // about to be appended, so the entries carry 3, 6, 9 and so on.
    CXmlDocument::AddReportEntry(expected, u"first_tag_syntax", nullptr, 0,
                                 static_cast<int>(text.size()));
    text += u"<1>";
  }
  text += u"</r>";
  CXmlDocument doc(text.c_str());
  // A hundred entries of at least 30 units would far exceed this bound, so it proves that the
  // limit took effect. The 40 allows for the last entry, which starts below the limit and is at
  // most 32 units long.
  EXPECT_LT(expected.size(), kXmlReportLimit + 40);
  EXPECT_EQ(Narrow(doc.GetReport()), Narrow(expected));
}

TEST(XmlReport, ComposesWithAddElementAndSetAttribute) {
  CXmlDocument doc(u"<a x='1'/>");
  ASSERT_TRUE(doc.AddElement(u"b", u"", 2));
  EXPECT_EQ(doc.text, u"<a x='1'/><b/>");
  // Rewriting a's value makes the text longer, so later elements move: b starts at 10 before these
  // calls and at 22 once x and y are written. Setting z on element 2 works only if the index
  // follows each edit.
  ASSERT_TRUE(doc.SetAttribute(1, u"x", u"2\""));
  ASSERT_TRUE(doc.SetAttribute(1, u"y", u"3"));
  ASSERT_TRUE(doc.SetAttribute(2, u"z", u""));
  EXPECT_EQ(doc.text, u"<a x=\"2&quot;\" y=\"3\"/><b z=\"\"/>");
  CXmlDocument bare(u"<a x><b/></a>");
  // An attribute that had no value receives one in place, and is not added a second time.
  ASSERT_TRUE(bare.SetAttribute(1, u"x", u"v"));
  EXPECT_EQ(bare.text, u"<a x=\"v\"><b/></a>");
  // There is no element 9, so the call returns false.
  EXPECT_FALSE(bare.SetAttribute(9, u"x", u"v"));
}

}  // namespace
