// The keyforge tool run as people run it, on the shipped examples and on files it was not
// written for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "config/test_configs.h"
#include "support/tool_run.h"

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  while (times-- > 0) out += text;
  return out;
}

class KeyforgeTool : public KeyforgeToolTest {
 protected:
  std::string Example(const std::string& name) {
    const std::string copy = folder_.File(name);
    std::filesystem::copy_file(std::string(KF_SOURCE_DIR) + "/examples/" + name, copy);
    return copy;
  }
};

TEST_F(KeyforgeTool, ShowsJsonAndChecksTheExamples) {
  for (const char* name : {"player-letters.xml", "keypad-presets.xml"}) {
    SCOPED_TRACE(name);
    const std::string file = Example(name);
    const ToolRun check = Keyforge("check " + file);
    EXPECT_EQ(check.code, 0) << check.err;
    EXPECT_NE(check.out.find("loads; no key is refused"), std::string::npos);
    const ToolRun show = Keyforge("show " + file);
    EXPECT_EQ(show.code, 0) << show.err;
    // The scheme names and option labels come from the resource library beside the tool.
    for (const char* text : {"Scheme 2: 第三套方案", "Quick-chat messages:",
                             "DisableLWin 禁用左Win键", "StartJSQ 延迟优化（请根据自身需求选用）"})
      EXPECT_NE(show.out.find(text), std::string::npos) << text;
    const ToolRun json = Keyforge("json " + file);
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.out.front(), '{');
  }
  const ToolRun show = Keyforge("show " + folder_.File("player-letters.xml"));
  EXPECT_NE(show.out.find("0: \"集合！\""), std::string::npos);
  EXPECT_NE(show.out.find("1: CAPS -> G"), std::string::npos);
  EXPECT_NE(show.out.find("Last save: 1300000000 (2011-03-13 07:06:40 UTC)"), std::string::npos);
}

TEST_F(KeyforgeTool, TableIsWhatTheModuleGives) {
  const std::string file = Example("keypad-presets.xml");
  const ToolRun raw = Keyforge("table " + file + " --raw");
  ASSERT_EQ(raw.code, 0) << raw.err;
  CKeyConfig config;
  ASSERT_TRUE(LoadKeyFile(config, SystemName(file).c_str(), u""));
  std::string expected(CKeyConfig::kRuntimeKeyTableSize, '\0');
  config.BuildRuntimeKeyTable(reinterpret_cast<unsigned char*>(expected.data()));
  EXPECT_EQ(raw.out, expected);
  const ToolRun annotated = Keyforge("table " + file);
  EXPECT_EQ(annotated.code, 0);
  EXPECT_NE(annotated.out.find("0x014  2     item NUM7                   0x3104  Alt + 1"),
            std::string::npos)
      << annotated.out;
  // A file that is not a key file gives the defaults' table (1); one that cannot be read is an
  // I/O error (2, as for every command; it was 1 with the defaults' table).
  TempFolder::Write(file, "not xml");
  const ToolRun invalid = Keyforge("table " + file);
  EXPECT_EQ(invalid.code, 1);
  EXPECT_NE(invalid.out.find("these are the defaults"), std::string::npos);
  const ToolRun missing = Keyforge("table " + folder_.File("missing.xml"));
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("cannot open the file: no such file"), std::string::npos);
}

TEST_F(KeyforgeTool, SetGoesThroughTheConflictRulesAndTheSafeSave) {
  const std::string file = Example("player-letters.xml");
  const std::string before = TempFolder::Read(file);
  const std::pair<std::string, std::string> refused[] = {
      {"hero 1 Q", "Q is already the hero skill key 0 in scheme 0"},
      {"item 7 \"alt+f3\"", "one of the quick-chat keys Alt + F1 ~ Alt + F8"},
      {"toggle ShowFBlood Ctrl+H", "already the combination key"},
      {"preset 1", "Alt + Z is already the item key of slot NUM7"},
      {"--scheme 1 hero 0 S", "S is already the hero skill key 1 in scheme 1"},
  };
  for (const auto& [args, reason] : refused) {
    SCOPED_TRACE(args);
    const ToolRun run = Keyforge("set " + file + " " + args);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
    EXPECT_EQ(TempFolder::Read(file), before);
  }
  // --stamp "" and --scheme "" were taken as 0.
  for (const char* args : {"hero 9 Q", "hero 1 Hyper+Q", "bogus 1", "hero 1", "option Foo on",
                           "hero 1 Shift+Q", "--scheme 5 hero 1 Q", "--scheme '' hero 1 Q",
                           "--stamp '' hero 1 Q", "--stamp ' 5' hero 1 Q", "--stamp -1 hero 1 Q"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Keyforge("set " + file + " " + args).code, 2);
    EXPECT_EQ(TempFolder::Read(file), before);
  }

  const char* accepted[] = {"--scheme 2 hero 0 \"ctrl + alt + q\"",
                            "hero 0 Num7",
                            "item 8 none",
                            "chat 7 \"再见 <&> 朋友\"",
                            "remap 2 F2 J",
                            "chatkeys 0",
                            "--stamp 4294967295 current 2"};
  for (const char* args : accepted) {
    SCOPED_TRACE(args);
    const ToolRun run = Keyforge("set " + file + " " + args);
    EXPECT_EQ(run.code, 0) << run.err;
  }
  CKeyConfig config;
  ASSERT_TRUE(LoadKeyFile(config, SystemName(file).c_str(), u""));
  KeyValue key = 0;
  uint32_t pair = 0;
  std::string message;
  config.GetHeroSkillKey(2, 0, key);
  EXPECT_EQ(key, 0x5106);
  config.GetHeroSkillKey(0, 0, key);
  EXPECT_EQ(key, 0x6700);
  config.GetItemKey(0, 0x68, key);
  EXPECT_EQ(key, KEY_NONE);
  config.GetQuickChatMsg(0, 7, message);
  EXPECT_EQ(message, "再见 <&> 朋友");
  config.GetHotKey(0, 2, pair);
  EXPECT_EQ(pair, Pair(0x7100, 0x4A00));
  EXPECT_EQ(config.m_nQuickChatIndex[0], 0);
  EXPECT_EQ(config.m_nCurScheme, 2);
  EXPECT_EQ(config.m_nLastSaveTime, 4294967295u);
  EXPECT_EQ(folder_.Listing().find(".player"), std::string::npos);
}

TEST_F(KeyforgeTool, FilesItWasNotWrittenFor) {
  // A file written by the module with refused keys edited in by hand.
  const std::string file = folder_.File("user.xml");
  CKeyConfig config = FullConfig();
  ASSERT_TRUE(SaveKeyFile(config, SystemName(file).c_str(), 1));
  std::string text = TempFolder::Read(file);
  const std::string skill = "<Key id=\"1\">20480</Key>";  // P in scheme 0
  ASSERT_NE(text.find(skill), std::string::npos);
  text.replace(text.find(skill), skill.size(), "<Key id=\"1\">20736</Key>");  // Q again
  TempFolder::Write(file, text);
  ToolRun check = Keyforge("check " + file);
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("scheme 0, HeroSkillKey id 1: Q — already the hero skill key 0"),
            std::string::npos)
      << check.out;
  EXPECT_EQ(Keyforge("show " + file).code, 0);

  // A structural fault: where it is.
  text.replace(text.find("<ComboKey>"), 10, "<ComboKeys>");
  text.replace(text.find("</ComboKey>"), 11, "</ComboKeys>");
  TempFolder::Write(file, text);
  check = Keyforge("check " + file);
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("does not load: <KeyInfo> has no <ComboKey> (line 2"), std::string::npos)
      << check.out;
  EXPECT_EQ(Keyforge("show " + file).code, 1);
  EXPECT_EQ(Keyforge("set " + file + " hero 0 Q").code, 1);

  TempFolder::Write(file, "not xml at all");
  EXPECT_EQ(Keyforge("check " + file).code, 1);
  const ToolRun missing = Keyforge("show " + folder_.File("missing.xml"));
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("missing.xml: cannot open the file"), std::string::npos);
  EXPECT_EQ(Keyforge("").code, 2);
  EXPECT_EQ(Keyforge("frobnicate " + file).code, 2);
  const ToolRun help = Keyforge("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("Exit codes"), std::string::npos);
}

}  // namespace

namespace {

// The platform configuration file commands: xml explains how a file reads, lookup answers.
TEST_F(KeyforgeTool, XmlAndLookupOnPlatformConfigurationFiles) {
  const std::string good = folder_.File("VelaConfig.xml");
  std::ofstream(good, std::ios::binary) << "<?xml version=\"1.0\" encoding=\"gb2312\"?><config>"
                                           "<item type=\"font\" langid=\"1\" module=\"0\"><i "
                                           "symbol=\"songti\" val=\"\xCB\xCE\xCC\xE5\"/></item>"
                                           "<item type=\"url\" langid=\"1\" module=\"3\"><i "
                                           "symbol=\"104\" val=\"http://a/?x=1&amp;y=2\"/></item>"
                                           "</config>";
  const ToolRun xml = Keyforge("xml " + good);
  EXPECT_EQ(xml.code, 0) << xml.err;
  for (const char* text :
       {"encoding: \"gb2312\" (code page 936)", "converted_to encoding=\"UTF-16\"",
        "      i symbol=\"songti\" val=\"宋体\"", "well-formed: yes",
        "platform configuration records: 2"})
    EXPECT_NE(xml.out.find(text), std::string::npos) << text << "\n" << xml.out;

  const ToolRun found = Keyforge("lookup " + good + " URL 104 1 3");
  EXPECT_EQ(found.code, 0);
  EXPECT_EQ(found.out, "http://a/?x=1&y=2\n");
  EXPECT_EQ(Keyforge("lookup " + good + " url 104 2 3").code, 1);
  EXPECT_EQ(Keyforge("lookup " + good + " url 104 1").code, 2);

  const std::string bad = folder_.File("Broken.xml");
  std::ofstream(bad) << "<config><item type='url'></config>";
  const ToolRun rejected = Keyforge("xml " + bad);
  EXPECT_EQ(rejected.code, 1);
  EXPECT_NE(rejected.out.find("unended_start_tag tagname=\"item\""), std::string::npos);
  EXPECT_NE(rejected.out.find("well-formed: no"), std::string::npos);
  EXPECT_EQ(Keyforge("lookup " + bad + " url 104 1 3").code, 1);
  EXPECT_EQ(Keyforge("xml " + folder_.File("missing.xml")).code, 2);

  // The encoding line shows the name as the file gives it, and says nothing of a UTF-8 check
  // that did not run.
  const std::string named = folder_.File("Named.xml");
  std::ofstream(named) << "<?xml version=\"1.0\" encoding=\"big&#53;\"?><config/>";
  EXPECT_NE(Keyforge("xml " + named).out.find("encoding: \"big&#53;\" (not a known name"),
            std::string::npos);
  const std::string empty = folder_.File("Empty.xml");
  std::ofstream(empty).flush();
  const ToolRun emptyRun = Keyforge("xml " + empty);
  EXPECT_NE(emptyRun.out.find("encoding: none named (no content to check)"), std::string::npos)
      << emptyRun.out;
}

// A tool without the resource library beside it: the module does not start, and the tool says
// which file is missing.
TEST_F(KeyforgeTool, ExplainsAModuleThatDidNotStart) {
  const std::string tool = folder_.File("keyforge");
  std::filesystem::copy_file(KF_KEYFORGE_PATH, tool);
  const std::string file = Example("keypad-presets.xml");
  const std::string err = folder_.File("err");
  const int status = std::system((tool + " table " + file + " 2>" + err + " >/dev/null").c_str());
  EXPECT_NE(status, 0);
  EXPECT_NE(TempFolder::Read(err).find("did not start: its resource library " +
                                       folder_.File("lang") + "/KeyforgeHelperRC.res is missing"),
            std::string::npos)
      << TempFolder::Read(err);
}

// Files and names the tool was not written for, from users who send them in: an I/O error (2)
// that names its cause, or an invalid file (1); never a hang, a crash or another file.
TEST_F(KeyforgeTool, HostileFilesAndNames) {
  std::filesystem::create_directory(folder_.File("folder.xml"));
  std::system(("mkfifo " + folder_.File("fifo.xml")).c_str());
  const std::string deep = folder_.File("deep.xml");
  TempFolder::Write(
      deep, "<KeyInfo><LastSaveTime>1</LastSaveTime>" + Repeat("<a>", 100000) + "</KeyInfo>");
  const struct {
    std::string file;
    int code;
    const char* message;
  } cases[] = {
      {folder_.File("folder.xml"), 2,
       "cannot open the file: access denied (no permission, or it is a folder)"},
      {folder_.File("fifo.xml"), 2, "cannot open the file: not a regular file"},
      {"/dev/zero", 2, "cannot open the file: not a regular file"},
      {folder_.File("missing.xml"), 2, "cannot open the file: no such file"},
      {deep, 1, "elements nest deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    for (const char* command : {"show", "json", "check", "table", "set"}) {
      SCOPED_TRACE(c.file + " " + command);
      const std::string extra = std::string(command) == "set" ? " hero 0 Q" : "";
      const ToolRun run = Keyforge(std::string(command) + " " + c.file + extra);
      EXPECT_EQ(run.code, c.code);
      EXPECT_NE((run.err + run.out).find(c.message), std::string::npos) << run.err << run.out;
    }
  }

  // xml printed the element tree by recursion, indented by depth: a deep file overflowed the
  // stack, and its output grew with the square of the depth.
  const std::string deepXml = folder_.File("deep-config.xml");
  TempFolder::Write(
      deepXml, "<config>" + Repeat("<a x=\"1\">", 100000) + Repeat("</a>", 100000) + "</config>");
  const ToolRun xml = Keyforge("xml " + deepXml);
  EXPECT_NE(xml.out.find("[depth 100000] a x=\"1\""), std::string::npos);
  EXPECT_LT(xml.out.size(), 100u * 100000);

  // A read-only file was replaced; now set refuses it as the Windows build always did.
  const std::string readOnly = Example("keypad-presets.xml");
  const std::string unchanged = TempFolder::Read(readOnly);
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  const ToolRun refused = Keyforge("set " + readOnly + " chat 0 hello");
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("cannot write the file: access denied (the file is read-only"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(TempFolder::Read(readOnly), unchanged);

  // A name that is not UTF-8 was widened with U+FFFD: set changed the file of that name.
  const std::string replaced = folder_.File("a\xEF\xBF\xBD.xml");
  const std::string original = Example("player-letters.xml");
  std::filesystem::copy_file(original, replaced);
  for (const char* command : {"show", "set", "table", "xml"}) {
    SCOPED_TRACE(command);
    const ToolRun run = Keyforge(std::string(command) + " " + folder_.File("a\xFF.xml") +
                                 (std::string(command) == "set" ? " hero 0 Num7" : ""));
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("a\\xFF.xml: the file name is not valid UTF-8"), std::string::npos)
        << run.err;
  }
  EXPECT_EQ(TempFolder::Read(replaced), TempFolder::Read(original));

  // Control characters of a message reach the terminal escaped; JSON is valid UTF-8 whatever
  // bytes a message holds.
  // (ESC, a surrogate, an overlong form: printf's octal escapes, as the shell is sh.)
  ASSERT_EQ(
      Keyforge("set " + original + " chat 0 \"$(printf '\\033[2J\\355\\240\\200\\340\\200\\257')\"")
          .code,
      0);
  const ToolRun show = Keyforge("show " + original);
  EXPECT_NE(show.out.find("\"\\x1B[2J\\xED\\xA0\\x80\\xE0\\x80\\xAF\""), std::string::npos)
      << show.out;
  EXPECT_EQ(show.out.find('\x1B'), std::string::npos);
  const ToolRun json = Keyforge("json " + original);
  ASSERT_EQ(json.code, 0);
  const auto parsed = nlohmann::json::parse(json.out, nullptr, false);
  ASSERT_FALSE(parsed.is_discarded()) << json.out;
  const std::string message = parsed["schemes"][0]["quickChat"][0];
  EXPECT_EQ(message.rfind("\x1B[2J\xEF\xBF\xBD", 0), 0u) << message;
}

// Racing sets on one file lost updates while each reported success: set now holds a lock
// around its read-modify-write, so every set that reports success is in the file. Half of them
// go through a symbolic link in another folder: the lock was taken on the link's folder, not
// the file's, and some of those changes were lost too.
TEST_F(KeyforgeTool, RacingSetsAllLand) {
  const std::string file = Example("player-letters.xml");
  std::filesystem::create_directory(folder_.File("other"));
  const std::string link = folder_.File("other/link.xml");
  std::filesystem::create_symlink("../player-letters.xml", link);
  const std::string codes = folder_.File("codes");
  std::string script;
  for (int round = 0; round < 3; ++round)
    for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot)
      script += "(" + std::string(KF_KEYFORGE_PATH) + " set " + (slot % 2 ? link : file) +
                " chat " + std::to_string(slot) + " r" + std::to_string(round) + "s" +
                std::to_string(slot) + " >/dev/null 2>&1; echo $? >>" + codes + ") & ";
  ASSERT_EQ(std::system((script + "wait").c_str()), 0);
  CKeyConfig config;
  ASSERT_TRUE(LoadKeyFile(config, SystemName(file).c_str(), u""));
  const int scheme = config.m_nCurScheme;
  for (int slot = 0; slot < CKeyConfig::kQuickChatSlots; ++slot) {
    std::string message;
    config.GetQuickChatMsg(scheme, slot, message);
    EXPECT_EQ(message.substr(0, 1) + message.substr(2), "rs" + std::to_string(slot)) << message;
  }
  EXPECT_EQ(TempFolder::Read(codes), Repeat("0\n", 3 * CKeyConfig::kQuickChatSlots));
}

// What set saves loads back as it was set: an Alt+F key beside the Alt+1..8 chat keys stays; a
// key on a mouse slot or a toggle hotkey is refused for a hero slot, saying so; check names what
// loads otherwise.
TEST_F(KeyforgeTool, SetKeepsWhatItSavesAndCheckNamesWhatLoadsOtherwise) {
  const std::string file = Example("player-letters.xml");
  ASSERT_EQ(Keyforge("set " + file + " --scheme 2 chatkeys 0").code, 0);
  const ToolRun hero = Keyforge("set " + file + " --scheme 2 hero 0 Alt+F1");
  EXPECT_EQ(hero.code, 0) << hero.err;
  EXPECT_NE(Keyforge("show " + file).out.find("0: Alt + F1"), std::string::npos);
  ASSERT_EQ(Keyforge("set " + file + " --scheme 2 mouse wheelup F9").code, 0);
  const ToolRun refused = Keyforge("set " + file + " --scheme 2 hero 1 F9");
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("already the mouse key wheel up"), std::string::npos) << refused.err;
  ASSERT_EQ(Keyforge("set " + file + " --scheme 2 toggle WinLockMouse F8").code, 0);
  const ToolRun toggle = Keyforge("set " + file + " --scheme 2 hero 1 F8");
  EXPECT_EQ(toggle.code, 1);
  EXPECT_NE(toggle.err.find("already the toggle hotkey WinLockMouse (mouse lock in window mode)"),
            std::string::npos)
      << toggle.err;
  const ToolRun chat = Keyforge("set " + file + " chat 0 \"   \"");
  EXPECT_EQ(chat.code, 0) << chat.err;
  EXPECT_EQ(Keyforge("check " + file).code, 0);

  std::string text = TempFolder::Read(file);
  const size_t at = text.find("<NumComboKeyIndex>");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, std::string("<NumComboKeyIndex>-1").size(), "<NumComboKeyIndex>7");
  TempFolder::Write(file, text);
  const ToolRun check = Keyforge("check " + file);
  EXPECT_EQ(check.code, 1);
  EXPECT_NE(check.out.find("NumComboKeyIndex: 7 loads as -1"), std::string::npos) << check.out;
}

// Outside Windows, dialog hands the file to keyforge-wine/dialog.sh beside the program (the
// build puts it there) and gives back its exit code; a tool moved without it says so.
TEST_F(KeyforgeTool, DialogRunsTheScriptBesideTheTool) {
  const std::string file = Example("player-letters.xml");
  const std::string tool = folder_.File("keyforge");
  std::filesystem::copy_file(KF_KEYFORGE_PATH, tool);
  const ToolRun alone = Keyforge("dialog " + file, tool);
  EXPECT_EQ(alone.code, 2);
  EXPECT_NE(alone.err.find(folder_.File("keyforge-wine/dialog.sh") + ": missing"),
            std::string::npos)
      << alone.err;

  std::filesystem::create_directory(folder_.File("keyforge-wine"));
  std::ofstream(folder_.File("keyforge-wine/dialog.sh")) << "echo \"shown: $1\"\nexit 1\n";
  const ToolRun beside = Keyforge("dialog " + file, tool);
  EXPECT_EQ(beside.code, 1);
  EXPECT_EQ(beside.out, "shown: " + file + "\n");
  EXPECT_TRUE(
      std::filesystem::is_regular_file(std::string(KF_BUILD_DIR) + "/keyforge-wine/dialog.sh"));
}

}  // namespace
