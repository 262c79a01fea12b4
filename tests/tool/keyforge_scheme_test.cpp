// The keyforge commands that work on a whole scheme: export, import and copy (JSON, the dialog's
// conflict rules), and map (the keyboard picture as SVG and PNG).
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "config/KeyConfig.h"
#include "config/KeyConfigFile.h"
#include "config/test_configs.h"
#include "support/tool_run.h"

namespace {

class KeyforgeScheme : public KeyforgeToolTest {
 protected:
  std::string Save(const CKeyConfig& config, const std::string& name) {
    const std::string file = folder_.File(name);
    CKeyConfig copy(config);
    EXPECT_TRUE(SaveKeyFile(copy, SystemName(file).c_str(), config.m_nLastSaveTime));
    return file;
  }
  std::string Export(const std::string& file, int scheme) {
    const ToolRun run = Keyforge("export " + file + " --scheme " + std::to_string(scheme));
    EXPECT_EQ(run.code, 0) << run.err;
    return run.out;
  }
  // The runtime key table of one scheme of a file.
  static std::string Table(const std::string& file, int scheme) {
    CKeyConfig config;
    EXPECT_TRUE(LoadKeyFile(config, SystemName(file).c_str(), u""));
    config.m_nCurScheme = scheme;
    std::string table(CKeyConfig::kRuntimeKeyTableSize, '\0');
    config.BuildRuntimeKeyTable(reinterpret_cast<unsigned char*>(table.data()));
    return table;
  }
};

// Every scheme of a full configuration, with a message cut inside a character: exported,
// imported into another scheme of another file, exported again gives the same JSON, and both
// schemes give the same runtime key table. The target scheme's own keys, preset and chat-key
// set are no obstacle.
TEST_F(KeyforgeScheme, ExportImportRoundTrip) {
  CKeyConfig full = FullConfig();
  full.SetQuickChatMsg(2, 5, std::string(41, 'a') + "集");  // kept: 41 bytes and a stray one
  const std::string source = Save(full, "source.xml");
  const std::string target = Save(FullConfig(), "target.xml");
  for (int s = 0; s < CKeyConfig::kSchemes; ++s) {
    SCOPED_TRACE(s);
    const int t = (s + 1) % CKeyConfig::kSchemes;
    const std::string json = Export(source, s);
    EXPECT_NE(json.find("\"version\": 1"), std::string::npos);
    TempFolder::Write(folder_.File("scheme.json"), json);
    const ToolRun run = Keyforge("import " + target + " --scheme " + std::to_string(t) + " " +
                                 folder_.File("scheme.json"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(Export(target, t), json);
    EXPECT_EQ(Table(target, t), Table(source, s));
  }
  EXPECT_NE(Export(source, 2).find("\"chat\""), std::string::npos);

  // copy: the same path inside one file.
  ASSERT_EQ(Keyforge("copy " + source + " 1 0").code, 0);
  EXPECT_EQ(Export(source, 0), Export(source, 1));
  EXPECT_EQ(Table(source, 0), Table(source, 1));
}

// A scheme whose keys break the conflict rules: each refused value is reported with the binding
// that holds its key, and the file is left byte for byte unless --partial takes the rest.
TEST_F(KeyforgeScheme, ImportRefusesKeysWithTheirReasons) {
  const std::string file = Save(FullConfig(), "user.xml");
  const std::string before = TempFolder::Read(file);
  const std::string json = folder_.File("in.json");
  TempFolder::Write(json, R"({"version": 1,
      "hero": ["Q", "W", "E", "Q", "none", 20992],
      "item": {"7": "Alt + 3"},
      "remap": [{"src": "A", "dest": "E"}, {}, {}, {}, {"dest": "F5"}],
      "preset": 2, "chatkeys": 1,
      "toggle": {"WinLockMouse": "Alt + F2"},
      "chat": ["", "", "", "", "", "", "", "这一句话太长了，这一句话太长了，这一句话太长了"]})");
  ToolRun run = Keyforge("import " + file + " --scheme 1 " + json);
  EXPECT_EQ(run.code, 1);
  for (const char* reason :
       {"refused hero.3: Q is already the hero skill key 0",
        "refused item.7: Alt + 3 is one of the keys of keypad preset 2 (Alt + 1, Alt + 2, Alt + "
        "3, Alt + 4, Alt + 5, Alt + 6)",
        "refused remap.0.dest: E is already the hero skill key 2",
        "refused toggle.WinLockMouse: Alt + F2 is one of the quick-chat keys Alt + F1 ~ Alt + F8",
        "refused chat.7: longer than 42 bytes", "5 value(s) refused; the file is not changed"})
    EXPECT_NE(run.err.find(reason), std::string::npos) << reason << "\n" << run.err;
  EXPECT_EQ(TempFolder::Read(file), before);

  run = Keyforge("import " + file + " --scheme 1 " + json + " --partial");
  EXPECT_EQ(run.code, 1);
  CKeyConfig config;
  ASSERT_TRUE(LoadKeyFile(config, SystemName(file).c_str(), u""));
  const std::map<int, KeyValue> hero = {{0, 0x5100},   {1, 0x5700},   {2, 0x4500},
                                        {3, KEY_NONE}, {4, KEY_NONE}, {5, 0x5200}};
  EXPECT_EQ(config.m_mapHeroSkillKey[1], hero);
  uint32_t pair = 0;
  config.GetHotKey(1, 4, pair);
  EXPECT_EQ(pair, Pair(KEY_NONE, 0x7400));
  EXPECT_EQ(config.m_nNumComboKeyIndex[1], 2);
  EXPECT_EQ(config.m_wWinLockMouseKey[1], KEY_NONE);
  // The other schemes are untouched.
  EXPECT_EQ(Export(file, 0), Export(Save(FullConfig(), "again.xml"), 0));

  // Files that are no scheme: usage errors, the file untouched.
  const std::string after = TempFolder::Read(file);
  for (const char* bad : {"not json", "[1]", R"({"hero": []})", R"({"version": 2})",
                          R"({"version": 1, "heroes": []})", R"({"version": 1, "hero": ["Q"]})",
                          R"({"version": 1, "item": {"9": "Q"}})",
                          R"({"version": 1, "toggle": {"ShowFBlood": "Hyper+Q"}})",
                          R"({"version": 1, "preset": 3})", R"({"version": 1, "chat": [1]})"}) {
    SCOPED_TRACE(bad);
    TempFolder::Write(json, bad);
    EXPECT_EQ(Keyforge("import " + file + " --scheme 0 " + json).code, 2);
    EXPECT_EQ(TempFolder::Read(file), after);
  }
  EXPECT_EQ(Keyforge("import " + file + " " + json).code, 2);
  EXPECT_EQ(Keyforge("copy " + file + " 0 3").code, 2);
  EXPECT_EQ(Keyforge("export " + file).code, 2);
}

// Every command that takes --scheme reads it one way and refuses a value that names no scheme
// with the same words, leaving the file as it is (map drew scheme 0 for --scheme "", and took
// " 1" and "+1" as export did). The value is shown escaped once (it was escaped twice: ESC as
// "\\x1B").
TEST_F(KeyforgeScheme, EveryCommandRefusesABadSchemeAlike) {
  const std::string file = Save(FullConfig(), "keys.xml");
  const std::string json = folder_.File("scheme.json");
  TempFolder::Write(json, Export(file, 0));
  const std::string before = TempFolder::Read(file);
  for (const char* command : {"map", "export", "import", "set"}) {
    const struct {
      std::string value, shown;
    } values[] = {{"", ""},     {"3", "3"},        {" 1", " 1"},
                  {"+1", "+1"}, {"\x1B", "\\x1B"}, {"a\\b", "a\\\\b"}};
    for (const auto& [value, shown] : values) {
      SCOPED_TRACE(std::string(command) + " --scheme '" + value + "'");
      const std::string tail = command == std::string("import") ? " " + json
                               : command == std::string("set")  ? " hero 0 F9"
                                                                : "";
      const ToolRun run =
          Keyforge(std::string(command) + " " + file + " --scheme '" + value + "'" + tail);
      EXPECT_EQ(run.code, 2);
      EXPECT_EQ(run.err, "keyforge: bad value for --scheme: \"" + shown + "\"\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(TempFolder::Read(file), before);
    }
  }
}

// -o writes exactly what standard output would get, to the very name given; a name that is not
// UTF-8 or a folder that does not exist is a usage error that writes nothing.
TEST_F(KeyforgeScheme, OutputFileIsTheOneNamed) {
  const std::string file = Save(FullConfig(), "keys.xml");
  const struct {
    std::string command, suffix;
  } cases[] = {{"export " + file + " --scheme 1", ".json"}, {"map " + file, ".svg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string out = folder_.File("方案 1" + c.suffix);
    ASSERT_EQ(Keyforge(c.command + " -o '" + out + "'").code, 0);
    EXPECT_EQ(TempFolder::Read(out), Keyforge(c.command).out);
    std::filesystem::remove(std::filesystem::u8path(out));

    const ToolRun notUtf8 =
        Keyforge(c.command + " -o " + folder_.path().string() + "/\xff" + c.suffix);
    EXPECT_EQ(notUtf8.code, 2);
    EXPECT_NE(notUtf8.err.find("not valid UTF-8"), std::string::npos) << notUtf8.err;
    const ToolRun noFolder = Keyforge(c.command + " -o " + folder_.File("none/x" + c.suffix));
    EXPECT_EQ(noFolder.code, 2);
    EXPECT_NE(noFolder.err.find("cannot write"), std::string::npos) << noFolder.err;
    EXPECT_EQ(folder_.Listing(), "keys.xml ");
  }
}

// The keys of the picture and the labels they carry.
struct PictureKey {
  std::string classes;
  std::vector<std::pair<std::string, std::string>> bindings;  // class, text
};

std::map<std::string, PictureKey> PictureKeys(const std::string& svg) {
  TiXmlDocument document;
  document.Parse(svg.c_str(), nullptr, TIXML_ENCODING_UTF8);
  EXPECT_FALSE(document.Error()) << document.ErrorDesc();
  std::map<std::string, PictureKey> keys;
  const TiXmlElement* root = document.RootElement();
  for (const TiXmlElement* g = root ? root->FirstChildElement("g") : nullptr; g;
       g = g->NextSiblingElement("g")) {
    const char* vk = g->Attribute("data-vk");
    const char* slot = g->Attribute("data-slot");
    if (!vk && !slot) continue;
    PictureKey& key = keys[vk ? vk : slot];
    key.classes = g->Attribute("class");
    for (const TiXmlElement* text = g->FirstChildElement("text"); text;
         text = text->NextSiblingElement("text"))
      if (std::string(text->Attribute("class")).rfind("binding", 0) == 0)
        key.bindings.push_back({text->Attribute("class"), text->GetText()});
  }
  return keys;
}

TEST_F(KeyforgeScheme, MapLabelsEveryBoundKey) {
  CKeyConfig c;
  c.m_nCurScheme = 1;
  ASSERT_TRUE(c.SetHeroSkillKey(1, 0, 0x5100, true));                            // Q
  ASSERT_TRUE(c.SetHeroSkillKey(1, 1, 0x5000, true));                            // P
  ASSERT_TRUE(c.SetItemKey(1, 0x67, 0x5706, true));                              // Ctrl+Alt+W
  ASSERT_TRUE(c.SetHotKey(1, 0, Pair(0x4100, 0x7000), true));                    // A -> F1
  ASSERT_TRUE(c.SetComboKey(1, true, Words(0, 0x1100), Words(0x4700, 0x4802)));  // Ctrl+H
  ASSERT_TRUE(c.SetShowFBloodKey(1, 0xC000, true));                              // `
  ASSERT_TRUE(c.SetMouseKey(1, 0, 0x2000, true));                                // Space
  ASSERT_TRUE(c.SetNumComboKeyIndex(1, 2));                                      // Alt+1..6
  // The file holds Q a second time (hero skill 2, refused by the load).
  const std::string file = Save(c, "user.xml");
  std::string text = TempFolder::Read(file);
  const std::string p = "<Key id=\"1\">20480</Key>";
  const size_t at = text.find(p, text.find("<KeyInfo_1>"));
  ASSERT_NE(at, std::string::npos);
  TempFolder::Write(file, text.replace(at, p.size(), "<Key id=\"1\">20736</Key>"));

  const ToolRun run = Keyforge("map " + file);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::map<std::string, PictureKey> keys = PictureKeys(run.out);
  using Labels = std::vector<std::pair<std::string, std::string>>;
  const struct {
    const char* vk;
    const char* classes;
    Labels bindings;
  } rows[] = {
      {"0x51",
       "key bound twice",
       {{"binding hero twice", "技能1"}, {"binding hero twice", "技能2"}}},
      {"0x57", "key bound", {{"binding item", "Ctrl+Alt+物品7"}}},
      {"0x70", "key bound chat", {{"binding remap", "改键 A→F1"}, {"binding chat", "Alt+喊话1"}}},
      {"0x48", "key bound", {{"binding combo", "Ctrl+组合 CTRL+G"}}},
      {"0xC0", "key bound", {{"binding toggle", "己方血量显示"}}},
      {"0x31", "key preset", {{"binding preset", "Alt+小键盘7"}}},
      {"0x36", "key preset", {{"binding preset", "Alt+小键盘2"}}},
      {"0x77", "key chat", {{"binding chat", "Alt+喊话8"}}},
      {"0x50", "key", {}},  // the file holds Q in P's place
      {"0x41", "key", {}},  // a remap's Src half triggers nothing
      {"wheelup", "mouse bound", {{"binding mouse", "→ SPACE"}}},
      {"middle", "mouse", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.vk);
    ASSERT_EQ(keys.count(row.vk), 1u);
    EXPECT_EQ(keys.at(row.vk).classes, row.classes);
    EXPECT_EQ(keys.at(row.vk).bindings, row.bindings);
  }
  // The whole keyboard: main block, function row, navigation block and keypad (both Enter keys
  // share 0x0D, both Shift, Ctrl and Alt keys theirs).
  for (const char* vk : {"0x1B", "0x7B", "0x08", "0xDC", "0x20", "0x2C", "0x2D", "0x22", "0x25",
                         "0x90", "0x6B", "0x60", "0x6E", "0x5D"})
    EXPECT_EQ(keys.count(vk), 1u) << vk;
  EXPECT_EQ(keys.size(), 100u + 3u);  // 104 keys, 4 of them twice; the mouse
  EXPECT_NE(run.out.find("第二套方案（当前方案）"), std::string::npos);

  // Another scheme, and the PNG through the renderer.
  const ToolRun other = Keyforge("map " + file + " --scheme 0");
  ASSERT_EQ(other.code, 0);
  EXPECT_EQ(PictureKeys(other.out).at("0x51").classes, "key");
  const std::string png = folder_.File("map.png");
  ASSERT_EQ(Keyforge("map " + file + " -o " + png).code, 0);
  const std::string bytes = TempFolder::Read(png);
  ASSERT_GT(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
  auto be32 = [&](size_t at32) {
    return static_cast<unsigned char>(bytes[at32]) << 24 |
           static_cast<unsigned char>(bytes[at32 + 1]) << 16 |
           static_cast<unsigned char>(bytes[at32 + 2]) << 8 |
           static_cast<unsigned char>(bytes[at32 + 3]);
  };
  EXPECT_EQ(be32(16), 1760);  // IHDR: the SVG's size
  EXPECT_EQ(be32(20), 512);
  EXPECT_EQ(Keyforge("map " + file + " -o " + folder_.File("map.gif")).code, 2);
}

}  // namespace
