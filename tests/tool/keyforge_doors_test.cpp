// The tool's ways in and out, tried as a careless or hostile user would: every file it writes is
// whole or not written (never the key file it reads), every failed write is said with exit 2,
// every input is bounded before it is read, every text from a file reaches the terminal and the
// SVG safely, and import takes a key only where set would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "platform/utf8sequence.h"
#include "support/tool_run.h"

namespace {

std::string Repeat(const std::string& text, size_t times) {
  std::string out;
  out.reserve(text.size() * times);
  while (times-- > 0) out += text;
  return out;
}

// How a row starts the tool. Every run is bounded: a hang shows as exit 124.
const std::string kTool = std::string("timeout 60 ") + KF_KEYFORGE_PATH;
// Standard output on a full device.
const std::string kFullOutput =
    std::string("timeout 60 sh -c 'exec \"$0\" \"$@\" >/dev/full' ") + KF_KEYFORGE_PATH;
// Files may not grow past 512 bytes: a write stops midway as on a full disk.
const std::string kSmallDisk =
    std::string("timeout 60 sh -c 'trap \"\" XFSZ; ulimit -f 1; exec \"$0\" \"$@\"' ") +
    KF_KEYFORGE_PATH;

struct Row {
  const char* what;
  std::string program;
  std::string args;
  int code;
  const char* says;  // in standard error
};

class KeyforgeDoors : public KeyforgeToolTest {
 protected:
  std::string Example(const std::string& name = "player-letters.xml") {
    const std::string copy = folder_.File(name);
    std::filesystem::copy_file(std::string(KF_SOURCE_DIR) + "/examples/player-letters.xml", copy);
    return copy;
  }
  // Runs each row; `after` checks what it left.
  void Run(const std::vector<Row>& rows, const std::function<void(const Row&)>& after = {}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      const ToolRun run = Keyforge(row.args, row.program);
      EXPECT_EQ(run.code, row.code) << run.err;
      EXPECT_NE(run.err.find(row.says), std::string::npos) << run.err;
      if (after) after(row);
    }
  }
  static CKeyConfig Load(const std::string& file) {
    CKeyConfig config;
    EXPECT_TRUE(LoadKeyFile(config, SystemName(file).c_str(), u""));
    return config;
  }
};

// True when every character of `text` is one XML 1.0 allows, as UTF-8.
bool XmlCharactersOnly(const std::string& text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    unsigned code = s[i];
    size_t length = 1;
    if (code >= 0x80 && (length = plat::DecodeUtf8Sequence(s + i, text.size() - i, code)) == 0)
      return false;
    if ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') || code == 0xFFFE ||
        code == 0xFFFF)
      return false;
    i += length;
  }
  return true;
}

// -o never names the key file being read (it was overwritten by the JSON or SVG, also through a
// link); a write that stops midway leaves the old OUT and no temporary file (a partial OUT was
// left, an existing one lost); a full standard output is an error (exit 0, nothing said).
TEST_F(KeyforgeDoors, OutputsAreWholeOrNotWritten) {
  const std::string file = Example();
  const std::string before = TempFolder::Read(file);
  std::filesystem::create_directory(folder_.File("other"));
  std::filesystem::create_symlink(file, folder_.File("other/link.json"));
  std::filesystem::create_hard_link(file, folder_.File("hard.svg"));
  Run({{"export -o the key file", kTool, "export " + file + " --scheme 0 -o " + file, 2,
        "is the key file being read"},
       {"export -o a symbolic link to it from another folder", kTool,
        "export " + file + " --scheme 0 -o " + folder_.File("other/link.json"), 2,
        "is the key file being read"},
       {"map -o a hard link to it", kTool, "map " + file + " -o " + folder_.File("hard.svg"), 2,
        "is the key file being read"}},
      [&](const Row&) { EXPECT_TRUE(TempFolder::Read(file) == before); });

  const std::string json = folder_.File("out.json"), svg = folder_.File("out.svg"),
                    png = folder_.File("out.png");
  for (const std::string& out : {json, svg, png}) TempFolder::Write(out, "old contents");
  Run({{"export -o on a full disk", kSmallDisk, "export " + file + " --scheme 0 -o " + json, 2,
        "cannot write the file: the disk is full; it is as it was"},
       {"map -o SVG on a full disk", kSmallDisk, "map " + file + " -o " + svg, 2,
        "cannot write the file: the disk is full"},
       {"map -o PNG on a full disk", kSmallDisk, "map " + file + " -o " + png, 2,
        "cannot write the file: the disk is full"}},
      [&](const Row&) {
        for (const std::string& out : {json, svg, png})
          EXPECT_EQ(TempFolder::Read(out), "old contents") << out;
        EXPECT_EQ(folder_.Listing().find("kftmp"), std::string::npos) << folder_.Listing();
      });

  std::vector<Row> full;
  for (const char* command : {"show", "json", "check", "table", "map", "export"})
    full.push_back({command, kFullOutput,
                    std::string(command) + " " + file +
                        (std::string(command) == "export" ? " --scheme 0" : ""),
                    2, "cannot write to standard output: No space left on device"});
  Run(full);
}

// Every input is bounded before it is read, and opening one never waits: a FIFO that nobody
// writes hung import, /dev/zero and a 3 GB sparse file ran it out of memory, set read a 3 GB key
// file whole before its size was looked at, JSON nested 100000 deep overflowed the stack, and a
// long run of "ctrl+" or an object of many members took time growing with the square of its size.
TEST_F(KeyforgeDoors, InputsAreBoundedBeforeTheyAreRead) {
  const std::string file = Example();
  const auto write = [&](const std::string& name, const std::string& bytes) {
    TempFolder::Write(folder_.File(name), bytes);
    return folder_.File(name);
  };
  const std::string version = "{\"version\": 1, ";
  const auto hero = [&](const std::string& key) {
    return version + "\"hero\": [\"" + key +
           "\", \"none\", \"none\", \"none\", \"none\", \"none\"]}";
  };
  const auto members = [&](size_t count) {
    std::string text = version;
    for (size_t i = 0; i < count; ++i) text += "\"m" + std::to_string(i) + "\": 1, ";
    return text + "\"chatkeys\": 1}";
  };
  std::filesystem::resize_file(write("sparse.json", ""), 3ull << 30);
  const std::string sparseKeys = write("sparse.xml", "");
  std::filesystem::resize_file(sparseKeys, 3ull << 30);
  ASSERT_EQ(
      std::system(
          ("mkfifo " + folder_.File("silent.json") + " " + folder_.File("written.json")).c_str()),
      0);
  const std::string good = write("good.json", hero("Ctrl+Q"));
  const std::string import = "import " + file + " --scheme 0 ";
  Run({
      {"a FIFO nobody writes", kTool, import + folder_.File("silent.json"), 2, "not JSON"},
      {"a FIFO written to, as <(cmd) is",
       std::string("timeout 60 sh -c 'cat " + good + " >" + folder_.File("written.json") +
                   " & exec \"$0\" \"$@\"' ") +
           KF_KEYFORGE_PATH,
       import + folder_.File("written.json"), 0, ""},
      {"/dev/zero", kTool, import + "/dev/zero", 2,
       "cannot open the file: not a regular file (a FIFO, socket or device)"},
      {"a 3 GB sparse file", kTool, import + folder_.File("sparse.json"), 2,
       "the file has 3221225472 bytes; at most 1048576 are read"},
      {"50 MB of distinct member names", kTool, import + write("wide.json", members(3000000)), 2,
       "bytes; at most 1048576 are read"},
      {"20 MB of ctrl+ before a name", kTool,
       import + write("ctrl.json", hero(Repeat("ctrl+", 4000000) + "Q")), 2,
       "bytes; at most 1048576 are read"},
      {"hero nested 100000 deep", kTool,
       import + write("deep.json",
                      version + "\"hero\": " + Repeat("[", 100000) + Repeat("]", 100000) + "}"),
       2, "lists and objects nest deeper than 16 levels"},
      {"an object of 50000 member names", kTool, import + write("members.json", members(50000)), 2,
       "unknown member"},
      {"1 MB of ctrl+ before a name", kTool,
       import + write("ctrl1.json", hero(Repeat("ctrl+", 200000) + "Q")), 0, ""},
      {"set on a 3 GB sparse key file", kTool, "set " + sparseKeys + " hero 0 Q", 1,
       "the file has 3221225472 bytes; a key file has far fewer than 4194304"},
  });
  KeyValue key = KEY_NONE;
  Load(file).GetHeroSkillKey(0, 0, key);
  EXPECT_EQ(key, MakeKey('Q', KEYMOD_CTRL));
}

// Texts from files reach the terminal and the SVG safely: export aborted on a message that is
// not UTF-8 (an overlong form, a surrogate) though the file loads; table and set let control
// characters of a message or a path reach the terminal, import those of a member name; map
// wrote a folder's control characters and U+FFFE into the SVG, which was no XML then.
TEST_F(KeyforgeDoors, TextsReachTheTerminalAndTheSvgSafely) {
  const std::string file = Example();
  const std::string control = "\x1B[2J\x07";
  for (const std::string message : {"a\xC0\x80z", "a\xED\xA0\x80z"}) {
    SCOPED_TRACE(message);
    CKeyConfig config = Load(file);
    ASSERT_TRUE(config.SetQuickChatMsg(0, 0, message));
    ASSERT_TRUE(SaveKeyFile(config, SystemName(file).c_str(), 1));
    const ToolRun exported = Keyforge("export " + file + " --scheme 0", kTool);
    ASSERT_EQ(exported.code, 0) << exported.err;
    const auto json = nlohmann::json::parse(exported.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    std::string bytes;
    for (const auto& byte : json["chat"][0]) bytes += static_cast<char>(byte.get<int>());
    EXPECT_EQ(bytes, message);
    // And back: the same bytes in another scheme.
    TempFolder::Write(folder_.File("bytes.json"), exported.out);
    ASSERT_EQ(Keyforge("import " + file + " --scheme 1 " + folder_.File("bytes.json")).code, 0);
    std::string back;
    Load(file).GetQuickChatMsg(1, 0, back);
    EXPECT_EQ(back, message);
  }

  CKeyConfig config = Load(file);
  ASSERT_TRUE(config.SetQuickChatMsg(config.m_nCurScheme, 1, control + "red"));
  ASSERT_TRUE(SaveKeyFile(config, SystemName(file).c_str(), 1));
  std::filesystem::create_directory(folder_.File("dir" + control + "\xEF\xBF\xBE"));
  const std::string named = folder_.File("dir" + control + "\xEF\xBF\xBE/keys" + control + ".xml");
  std::filesystem::copy_file(file, named);
  TempFolder::Write(folder_.File("member.json"), "{\"version\": 1, \"\\u001b[2J\": 1}");
  const struct {
    const char* what;
    std::string args;
    int code;
  } cases[] = {
      {"table of a message with ESC", "table " + file, 0},
      {"set printing a path with ESC", "set '" + named + "' hero 0 none", 0},
      {"import naming a member with ESC",
       "import " + file + " --scheme 0 " + folder_.File("member.json"), 2},
      {"check of a path with ESC", "check '" + named + "'", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolRun run = Keyforge(c.args, kTool);
    EXPECT_EQ(run.code, c.code) << run.err;
    EXPECT_EQ((run.out + run.err).find_first_of("\x1B\x07"), std::string::npos)
        << run.out << run.err;
    EXPECT_NE((run.out + run.err).find("\\x1B[2J"), std::string::npos) << run.out << run.err;
  }

  const ToolRun map = Keyforge("map '" + named + "'", kTool);
  ASSERT_EQ(map.code, 0) << map.err;
  EXPECT_TRUE(XmlCharactersOnly(map.out));
  EXPECT_NE(map.out.find("dir\\x1B[2J\\x07\\uFFFE/keys"), std::string::npos);
}

// import takes a key only where set would, and a refused import leaves the file as it was:
// these keys were saved, then loaded back different (exit 1 with the file changed: with 65281
// hero key 0 was lost, with 12549 the saved file loaded with the other chat-key set).
TEST_F(KeyforgeDoors, ImportTakesAKeyOnlyWhereSetWould) {
  const std::string file = Example();
  const std::string before = TempFolder::Read(file);
  std::vector<Row> rows;
  std::vector<std::string> names;
  for (const char* key : {"\"Shift+Q\"", "20737", "1", "65281", "65535"}) {
    names.push_back(folder_.File("key" + std::to_string(names.size()) + ".json"));
    TempFolder::Write(names.back(), std::string("{\"version\": 1, \"hero\": [") + key +
                                        ", \"none\", \"none\", \"none\", \"none\", \"none\"]}");
    rows.push_back({key, kTool, "import " + file + " --scheme 0 " + names.back(), 2,
                    "Shift is a key of its own here"});
    // set refuses the same key the same way ("1" is the key 1 to set, as a name comes first).
    std::string text = key;
    if (text.front() == '"') text = text.substr(1, text.size() - 2);
    if (text != "1")
      rows.push_back(
          {key, kTool, "set " + file + " hero 0 " + text, 2, "Shift is a key of its own here"});
  }
  TempFolder::Write(folder_.File("toggle.json"),
                    "{\"version\": 1, \"toggle\": {\"QuickChatKey\": 12549}, \"chatkeys\": 0}");
  rows.push_back({"QuickChatKey 12549 with chat keys 0", kTool,
                  "import " + file + " --scheme 0 " + folder_.File("toggle.json"), 2,
                  "toggle.QuickChatKey: \"12549\": Shift is a key of its own here"});
  Run(rows, [&](const Row&) { EXPECT_TRUE(TempFolder::Read(file) == before); });

  // A value whose virtual-key byte is 0xFF is no key, for import as for set.
  TempFolder::Write(folder_.File("none.json"),
                    "{\"version\": 1, \"hero\": [65282, \"Q\", \"none\", \"none\", \"none\", "
                    "\"none\"]}");
  EXPECT_EQ(Keyforge("import " + file + " --scheme 0 " + folder_.File("none.json"), kTool).code, 0);
  KeyValue key = 0;
  Load(file).GetHeroSkillKey(0, 0, key);
  EXPECT_EQ(key, KEY_NONE);

  // --partial with a message the file cannot keep: the slot is emptied like every other one
  // (it kept its old message though import empties the scheme).
  const std::string partial = Example("partial.xml");
  TempFolder::Write(folder_.File("chat.json"),
                    "{\"version\": 1, \"chat\": [\"a\", \"\", \"\", \"\", \"\", \"\", \"\", \" "
                    "\\r\"]}");
  std::string message;
  Load(partial).GetQuickChatMsg(0, 7, message);
  ASSERT_NE(message, "");
  Run({{"--partial with blanks and a CR", kTool,
        "import " + partial + " --scheme 0 " + folder_.File("chat.json") + " --partial", 1,
        "refused chat.7: a message the file cannot keep"}});
  Load(partial).GetQuickChatMsg(0, 7, message);
  EXPECT_EQ(message, "");
}

}  // namespace
