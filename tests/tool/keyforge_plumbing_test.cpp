// The tool's shared plumbing (kf_tool) called directly: the readers of its command-line words
// and its escaping of text for the terminal and for XML.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyforgeArgs.h"
#include "KeyforgeEscape.h"

namespace {

TEST(KeyforgeArgs, SchemeNumbersAreDigitsOnly) {
  const struct {
    const char* text;
    int scheme;  // -1: refused
  } cases[] = {{"0", 0},   {"2", 2},   {"00", 0},  {"", -1},   {"3", -1},   {"-0", -1},
               {"+1", -1}, {" 1", -1}, {"1 ", -1}, {"1x", -1}, {"0x1", -1}, {"99999999999", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    int scheme = -1;
    EXPECT_EQ(ParseScheme(c.text, scheme), c.scheme >= 0);
    EXPECT_EQ(scheme, c.scheme);  // untouched when refused
  }
  // The save stamp's edge: the largest 32-bit value, ten digits at most.
  long long stamp = 0;
  EXPECT_TRUE(ParseUnsigned("4294967295", 4294967295LL, stamp));
  EXPECT_EQ(stamp, 4294967295LL);
  EXPECT_FALSE(ParseUnsigned("4294967296", 4294967295LL, stamp));
  EXPECT_FALSE(ParseUnsigned("00000000001", 4294967295LL, stamp));
}

// Every command walks its arguments one way: --scheme N (and -o OUT where the command writes
// a file) are taken wherever they stand, a bad scheme stops the walk with the same words, and
// everything else reaches the command in order.
TEST(KeyforgeArgs, ArgumentWalkTakesSchemeAndOutput) {
  const struct {
    std::vector<std::string> args;
    bool writes;                      // the command takes -o OUT
    std::vector<std::string> others;  // what Next gives the command
    int scheme;
    std::string output, error;
  } cases[] = {
      {{"--scheme", "1", "-o", "a.svg"}, true, {}, 1, "a.svg", ""},
      {{"x", "--scheme", "2", "y"}, false, {"x", "y"}, 2, "", ""},
      {{"-o", "a.svg"}, false, {"-o", "a.svg"}, -1, "", ""},
      {{"-o"}, true, {"-o"}, -1, "", ""},
      {{"--scheme"}, false, {"--scheme"}, -1, "", ""},
      {{"--scheme", "1", "--scheme", "0"}, false, {}, 0, "", ""},
      {{"x", "--scheme", "", "y"}, false, {"x"}, -1, "", "bad value for --scheme: \"\""},
      {{"--scheme", "3"}, true, {}, -1, "", "bad value for --scheme: \"3\""},
      {{"--scheme", "-o", "a.svg"}, true, {}, -1, "", "bad value for --scheme: \"-o\""},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += "'" + arg + "' ";
    SCOPED_TRACE(line);
    std::vector<std::string> args = c.args;
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    std::string output;
    ArgumentWalk walk(static_cast<int>(argv.size()), argv.data(), c.writes ? &output : nullptr);
    std::vector<std::string> others;
    testing::internal::CaptureStderr();
    for (std::string arg; walk.Next(arg);) others.push_back(arg);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(others, c.others);
    EXPECT_EQ(walk.scheme, c.scheme);
    EXPECT_EQ(output, c.output);
    EXPECT_EQ(walk.code, c.error.empty() ? kExitDone : kExitUsage);
    EXPECT_EQ(error, c.error.empty() ? "" : "keyforge: " + c.error + "\n");
  }
  // A command with no arguments of its own refuses the first other one.
  std::string words[] = {"--scheme", "1", "x", "--scheme", "5"};
  char* line[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(),
                  words[4].data()};
  testing::internal::CaptureStderr();
  EXPECT_EQ(ArgumentWalk(5, line).OptionsOnly("cmd FILE"), kExitUsage);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "keyforge: cmd FILE: bad argument x\n");
  EXPECT_EQ(ArgumentWalk(2, line).OptionsOnly("cmd FILE"), kExitDone);

  // An option of the command's own takes the argument after it, when there is one.
  std::string args[] = {"--stamp", "5", "--stamp"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data()};
  ArgumentWalk walk(3, argv);
  std::string arg, value;
  ASSERT_TRUE(walk.Next(arg) && walk.Value(value));
  EXPECT_EQ(value, "5");
  ASSERT_TRUE(walk.Next(arg));
  EXPECT_FALSE(walk.Value(value));
}

TEST(KeyforgeArgs, OnOffWordsInAnyCase) {
  for (const char* on : {"on", "ON", "1", "True", "yes"}) {
    bool value = false;
    EXPECT_TRUE(ParseOnOff(on, value) && value) << on;
  }
  for (const char* off : {"off", "0", "FALSE", "No"}) {
    bool value = true;
    EXPECT_TRUE(ParseOnOff(off, value) && !value) << off;
  }
  for (const char* neither : {"", "o", "onn", "2", " on"}) {
    bool value = false;
    EXPECT_FALSE(ParseOnOff(neither, value)) << neither;
  }
}

// One walk over the text serves both escapings and the UTF-8 check: each row is a text, what
// the terminal is shown, what XML gets and whether it is UTF-8.
TEST(KeyforgeEscape, TerminalAndXmlTextOfEveryKindOfCharacter) {
  const std::string fffd = "\xEF\xBF\xBD";
  const struct {
    std::string text, printable, xml;
    bool utf8;
  } cases[] = {
      {"plain", "plain", "plain", true},
      {"a\\b", "a\\\\b", "a\\b", true},
      {"<&>\"'", "<&>\"'", "&lt;&amp;&gt;&quot;'", true},
      {"\t\n\r", "\\x09\\x0A\\x0D", "\t\n\r", true},
      {std::string("\0\x01\x1b", 3), "\\x00\\x01\\x1B", fffd + fffd + fffd, true},
      {"\x7F", "\\x7F", "\x7F", true},
      {"\xC2\x80\xC2\x9F", "\\u0080\\u009F", "\xC2\x80\xC2\x9F", true},  // C1 controls
      {"\xC2\xA0", "\xC2\xA0", "\xC2\xA0", true},                        // no-break space
      {"\xEF\xBF\xBE\xEF\xBF\xBF", "\\uFFFE\\uFFFF", fffd + fffd, true},
      {fffd, fffd, fffd, true},
      {"方案 \xF0\x9F\x98\x80", "方案 \xF0\x9F\x98\x80", "方案 \xF0\x9F\x98\x80", true},
      {"\xE6\x96", "\\xE6\\x96", fffd + fffd, false},                  // cut at the end
      {"\xE6\x96x", "\\xE6\\x96x", fffd + fffd + "x", false},          // cut inside
      {"\xC0\xAF", "\\xC0\\xAF", fffd + fffd, false},                  // overlong
      {"\xED\xA0\x80", "\\xED\\xA0\\x80", fffd + fffd + fffd, false},  // surrogate
      {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", fffd + fffd + fffd + fffd, false},
      {"\xEF\xBF", "\\xEF\\xBF", fffd + fffd, false},  // the start of U+FFFF, cut
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Printable(c.text));
    EXPECT_EQ(Printable(c.text), c.printable);
    EXPECT_EQ(XmlText(c.text), c.xml);
    EXPECT_EQ(IsUtf8(c.text), c.utf8);
  }
}

}  // namespace
