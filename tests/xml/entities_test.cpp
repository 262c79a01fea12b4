/*
 * Checks both directions of XML escaping: DecodeReferences turns named and numeric references into
 * characters, and EncodeMarkupChars escapes markup characters. Fixed cases cover the odd inputs, a
 * walk over the entity table covers the names, and a round trip joins the two functions.
 */
#include <gtest/gtest.h>

#include "xml/XmlEntities.h"
#include "xml_test_util.h"

using xmltest::Narrow;

namespace {

// Names are matched without regard to case and the capital form wins, so &larr; gives the double
// arrow U+21D0. Whatever cannot be decoded stays as written, including &#0;, while numbers that
// name no character become U+FFFD. The name between "&" and ";" may have at most nine characters.
TEST(XmlEntities, DecodesReferences) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"a&lt;b&gt;c&amp;d&quot;e&apos;f", u"a<b>c&d\"e'f"},
      {u"&LT;", u"<"},
      {u"&Eacute;&eacute;", u"\u00C9\u00C9"},
      {u"&alpha;&Alpha;", u"\u0391\u0391"},
      {u"&larr;&rarr;&harr;&uarr;&darr;", u"\u21D0\u21D2\u21D4\u21D1\u21D3"},
      {u"&yuml;&thorn;&eth;&oelig;&scaron;&dagger;&prime;&aring;",
       u"\u0178\u00DE\u00D0\u0152\u0160\u2021\u2033\u00C5"},
      {u"&nbsp;&euro;&thetasym;&diams;", u"\u00A0\u20AC\u03D1\u2666"},
      {u"&#65;&#x41;&#X41;", u"AAA"},
      {u"&#x1F600;&#x10FFFF;", u"\xD83D\xDE00\xDBFF\xDFFF"},
      // Numbers that name no character: past U+10FFFF, negative, surrogates.
      {u"&#x110000;&#-65;&#xD800;&#57343;&#xFFFFFFF;", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
      {u"&# 65;&#+66;&#x0x43;", u"ABC"},   // read the way strtol reads numbers
      {u"&#00000065;", u"A"},              // nine characters in the name
      {u"&#000000065;", u"&#000000065;"},  // ten
      {u"&#0;&#;&#x;&unknown;& x;&abc", u"&#0;&#;&#x;&unknown;& x;&abc"},
      {u"&;&&amp;", u"&;&&"},
      {u"&l\u00E9t;&lt\u00E9", u"&l\u00E9t;&lt\u00E9"},
      {u"x&#65", u"x&#65"},
      {u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.in));
    EXPECT_EQ(Narrow(DecodeReferences(0, c.in, -1)), Narrow(c.out));
  }
}

TEST(XmlEntities, DecodesOnlyTheGivenLength) {
  // Four units take in the whole of &lt;, but three cut off its semicolon, so the text is left
  // alone.
  EXPECT_EQ(DecodeReferences(0, u"&lt;&gt;", 4), u"<");
  EXPECT_EQ(DecodeReferences(0, u"&lt;&gt;", 3), u"&lt");
  // The 8 counts the 0 unit. The expected string needs its length of 4 for the same reason, as it
  // would otherwise end after a.
  EXPECT_EQ(DecodeReferences(0, u"a\0b&amp;", 8), std::u16string(u"a\0b&", 4));
  // 0 units inside a name are ordinary characters of it.
  EXPECT_EQ(DecodeReferences(0, u"&lt\0;&ap\0\0;", 11), std::u16string(u"&lt\0;&ap\0\0;", 11));
}

std::u16string Lowered(std::u16string s) {
  for (char16_t& c : s) c = (c >= u'A' && c <= u'Z') ? c + 32 : c;
  return s;
}
std::u16string Uppered(std::u16string s) {
  for (char16_t& c : s) c = (c >= u'a' && c <= u'z') ? c - 32 : c;
  return s;
}

// Every row decodes in any case to the first row of its lower-cased name, which is the capital
// form where HTML has both.
TEST(XmlEntities, EveryTableNameDecodesWithCapitalFormsWinning) {
  int count = 0;
  const XmlEntity* table = XmlEntityTable(&count);
  ASSERT_EQ(count, 253);
  int pairs = 0;
  for (int i = 0; i < count; ++i) {
    const std::u16string name = table[i].name;
    SCOPED_TRACE(Narrow(name));
    ASSERT_GE(name.size(), 2u);
    ASSERT_LE(name.size(), 8u);
    const std::u16string lower = Lowered(name), upper = Uppered(name);
    // The two forms of a name must be neighbours in the table for this to see them. For eacute the
    // row before is Eacute, so U+00C9 is expected for both.
    const bool sameAsPrevious = i > 0 && Lowered(table[i - 1].name) == lower;
    if (sameAsPrevious) {
      ++pairs;
      // ASCII capitals sort before small letters, so this holds only if the capital form has the
      // earlier row.
      EXPECT_LT(std::u16string(table[i - 1].name), name) << "capital form first";
    }
    const unsigned expected = sameAsPrevious ? table[i - 1].codePoint : table[i].codePoint;
    EXPECT_EQ(DecodeReferences(0, (u"&" + name + u";").c_str(), -1),
              std::u16string(1, static_cast<char16_t>(expected)));
    EXPECT_EQ(DecodeReferences(0, (u"&" + upper + u";").c_str(), -1),
              std::u16string(1, static_cast<char16_t>(expected)));
  }
  EXPECT_EQ(pairs, 64);
  // The lookup takes the length separately and returns 0 for an unknown name. sigma gives the
  // capital letter's code, as in the table walk.
  EXPECT_EQ(LookupEntity(u"sigma", 5), 0x3A3u);
  EXPECT_EQ(LookupEntity(u"sigmaf", 6), 0x3C2u);
  EXPECT_EQ(LookupEntity(u"sigm", 4), 0u);
  EXPECT_EQ(LookupEntity(u"Sigma", 5), 0u);  // callers lower the name first
}

TEST(XmlEntities, EncodesMarkupCharacters) {
  EXPECT_EQ(EncodeMarkupChars(u"a<\"b\"&'c'", kXmlEncodeAttribute),
            u"a&lt;&quot;b&quot;&amp;&apos;c&apos;");
  // Without the attribute flag quotes are left as they are.
  EXPECT_EQ(EncodeMarkupChars(u"a<\"b\"&'c'>", 0), u"a&lt;\"b\"&amp;'c'&gt;");
  EXPECT_EQ(EncodeMarkupChars(u"\u7B2C plain", kXmlEncodeAttribute), u"\u7B2C plain");
  // The text already contains &amp;, whose "&" must be escaped again. Otherwise decoding would
  // shorten it to a single "&" and the round trip would fail.
  const std::u16string nasty = u"<&>\"'&amp;";
  EXPECT_EQ(DecodeReferences(0, EncodeMarkupChars(nasty.c_str(), kXmlEncodeAttribute).c_str(), -1),
            nasty);
}

}  // namespace
