#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "xml/XmlScanner.h"
#include "xml/XmlSimd.h"
#include "xml_test_util.h"

using xmltest::Narrow;

namespace {

// The nodes of a text as "kind@start+length", with "/" for empty elements, and the names the
// scanner collected for tags and instructions in brackets; the error texts joined.
struct Scanned {
  std::string nodes;
  std::string errors;
};

Scanned ScanAll(const std::u16string& text) {
  XmlScanCursor cursor;
  cursor.text = text.c_str();
  cursor.length = static_cast<int>(text.size());
  XmlScanNode node;
  Scanned out;
  for (int guard = 0; guard < 100; ++guard) {
    int kind = ScanNode(cursor, node);
    if (kind == kXmlNodeEnd) break;
    if (!out.nodes.empty()) out.nodes += ' ';
    out.nodes +=
        std::to_string(kind) + "@" + std::to_string(node.start) + "+" + std::to_string(node.length);
    if (node.flags & kXmlNodeEmptyElement) out.nodes += "/";
    if (kind == kXmlNodeStartTag || kind == kXmlNodeEndTag || kind == kXmlNodeProcessingInstruction)
      out.nodes +=
          "[" + Narrow(text.substr(cursor.nameStart, cursor.nameEnd - cursor.nameStart)) + "]";
    out.errors += Narrow(node.errors);
    EXPECT_EQ(cursor.next, node.start + node.length);
  }
  return out;
}

struct ScanCase {
  const char16_t* text;
  const char* nodes;
  const char* errors;
};

TEST(XmlScanner, CutsTextIntoNodes) {
  const ScanCase cases[] = {
      {u"<a><b/><c></c></a>", "1@0+3[a] 1@3+4/[b] 1@7+3[c] 0@10+4[c] 0@14+4[a]", ""},
      // Text ends before "<" or just after ">"; a first ">" only makes the node text.
      {u"a>b<c/>", "2@0+2 2@2+1 1@3+4/[c]", ""},
      {u">a>b", "2@0+3 2@3+1", ""},
      {u" \t\r\n<a/> ", "4@0+4 1@4+4/[a] 4@8+1", ""},
      {u" x>y", "2@0+3 2@3+1", ""},
      {u"  ", "4@0+2", ""},
      // Empty elements: "/" right before ">" after the name, a space or a quote.
      {u"<a />", "1@0+5/[a]", ""},
      {u"<a b='1'/>", "1@0+10/[a]", ""},
      {u"<a b=\"1\"/>", "1@0+10/[a]", ""},
      {u"<a b=c/>", "1@0+8[a]", ""},
      {u"<a/ >", "1@0+5[a]", ""},
      {u"<a b= />", "1@0+8/[a]", ""},
      // Quoted values hide ">" but only after "="; "<" never ends a start tag.
      {u"<a b='x>y'/>", "1@0+12/[a]", ""},
      {u"<a b = \"x>y\">", "1@0+13[a]", ""},
      {u"<a 'x>y'>", "1@0+6[a] 2@6+3", ""},
      {u"<a b=c'>'>", "1@0+8[a] 2@8+2", ""},
      {u"<a b=='>'>", "1@0+8[a] 2@8+2", ""},
      {u"<a b==='>'>", "1@0+9[a] 2@9+2", ""},
      {u"<a<b c='<'>", "1@0+11[a<b]", ""},
      {u"<\u7B2C/>", "1@0+4/[\\u7B2C]", ""},
      {u"<_a/><:a/><{/>", "1@0+5/[_a] 1@5+5/[:a] 1@10+4/[{]", ""},
      // End tags, instructions, comments, CDATA, declarations.
      {u"</a >", "0@0+5[a]", ""},
      {u"</>", "0@0+3[]", ""},
      {u"<?xml version='1.0'?>", "16@0+21[xml]", ""},
      {u"<?xml?>", "16@0+7[xml?]", ""},
      {u"<?>", "16@0+3[]", ""},
      {u"<?a > b?>", "16@0+9[a]", ""},
      {u"<!-->", "32@0+5", ""},
      {u"<!-- a > b -- >-->", "32@0+18", ""},
      {u"<![CDATA[<a>]]>", "8@0+15", ""},
      {u"<![CDATA[]>]]]>", "8@0+15", ""},
      {u"<!DOCTYPE a><a/>", "64@0+12 1@12+4/[a]", ""},
      {u"<!DOCTYPE a [<!ELEMENT a (#PCDATA)><!ATTLIST a b CDATA '>'><!-- > --><?p >?>]><a/>",
       "64@0+78 1@78+4/[a]", ""},
      // Errors inside a declaration that ends are dropped with it.
      {u"<!DOCTYPE a [<!x><![C>]>", "64@0+24", ""},
      // Syntax errors: the node runs to ">" (after it) or "<" (before it).
      {u"< a>", "-1@0+4", "<first_tag_syntax offset=\"0\"/>"},
      {u"x<1>", "2@0+1 -1@1+3", "<first_tag_syntax offset=\"1\"/>"},
      {u"<>b<a/>", "-1@0+3 1@3+4/[a]", "<first_tag_syntax offset=\"0\"/>"},
      {u"<!x>", "-1@0+4", "<exclamation_tag_syntax offset=\"0\"/>"},
      {u"<!-x>", "-1@0+5", "<comment_tag_syntax offset=\"0\"/>"},
      {u"<![x>", "-1@0+5", "<cdata_section_syntax offset=\"0\"/>"},
      {u"<!x='>'>", "-1@0+8", "<exclamation_tag_syntax offset=\"0\"/>"},
      {u"<!x='<'>", "-1@0+5 -1@5+3",
       "<exclamation_tag_syntax offset=\"0\"/><first_tag_syntax offset=\"5\"/>"},
      // The text ends inside markup.
      {u"<a", "-1@0+2", "<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/>"},
      {u"<a b='>", "-1@0+7", "<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/>"},
      {u"x</a", "2@0+1 -1@1+3", "<unterminated_tag_syntax type=\"end_tag\" offset=\"1\"/>"},
      {u"<!-- a", "-1@0+6", "<unterminated_tag_syntax type=\"comment\" offset=\"0\"/>"},
      {u"<![CDATA[a>", "-1@0+11", "<unterminated_tag_syntax type=\"cdata_section\" offset=\"0\"/>"},
      {u"<?a", "-1@0+3", "<unterminated_tag_syntax type=\"processing_instruction\" offset=\"0\"/>"},
      {u"<", "-1@0+1", "<unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
      {u"<![", "-1@0+3", "<unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
      {u"< a", "-1@0+3",
       "<first_tag_syntax offset=\"0\"/><unterminated_tag_syntax type=\"tag\" offset=\"0\"/>"},
      {u"<!DOCTYPE a [<!ELEMENT a ANY><!x>", "-1@0+33",
       "<doctype_tag_syntax offset=\"29\"/>"
       "<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/>"},
      {u"<!DOCTYPE a [<!-- x", "-1@0+19",
       "<unterminated_tag_syntax type=\"document_type\" offset=\"0\"/>"},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(Narrow(c.text));
    Scanned s = ScanAll(c.text);
    EXPECT_EQ(s.nodes, c.nodes);
    EXPECT_EQ(s.errors, c.errors);
  }
}

// The text ends at the cursor's length or at a 0 unit, whichever comes first.
TEST(XmlScanner, StopsAtLengthOrZeroUnit) {
  EXPECT_EQ(ScanAll(std::u16string(u"<a/>\0<b/>", 9)).nodes, "1@0+4/[a]");
  XmlScanCursor cursor;
  const char16_t text[] = u"<a/><b/>";
  cursor.text = text;
  cursor.length = 6;
  XmlScanNode node;
  EXPECT_EQ(ScanNode(cursor, node), kXmlNodeStartTag);
  EXPECT_EQ(ScanNode(cursor, node), kXmlNodeError);
  EXPECT_EQ(node.length, 2);
  EXPECT_EQ(ScanNode(cursor, node), kXmlNodeEnd);
  EXPECT_EQ(ScanNode(cursor, node), kXmlNodeEnd);
}

// Long runs go through the vectorised skipping; results must not depend on where a special
// character falls relative to an 8-unit block.
TEST(XmlScanner, LongRunsEndAtEveryPosition) {
  for (int n = 0; n < 40; ++n) {
    SCOPED_TRACE(n);
    const std::u16string run(static_cast<size_t>(n), u'x');
    EXPECT_EQ(ScanAll(u"<a b='" + run + u"'/>").nodes, "1@0+" + std::to_string(n + 9) + "/[a]");
    EXPECT_EQ(ScanAll(u"y" + run + u"<a/>").nodes,
              "2@0+" + std::to_string(n + 1) + " 1@" + std::to_string(n + 1) + "+4/[a]");
    EXPECT_EQ(ScanAll(u"<!--" + run + u"-->").nodes, "32@0+" + std::to_string(n + 7));
    EXPECT_EQ(ScanAll(u"<a b='" + run).errors,
              "<unterminated_tag_syntax type=\"start_tag\" offset=\"0\"/>");
  }
}

}  // namespace

namespace {

// The start-tag rules one character at a time, as a reference for the scanner's vectorised
// walk: the name runs to a space, "/" or ">"; then "=" makes the next token a value (a second
// "=" cancels that, an "=" right after "=" does nothing), spaces before a value are skipped,
// a quote opens a value that only the same quote closes, ">" outside a value ends the tag, and
// "/" before ">" makes it empty when the character before "/" is none, a space or a quote.
// Returns the node as ScanAll writes it.
std::string ReferenceStartTag(const std::u16string& text) {
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
  const size_t n = text.size();
  size_t i = 1;
  while (i < n && !space(text[i]) && text[i] != u'/' && text[i] != u'>') ++i;
  const std::string name = Narrow(text.substr(1, i - 1));
  const size_t bodyStart = i;
  bool expect = false;
  char16_t quote = 0;
  for (; i < n; ++i) {
    const char16_t c = text[i];
    const char16_t prev = i >= bodyStart + 1 ? text[i - 1] : 0;
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == u'>') {
      const char16_t c2 = i >= bodyStart + 2 ? text[i - 2] : 0;
      const bool empty = prev == u'/' && (c2 == 0 || space(c2) || c2 == u'"' || c2 == u'\'');
      return "1@0+" + std::to_string(i + 1) + (empty ? "/" : "") + "[" + name + "]";
    } else if (c == u'=') {
      if (expect)
        expect = false;
      else if (prev != u'=')
        expect = true;
    } else if (expect && !space(c)) {
      expect = false;
      if (c == u'"' || c == u'\'') quote = c;
    }
  }
  return "-1@0+" + std::to_string(n);
}

TEST(XmlScanner, StartTagsFollowTheCharacterRulesExactly) {
  const char16_t alphabet[] = {u'a', u'b', u' ', u'\t', u'=', u'"', u'\'', u'>', u'/', u'<'};
  std::mt19937 rng(5);
  for (int round = 0; round < 6000; ++round) {
    std::u16string text = u"<a";
    for (int len = std::uniform_int_distribution<int>(0, 70)(rng); len > 0; --len)
      text += alphabet[std::uniform_int_distribution<int>(0, 9)(rng)];
    const std::string want = ReferenceStartTag(text);
    const std::string got = ScanAll(text).nodes;
    ASSERT_EQ(got.substr(0, got.find(' ')), want) << Narrow(text);
  }
}

// The bit masks a start tag is read with, on every vector width this machine has, against a
// unit-by-unit reading; units that only look like the special ones in their low or high byte
// must not count.
TEST(XmlSimd, TagBitsAgreeOnEveryPath) {
  const char16_t alphabet[] = {u'a', u' ',   u'\t',  u'\n',  u'\r',  u'=',   u'"',   u'\'', u'>',
                               u'/', u'<',   0,      0x01,   0x1F,   0x20,   0x21,   0x7F,  0x80,
                               0xFF, 0x3E3E, 0x223D, 0x8000, 0xFF3E, 0x4E2D, 0x013E, 0x1F20};
  std::mt19937 rng(64);
  std::uniform_int_distribution<size_t> pick(0, std::size(alphabet) - 1);
  for (int round = 0; round < 2000; ++round) {
    char16_t units[64];
    for (char16_t& u : units) u = alphabet[pick(rng)];
    xmlsimd::TagBits want{};
    uint64_t dquoteParity = 0, parity = 0;
    for (int i = 0; i < 64; ++i) {
      const char16_t c = units[i];
      const uint64_t bit = uint64_t{1} << i;
      if (c == u'>') want.gt |= bit;
      if (c == u'=') want.eq |= bit;
      if (c == u'"') want.dquote |= bit, parity ^= 1;
      if (c == u'\'' || c == 0) want.odd |= bit;
      if (c <= 0x20 || c == u'/' || c == u'>') want.nameEnd |= bit;
      if (parity) dquoteParity |= bit;
    }
    auto same = [&](const xmlsimd::TagBits& got) {
      EXPECT_EQ(got.gt, want.gt);
      EXPECT_EQ(got.eq, want.eq);
      EXPECT_EQ(got.dquote, want.dquote);
      EXPECT_EQ(got.odd, want.odd);
      EXPECT_EQ(got.nameEnd, want.nameEnd);
    };
    same(xmlsimd::ScalarOps::Bits64(units));
    EXPECT_EQ(xmlsimd::ScalarOps::Parity(want.dquote), dquoteParity);
#if KF_XML_X86
    if (plat::SimdLevelAvailable(plat::SimdLevel::kSse2)) {
      same(xmlsimd::Sse2Ops::Bits64(units));
      EXPECT_EQ(xmlsimd::Sse2Ops::Parity(want.dquote), dquoteParity);
    }
#endif
#if KF_XML_AVX512
    if (plat::SimdLevelAvailable(plat::SimdLevel::kAvx512)) {
      same(xmlsimd::Avx512Ops::Bits64(units));
      EXPECT_EQ(xmlsimd::Avx512Ops::Parity(want.dquote), dquoteParity);
    }
#endif
    if (HasFailure()) FAIL() << "round " << round;
  }
}

// Every vector level a processor has gives the scanner and the parser vector searches (the i686
// builds once had none: their compiler does not assume SSE2). The test prints the ones in use.
TEST(XmlSimd, VectorLevelsUseVectorSearches) {
  for (plat::SimdLevel level : plat::kSimdLevels) {
    if (level == plat::SimdLevel::kScalar || !plat::SimdLevelAvailable(level)) continue;
    EXPECT_NE(xmlsimd::OpsFor(level), xmlsimd::Ops::kScalar) << plat::SimdLevelName(level);
  }
  EXPECT_EQ(xmlsimd::OpsFor(plat::SimdLevel::kScalar), xmlsimd::Ops::kScalar);
  static const char* const kOpsNames[] = {"unit by unit", "SSE2", "AVX-512"};
  std::printf("XML scanner and parser at level %s: %s\n",
              plat::SimdLevelName(plat::SimdLevelInUse()),
              kOpsNames[static_cast<int>(xmlsimd::OpsInUse())]);
}

}  // namespace
