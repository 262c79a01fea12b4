/*
 * Saves key configurations, changes the written XML through TinyXML where a case needs it, loads
 * the result and checks which settings, faults and refusals come out. Structural faults must fail
 * the load and leave the defaults, while a key that is already taken only loses its slot and is
 * listed in the report. The fixture gives each test its own folder and file name, and the small
 * element helpers find the place to edit. Other tests cover failed saves, long paths, blank
 * messages and number parsing. Keys are 16-bit values with the virtual key in the high byte and
 * the modifiers in the low byte, so 16640 is 0x4100, plain A.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/KeyConfigFile.h"
#include "config/test_configs.h"
#include "platform/codepage.h"
#include "platform/file_testing.h"
#include "support/temp_folder.h"

namespace {

// WriteEdited takes the configuration by value because saving writes the time stamp into the
// object it is given. A failed ASSERT inside it returns from the helper only, and the calling test
// goes on.
class KeyConfigFile : public ::testing::Test {
 protected:
  TempFolder folder_;
  // Must be declared after folder_, because its initializer calls it and members are built in
  // order of declaration.
  std::string file_ = folder_.File("keys.xml");

  // Saves `config` and rewrites the file after `edit` changed its document.
  void WriteEdited(CKeyConfig config, const std::function<void(TiXmlElement&)>& edit) {
    ASSERT_TRUE(SaveKeyFile(config, SystemName(file_).c_str(), 1300000000));
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile(SystemName(file_).c_str()));
    // The edit gets the KeyInfo root, which holds the fields of scheme 0 directly and the other
    // schemes as child elements.
    edit(*document.FirstChildElement("KeyInfo"));
    ASSERT_TRUE(document.SaveFile(file_.c_str()));
  }
};

// Scheme 0 has no element of its own: its fields sit directly under the root, while schemes 1 and
// 2 are in KeyInfo_1 and KeyInfo_2. The result is null when that child is absent.
TiXmlElement* Scheme(TiXmlElement& root, int scheme) {
  return scheme == 0 ? &root
                     : root.FirstChildElement(("KeyInfo_" + std::to_string(scheme)).c_str());
}

// Takes the first child of each name, so {"HotKey", "Key", "Src"} is the source of the first
// remap. A missing name in the middle of the path leads to a null dereference, so callers must
// name elements that the saved file has.
TiXmlElement* Path(TiXmlElement& root, int scheme, const std::vector<std::string>& names) {
  TiXmlElement* element = Scheme(root, scheme);
  for (const std::string& name : names) element = element->FirstChildElement(name.c_str());
  return element;
}

// The n-th Key (or Chat) child of a list element.
TiXmlElement* Nth(TiXmlElement* list, int n, const char* name = "Key") {
  // Counts from 0: with n = 2 the loop steps twice and returns the third child. The list must hold
  // at least n + 1 children of that name if the caller uses the result.
  TiXmlElement* child = list->FirstChildElement(name);
  while (n-- > 0) child = child->NextSiblingElement(name);
  return child;
}

void SetText(TiXmlElement* element, const std::string& text) {
  // Clear removes child nodes but not attributes, so an edited Key keeps its id. LinkEndChild
  // takes ownership of the new text node, which is why nothing deletes it here.
  element->Clear();
  element->LinkEndChild(new TiXmlText(text));
}

TEST_F(KeyConfigFile, SaveAndLoadKeepEveryField) {
  CKeyConfig saved = FullConfig();
  ASSERT_TRUE(SaveKeyFile(saved, SystemName(file_).c_str(), 1300000000));
  // The save also stamps the object passed in, so it can be compared with the loaded one below.
  EXPECT_EQ(saved.m_nLastSaveTime, 1300000000u);
  CKeyConfig loaded;
  KeyFileReport report;
  ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file_).c_str(), u"profile.ini", &report))
      << report.fault;
  EXPECT_TRUE(loaded.EqualSettings(saved));
  // The profile path comes from the argument of the load, not from the file.
  EXPECT_EQ(loaded.m_strProfilePath, u"profile.ini");
  EXPECT_TRUE(report.refused.empty());
  std::string message;
  loaded.GetQuickChatMsg(0, 1, message);
  // Leading and trailing spaces, quotes and markup characters must survive; the other message
  // checks a line break and non-ASCII text.
  EXPECT_EQ(message, "  a < b && c > d \"'  ");
  loaded.GetQuickChatMsg(0, 3, message);
  EXPECT_EQ(message, "大家好，我是新手\n请多关照");
  // The listing has one name only, so the save left no temporary file behind.
  EXPECT_EQ(folder_.Listing(), "keys.xml ");
}

TEST_F(KeyConfigFile, WrittenFileHasTheDeclarationNamesAndOrder) {
  CKeyConfig config = FullConfig();
  ASSERT_TRUE(SaveKeyFile(config, SystemName(file_).c_str(), 7));
  const std::string text = TempFolder::Read(file_);
  // rfind with position 0 can match only at the start, so this is a test for a prefix. The raw
  // text is checked because a parsed document would hide how the bytes are spelled, such as the
  // empty Chat below with its separate end tag.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"gb2312\" ?>", 0), 0u) << text;
  EXPECT_NE(text.find("<KeyInfo enable=\"1\" index=\"1\">"), std::string::npos);
  EXPECT_NE(text.find("<Chat id=\"0\">集合 0 &lt;&amp;&gt;</Chat>"), std::string::npos);
  EXPECT_NE(text.find("<Chat id=\"5\"></Chat>"), std::string::npos);

  TiXmlDocument document;
  ASSERT_TRUE(document.LoadFile(SystemName(file_).c_str()));
  // Order and spelling are both compared, so "HotkeyContrl" has to stay as it is. Reordering the
  // writer or correcting a name changes the file format and fails here.
  const std::vector<std::string> scheme = {
      "HeroSkillKey",   "ItemKey",          "MouseKey",       "DisableLWinFlag", "LockMouseFlag",
      "ShowFBloodFlag", "ShowEBloodFlag",   "ViewNoDragFlag", "StartJSQFlag",    "HotKey",
      "ComboKey",       "NumComboKeyIndex", "ShowFBlood",     "ShowEBlood",      "HotkeyContrl",
      "WinLockMouse",   "QuickChatKey",     "QuickChatIndex", "QuickChat"};
  std::vector<std::string> expected = {"LastSaveTime"};
  // The root holds the stamp, then the fields of scheme 0, then the nested schemes. KeyInfo_2
  // holds the same fields without a stamp.
  expected.insert(expected.end(), scheme.begin(), scheme.end());
  expected.push_back("KeyInfo_1");
  expected.push_back("KeyInfo_2");
  auto names = [](const TiXmlElement* parent) {
    std::vector<std::string> out;
    for (const TiXmlElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
      out.push_back(e->Value());
    return out;
  };
  TiXmlElement* root = document.FirstChildElement("KeyInfo");
  EXPECT_EQ(names(root), expected);
  EXPECT_EQ(names(root->FirstChildElement("KeyInfo_2")), scheme);
  EXPECT_STREQ(root->FirstChildElement("LastSaveTime")->GetText(), "7");
  std::vector<std::string> itemIds;
  for (TiXmlElement* key = Path(*root, 1, {"ItemKey"})->FirstChildElement(); key;
       key = key->NextSiblingElement())
    itemIds.push_back(key->Attribute("id"));
  // Item ids are the virtual keys of the keypad digits 7, 8, 4, 5, 1 and 2 (103 is 0x67, NUM7), in
  // slot order and not sorted.
  EXPECT_EQ(itemIds, (std::vector<std::string>{"103", "104", "100", "101", "97", "98"}));
  EXPECT_EQ(names(Path(*root, 0, {"ComboKey"})),
            (std::vector<std::string>{"Key_A", "Key_B", "Key_C", "Key_D"}));
  EXPECT_EQ(names(Path(*root, 0, {"HotKey", "Key"})), (std::vector<std::string>{"Src", "Dest"}));
  EXPECT_STREQ(Path(*root, 0, {"HotKey", "Key", "Src"})->GetText(), "16640");
  EXPECT_STREQ(Path(*root, 0, {"MouseKey", "Key"})->NextSiblingElement()->GetText(), "65280");
}

TEST_F(KeyConfigFile, EveryUnsignedStampReadsBackAsWritten) {
  // The values lie on both sides of 2147483647, because a reader that goes through a signed int
  // would lose the upper half of the range.
  for (uint32_t stamp : {0u, 1u, 1300000000u, 2147483647u, 2147483648u, 4294967295u}) {
    SCOPED_TRACE(stamp);
    CKeyConfig config;
    ASSERT_TRUE(SaveKeyFile(config, SystemName(file_).c_str(), stamp));
    CKeyConfig loaded;
    ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file_).c_str(), u""));
    EXPECT_EQ(loaded.m_nLastSaveTime, stamp);
  }
  // Leading blanks and trailing text are tolerated, and text without digits gives 0. " -1" wraps
  // to 4294967295, while 99999999999 is above the range and clamps to that same value.
  const std::pair<std::string, uint32_t> texts[] = {
      {" -1", 4294967295u}, {"12abc", 12}, {"abc", 0}, {"99999999999", 4294967295u}};
  for (const auto& [text, stamp] : texts) {
    SCOPED_TRACE(text);
    WriteEdited(CKeyConfig(),
                [&](TiXmlElement& root) { SetText(root.FirstChildElement("LastSaveTime"), text); });
    CKeyConfig loaded;
    ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file_).c_str(), u""));
    EXPECT_EQ(loaded.m_nLastSaveTime, stamp);
  }
}

TEST_F(KeyConfigFile, StructuralFaultsResetEverythingAndFail) {
  using Edit = std::function<void(TiXmlElement&)>;
  // Each edit breaks one thing in an otherwise full file, and the scheme varies so that the checks
  // are seen in all three. The ids 6, 3, 5 and 8 are one past the last hero, mouse, remap and chat
  // slot. Item ids are virtual keys, so 102 (NUM6) fails although 101 is a slot, and 0 fails
  // although other lists start there.
  std::vector<std::pair<std::string, Edit>> faults = {
      {"no LastSaveTime",
       [](TiXmlElement& r) { r.RemoveChild(r.FirstChildElement("LastSaveTime")); }},
      {"LastSaveTime empty", [](TiXmlElement& r) { r.FirstChildElement("LastSaveTime")->Clear(); }},
      {"hero Key without id",
       [](TiXmlElement& r) { Nth(Path(r, 1, {"HeroSkillKey"}), 2)->RemoveAttribute("id"); }},
      {"hero id 6",
       [](TiXmlElement& r) { Nth(Path(r, 1, {"HeroSkillKey"}), 5)->SetAttribute("id", 6); }},
      {"item id 102",
       [](TiXmlElement& r) { Nth(Path(r, 2, {"ItemKey"}), 0)->SetAttribute("id", 102); }},
      {"item id 0",
       [](TiXmlElement& r) { Nth(Path(r, 0, {"ItemKey"}), 0)->SetAttribute("id", 0); }},
      {"mouse id 3",
       [](TiXmlElement& r) { Nth(Path(r, 0, {"MouseKey"}), 2)->SetAttribute("id", 3); }},
      {"remap id 5",
       [](TiXmlElement& r) { Nth(Path(r, 1, {"HotKey"}), 4)->SetAttribute("id", 5); }},
      {"chat id 8",
       [](TiXmlElement& r) { Nth(Path(r, 2, {"QuickChat"}), 7, "Chat")->SetAttribute("id", 8); }},
      {"chat id -1",
       [](TiXmlElement& r) { Nth(Path(r, 0, {"QuickChat"}), 0, "Chat")->SetAttribute("id", -1); }},
      {"chat without id",
       [](TiXmlElement& r) { Nth(Path(r, 0, {"QuickChat"}), 3, "Chat")->RemoveAttribute("id"); }},
      {"hero Key empty", [](TiXmlElement& r) { Nth(Path(r, 2, {"HeroSkillKey"}), 0)->Clear(); }},
      {"remap without Src",
       [](TiXmlElement& r) {
         auto k = Path(r, 1, {"HotKey", "Key"});
         k->RemoveChild(k->FirstChildElement("Src"));
       }},
      {"remap without Dest",
       [](TiXmlElement& r) {
         auto k = Path(r, 1, {"HotKey", "Key"});
         k->RemoveChild(k->FirstChildElement("Dest"));
       }},
      {"remap Dest empty",
       [](TiXmlElement& r) {
         Path(r, 0, {"HotKey", "Key", "Dest"})->Clear();
       }},
      {"combo without Key_C",
       [](TiXmlElement& r) {
         auto c = Path(r, 2, {"ComboKey"});
         c->RemoveChild(c->FirstChildElement("Key_C"));
       }},
      {"combo Key_D empty",
       [](TiXmlElement& r) {
         Path(r, 0, {"ComboKey", "Key_D"})->Clear();
       }},
  };
  const char* textElements[] = {"DisableLWinFlag", "StartJSQFlag", "NumComboKeyIndex",
                                "ShowFBlood",      "QuickChatKey", "QuickChatIndex"};
  // The lambda runs after this loop has ended, so it captures the name by value; a reference to
  // the loop variable would dangle by then.
  for (const char* name : textElements)
    faults.push_back(
        {std::string(name) + " empty", [name](TiXmlElement& r) { Path(r, 2, {name})->Clear(); }});
  for (const char* name :
       {"HeroSkillKey", "ItemKey", "MouseKey", "DisableLWinFlag", "LockMouseFlag", "ShowFBloodFlag",
        "ShowEBloodFlag", "ViewNoDragFlag", "StartJSQFlag", "HotKey", "ComboKey",
        "NumComboKeyIndex", "ShowFBlood", "ShowEBlood", "HotkeyContrl", "WinLockMouse",
        "QuickChatKey", "QuickChatIndex", "QuickChat"})
    faults.push_back({std::string("no ") + name, [name](TiXmlElement& r) {
                        // Scheme 1 exists in the file, so each of its fields is required. Leaving
                        // out a whole scheme element is a different case and is accepted.
                        TiXmlElement* scheme = Scheme(r, 1);
                        scheme->RemoveChild(scheme->FirstChildElement(name));
                      }});

  for (const auto& [name, edit] : faults) {
    SCOPED_TRACE(name);
    // The file is written anew for each fault, so the faults do not add up.
    WriteEdited(FullConfig(), edit);
    // Starts from full settings, so equality with a default object shows that the load cleared
    // what was there before, and also what it had already read when it met the fault.
    CKeyConfig loaded = FullConfig();
    KeyFileReport report;
    EXPECT_FALSE(LoadKeyFile(loaded, SystemName(file_).c_str(), u"kept", &report));
    EXPECT_TRUE(loaded.EqualSettings(CKeyConfig()));
    // The path argument is kept even when the load fails and the settings are reset.
    EXPECT_EQ(loaded.m_strProfilePath, u"kept");
    EXPECT_FALSE(report.fault.empty());
    EXPECT_GT(report.row, 0);
  }
}

TEST_F(KeyConfigFile, UnreadableFilesFailWithTheDefaults) {
  // A file cut off inside an end tag, a well-formed file with another root, and a file of zero
  // bytes. All three can be opened, which the report must tell apart from a missing file.
  const std::pair<const char*, std::string> files[] = {
      {"not XML", "<KeyInfo enable=\"1\"><LastSaveTime>5</Last"},
      {"no KeyInfo", "<?xml version=\"1.0\" encoding=\"gb2312\" ?><Keys enable=\"1\"/>"},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    TempFolder::Write(file_, bytes);
    CKeyConfig loaded = FullConfig();
    KeyFileReport report;
    EXPECT_FALSE(LoadKeyFile(loaded, SystemName(file_).c_str(), u"", &report));
    EXPECT_TRUE(loaded.EqualSettings(CKeyConfig()));
    EXPECT_TRUE(report.opened);
    EXPECT_FALSE(report.fault.empty());
  }
  CKeyConfig loaded = FullConfig();
  KeyFileReport report;
  EXPECT_FALSE(LoadKeyFile(loaded, SystemName(folder_.File("missing.xml")).c_str(), u"", &report));
  EXPECT_FALSE(report.opened);
  EXPECT_TRUE(loaded.EqualSettings(CKeyConfig()));
  // Empty and null paths fail like any other, and the report argument may be left out.
  EXPECT_FALSE(LoadKeyFile(loaded, "", u""));
  EXPECT_FALSE(LoadKeyFile(loaded, nullptr, u""));
}

TEST_F(KeyConfigFile, LenientReadingOfAttributesAndMissingSchemes) {
  WriteEdited(FullConfig(), [](TiXmlElement& r) {
    r.RemoveAttribute("enable");
    r.RemoveAttribute("index");
    r.SetAttribute("on", "1");  // the switch is the first attribute, whatever its name
    // There are three schemes, so 7 names none and the current scheme loads as 0.
    r.SetAttribute("index", "7");
    // A missing scheme element is no fault: that scheme keeps its defaults and the load succeeds.
    r.RemoveChild(r.FirstChildElement("KeyInfo_2"));
    TiXmlElement* key = Nth(Path(r, 0, {"HeroSkillKey"}), 0);
    // The slot number of a Key is likewise taken from its first attribute, so "slot" works as "id"
    // does. The load fails only when the Key has no attribute at all.
    key->RemoveAttribute("id");
    key->SetAttribute("slot", "0");
    // A flag is on when its text reads as the number 1: "01" and " 1 and more" are on, while "2"
    // is off.
    SetText(Path(r, 0, {"LockMouseFlag"}), "01");
    SetText(Path(r, 0, {"ShowFBloodFlag"}), "2");
    SetText(Path(r, 1, {"ViewNoDragFlag"}), " 1 and more");
    // An empty Chat is an empty message, unlike an empty Key, which is a fault.
    Nth(Path(r, 1, {"QuickChat"}), 0, "Chat")->Clear();
  });
  CKeyConfig loaded;
  ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file_).c_str(), u""));
  EXPECT_TRUE(loaded.m_bEnable);
  EXPECT_EQ(loaded.m_nCurScheme, 0);
  KeyValue key = 0;
  loaded.GetHeroSkillKey(0, 0, key);
  EXPECT_EQ(key, 'Q' << 8);
  EXPECT_TRUE(loaded.m_bLockMouse[0]);
  EXPECT_FALSE(loaded.m_bShowFBlood[0]);
  EXPECT_TRUE(loaded.m_bViewNoDrag[1]);
  // Filled beforehand, so the empty result shows that the getter wrote to it.
  std::string message = "x";
  loaded.GetQuickChatMsg(1, 0, message);
  EXPECT_EQ(message, "");
  // Scheme 2 keeps its defaults.
  CKeyConfig defaults;
  EXPECT_EQ(loaded.m_mapHeroSkillKey[2], defaults.m_mapHeroSkillKey[2]);
  EXPECT_EQ(loaded.m_nQuickChatIndex[2], 1);

  WriteEdited(CKeyConfig(), [](TiXmlElement& r) {
    r.RemoveAttribute("enable");
    r.RemoveAttribute("index");
  });
  // Without attributes the switch must load as off, so it is set on first to show that the load
  // does not just leave the old value.
  loaded.m_bEnable = true;
  ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file_).c_str(), u""));
  EXPECT_FALSE(loaded.m_bEnable);
}

TEST_F(KeyConfigFile, RefusedKeysLoadAsNoKeyAndTheLoadSucceeds) {
  WriteEdited(CKeyConfig(), [](TiXmlElement& r) {
    // 16647 is 0x4107. The load drops bit 0, which leaves 0x4106 = 16646, so the next hero key is
    // a duplicate although the two texts differ.
    SetText(Nth(Path(r, 0, {"HeroSkillKey"}), 0), "16647");  // Ctrl+Alt+A with the Shift bit
    SetText(Nth(Path(r, 0, {"HeroSkillKey"}), 1), "16646");  // the same key again
    SetText(Nth(Path(r, 0, {"MouseKey"}), 0), "16646");      // mouse keys are checked too
    SetText(Nth(Path(r, 0, {"ItemKey"}), 0), "29188");       // Alt+F3: a chat key
    SetText(Nth(Path(r, 0, {"ItemKey"}), 1), "2048");        // Backspace
    // The source A is free but the target is the key of hero slot 0, so the remap is refused as a
    // pair and no half of it is stored.
    SetText(Path(r, 0, {"HotKey", "Key", "Src"}), "16640");
    SetText(Path(r, 0, {"HotKey", "Key", "Dest"}), "16646");
    // One taken key out of four refuses the whole combo, and both of its pairs load as kNoHotKey.
    SetText(Path(r, 0, {"ComboKey", "Key_A"}), "4352");
    SetText(Path(r, 0, {"ComboKey", "Key_D"}), "16646");
    SetText(Path(r, 0, {"ShowEBlood"}), "16646");
    // 20736 is 0x5100, plain Q, which nothing else in this scheme holds, so it loads among all the
    // refused ones.
    SetText(Path(r, 0, {"QuickChatKey"}), "20736");
    // Scheme 1: the same key is free there; preset 2 goes in, chat set 0 is then refused.
    SetText(Nth(Path(r, 1, {"HeroSkillKey"}), 0), "16646");
    // The preset is accepted first and its keys then stand in the way of chat set 0, so the scheme
    // stays with set 1. In scheme 2 the number 5 is not taken as a preset and loads as -1.
    SetText(Path(r, 1, {"NumComboKeyIndex"}), "2");
    SetText(Path(r, 1, {"QuickChatIndex"}), "0");
    SetText(Path(r, 2, {"NumComboKeyIndex"}), "5");
  });
  CKeyConfig loaded;
  KeyFileReport report;
  ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file_).c_str(), u"", &report)) << report.fault;
  KeyValue key = 0;
  uint32_t first = 0, second = 0, pair = 0;
  loaded.GetHeroSkillKey(0, 0, key);
  EXPECT_EQ(key, 16646);
  loaded.GetHeroSkillKey(0, 1, key);
  EXPECT_EQ(key, KEY_NONE);
  loaded.GetMouseKey(0, 0, key);
  EXPECT_EQ(key, KEY_NONE);
  loaded.GetItemKey(0, 0x67, key);
  EXPECT_EQ(key, KEY_NONE);
  loaded.GetItemKey(0, 0x68, key);
  EXPECT_EQ(key, KEY_NONE);
  loaded.GetHotKey(0, 0, pair);
  EXPECT_EQ(pair, CKeyConfig::kNoHotKey);
  loaded.GetComboKey(0, first, second);
  EXPECT_EQ(first, CKeyConfig::kNoHotKey);
  EXPECT_EQ(second, CKeyConfig::kNoHotKey);
  EXPECT_EQ(loaded.m_wShowEBloodKey[0], KEY_NONE);
  EXPECT_EQ(loaded.m_wQuickChatKey[0], 20736);
  // Conflicts are judged within one scheme, so the key that scheme 0 already uses is accepted
  // here.
  loaded.GetHeroSkillKey(1, 0, key);
  EXPECT_EQ(key, 16646);
  EXPECT_EQ(loaded.m_nNumComboKeyIndex[1], 2);
  EXPECT_EQ(loaded.m_nQuickChatIndex[1], 1);
  EXPECT_EQ(loaded.m_nNumComboKeyIndex[2], -1);

  std::vector<std::string> refused;
  for (const RefusedKey& r : report.refused)
    refused.push_back(std::to_string(r.scheme) + " " + r.element + " " + std::to_string(r.slot));
  // Items are listed by virtual key, and elements without slots show -1. MouseKey comes before
  // ItemKey although the file has them the other way round, so the report does not follow the
  // order of the file. A refused remap or combo gives one entry, not one for each of its keys.
  EXPECT_EQ(refused, (std::vector<std::string>{"0 HeroSkillKey 1", "0 MouseKey 0", "0 ItemKey 103",
                                               "0 ItemKey 104", "0 HotKey 0", "0 ComboKey -1",
                                               "0 ShowEBlood -1"}));
  // The conflict names what stood in the way: hero slot 0 for the duplicate, the chat set for
  // Alt+F3, and a reserved key for Backspace.
  EXPECT_EQ(report.refused[0].conflict.use, KeyUse::HeroSkill);
  EXPECT_EQ(report.refused[2].conflict.use, KeyUse::QuickChatSet);
  EXPECT_EQ(report.refused[3].conflict.use, KeyUse::Reserved);
}

TEST_F(KeyConfigFile, RemapsTakeTheWholePairWhenAccepted) {
  WriteEdited(CKeyConfig(), [](TiXmlElement& r) {
    SetText(Path(r, 0, {"HotKey", "Key", "Src"}), "16640");  // A -> KEY_NONE: Dest unchanged
  });
  CKeyConfig loaded;
  ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file_).c_str(), u""));
  uint32_t pair = 0;
  loaded.GetHotKey(0, 0, pair);
  // A source without a target is a valid remap and must not be turned into kNoHotKey.
  EXPECT_EQ(pair, Pair(0x4100, KEY_NONE));
}

TEST_F(KeyConfigFile, FailedSavesLeaveThePreviousFileAsItWas) {
  CKeyConfig previous = FullConfig();
  ASSERT_TRUE(SaveKeyFile(previous, SystemName(file_).c_str(), 1));
  const std::string before = TempFolder::Read(file_);
  // Runs over the enum up to Count, so a step added before Count is tested without a change here.
  // Each injected failure is used up by one save.
  for (int step = 0; step < static_cast<int>(plat::SaveStep::Count); ++step) {
    SCOPED_TRACE(step);
    CKeyConfig changed;
    plat::FailNextSaveAt(static_cast<plat::SaveStep>(step));
    EXPECT_FALSE(SaveKeyFile(changed, SystemName(file_).c_str(), 99));
    EXPECT_EQ(changed.m_nLastSaveTime, 99u);  // the stamp is taken before writing
    // The old file must be intact byte for byte whichever step fails, and the temporary file must
    // be gone.
    EXPECT_EQ(TempFolder::Read(file_), before);
    EXPECT_EQ(folder_.Listing(), "keys.xml ");
  }
  // The injection is used up: the next save goes through.
  CKeyConfig changed;
  EXPECT_TRUE(SaveKeyFile(changed, SystemName(file_).c_str(), 99));
  EXPECT_NE(TempFolder::Read(file_), before);

  // The save does not create missing folders, as the unchanged listing below shows.
  EXPECT_FALSE(SaveKeyFile(changed, SystemName(folder_.File("no/such/folder.xml")).c_str(), 1));
  EXPECT_FALSE(SaveKeyFile(changed, "", 1));
  EXPECT_EQ(folder_.Listing(), "keys.xml ");
}

TEST_F(KeyConfigFile, SavesPathsUpToTheLimitOfTheHostBuffer) {
  // A path of 259 bytes, the longest the host's buffer holds; the temporary name beside it is
  // longer still.
  std::string folder = folder_.path().u8string();
  // Each turn adds 41 bytes until at least 199 are reached. Starting below that, the folder ends
  // at 199 to 239 bytes, which leaves room for a file name.
  while (folder.size() < 259 - 60) {
    folder += "/" + std::string(40, 'd');
    std::filesystem::create_directory(std::filesystem::u8path(folder));
  }
  // The 5 stands for the slash and ".xml". With a folder of 210 bytes the name gets 44 letters,
  // and 210 + 1 + 44 + 4 = 259.
  const std::string file = folder + "/" + std::string(259 - folder.size() - 5, 'k') + ".xml";
  ASSERT_EQ(SystemName(file).size(), 259u);
  CKeyConfig saved = FullConfig();
  ASSERT_TRUE(SaveKeyFile(saved, SystemName(file).c_str(), 5));
  ASSERT_TRUE(SaveKeyFile(saved, SystemName(file).c_str(), 6));  // replaces the file
  CKeyConfig loaded;
  ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file).c_str(), u""));
  EXPECT_TRUE(loaded.EqualSettings(saved));
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder)))
    entries += entry.is_regular_file();
  // A single file after two saves: the second replaced the first, and no temporary file stayed in
  // the folder.
  EXPECT_EQ(entries, 1u);
}

// The system code page decides the byte counts: UTF-8 on Linux, 936 (GBK) under the Wine
// prefix of the Windows tests.
TEST(ConfigPath, ConvertsOnlyWhatFitsExactly) {
  const unsigned cp = plat::GetACP();
  // Zero for any other code page, where the cases with Han characters are left out.
  const size_t bytesPerHan = cp == plat::kCodePageUtf8 ? 3 : cp == 936 ? 2 : 0;
  char name[kMaxConfigFileName];
  std::vector<std::u16string> good = {u"C:\\keys.xml", std::u16string(259, u'a')};
  // One character too long for the buffer with its terminator, an empty path, a lone surrogate
  // that no code page can spell, and an embedded null that would cut the path short.
  std::vector<std::u16string> bad = {std::u16string(260, u'a'), u"", u"a\xD800.xml",
                                     std::u16string(u"a\0b", 3)};
  if (bytesPerHan) {
    good.push_back(u"C:\\用户\\keys.xml");
    // The division rounds down: in UTF-8 259 / 3 gives 86 characters or 258 bytes, and one more
    // makes 261. In GBK it is 129 characters or 258 bytes, and one more makes 260.
    good.push_back(std::u16string(259 / bytesPerHan, u'键'));
    bad.push_back(std::u16string(259 / bytesPerHan + 1, u'键'));
  }
  if (cp == 936) bad.push_back(u"\u0E01.xml");  // Thai: no GBK spelling, not even a best fit
  for (const std::u16string& path : good) {
    SCOPED_TRACE(WideToUtf8(path));
    ASSERT_TRUE(ConvertConfigPath(path, name));
    // A length of -1 makes the count include the terminator, so the string gets a null as its last
    // character. The comparison below goes through c_str() to stop before it.
    const int n = plat::MultiByteToWideChar(cp, 0, name, -1, nullptr, 0);
    std::u16string back(static_cast<size_t>(n), u'\0');
    plat::MultiByteToWideChar(cp, 0, name, -1, back.data(), n);
    EXPECT_EQ(back.c_str(), path);
  }
  for (const std::u16string& path : bad) {
    SCOPED_TRACE(path.size());
    // Filled with other bytes, so the check shows that a failed conversion itself leaves an empty
    // name and no part of a path.
    std::fill(std::begin(name), std::end(name), 'x');
    EXPECT_FALSE(ConvertConfigPath(path, name));
    EXPECT_EQ(name[0], 0);
  }
}

// Saves and loads `config` and returns what loaded.
CKeyConfig SavedAndLoaded(CKeyConfig& config, const std::string& file, KeyFileReport* report) {
  // The save stamps the caller's object through the reference, so the caller can compare it with
  // the returned one afterwards.
  EXPECT_TRUE(SaveKeyFile(config, SystemName(file).c_str(), 1300000000));
  CKeyConfig loaded;
  EXPECT_TRUE(LoadKeyFile(loaded, SystemName(file).c_str(), u"", report));
  return loaded;
}

// With the Alt+1..8 chat keys, every slot may hold an Alt+F key; the load judges them against
// the file's own set. (Caught: they were judged against the default Alt+F set and dropped.)
TEST_F(KeyConfigFile, AltFunctionKeysStayWithTheDigitChatKeys) {
  CKeyConfig config;
  // Must come before the keys: set 1, the default, holds the Alt+F keys, and the setters below
  // would then refuse them. 0x7004 is Alt+F1, as 0x70 is F1 and 4 is the Alt bit.
  ASSERT_TRUE(config.SetQuickChatIndex(1, 0));
  ASSERT_TRUE(config.SetHeroSkillKey(1, 0, 0x7004, true));
  ASSERT_TRUE(config.SetMouseKey(1, 2, 0x7104, true));
  ASSERT_TRUE(config.SetItemKey(1, 0x62, 0x7204, true));
  ASSERT_TRUE(config.SetHotKey(1, 3, Pair(0x4100, 0x7304), true));
  ASSERT_TRUE(config.SetComboKey(1, true, Words(0x4100, 0x4200), Words(0x4300, 0x7404)));
  ASSERT_TRUE(config.SetQuickChatKey(1, 0x7704, true));
  KeyFileReport report;
  const CKeyConfig loaded = SavedAndLoaded(config, file_, &report);
  // An empty string means that no difference was found.
  EXPECT_EQ(config.FirstDifference(loaded), "");
  EXPECT_TRUE(report.refused.empty());
  EXPECT_TRUE(report.altered.empty());
}

// Files written before keep their meaning: keys that keep the file's Alt+1..8 set from being
// switched on win, and the Alt+F keys stay refused; a mouse key that another slot also holds
// loads as it always did.
TEST_F(KeyConfigFile, OlderFilesLoadAsBefore) {
  CKeyConfig config;
  // With false as the last argument the setter stores the key even when it conflicts, which is how
  // W gets onto two slots below.
  config.SetItemKey(0, 0x67, 0x3104, false);    // Alt+1 under set 0, as the recommended scheme
  config.SetHeroSkillKey(0, 0, 0x7004, false);  // left it
  // Written straight into the member, so the file holds chat set 0 together with an item on Alt+1,
  // a key of that very set.
  config.m_nQuickChatIndex[0] = 0;
  config.SetMouseKey(1, 0, 0x5700, false);  // W on the wheel and on an item slot
  config.SetItemKey(1, 0x68, 0x5700, false);
  KeyFileReport report;
  const CKeyConfig loaded = SavedAndLoaded(config, file_, &report);
  // The item keeps Alt+1, so set 0 cannot be switched on and the index stays 1. That set holds
  // Alt+F1, which is why the hero key is dropped.
  EXPECT_EQ(loaded.m_mapItemKey[0].at(0x67), 0x3104);
  EXPECT_EQ(loaded.m_mapHeroSkillKey[0].at(0), KEY_NONE);
  EXPECT_EQ(loaded.m_nQuickChatIndex[0], 1);
  EXPECT_EQ(loaded.m_mapMouseKey[1].at(0), 0x5700);
  EXPECT_EQ(loaded.m_mapItemKey[1].at(0x68), 0x5700);
  // Only the hero key is reported. The shared W is no refusal, and the changed chat set is listed
  // under altered instead.
  ASSERT_EQ(report.refused.size(), 1u);
  EXPECT_EQ(report.refused[0].conflict.use, KeyUse::QuickChatSet);
  EXPECT_EQ(report.altered,
            std::vector<std::string>{"scheme 0, QuickChatIndex: 0 loads as 1 (one of its keys is "
                                     "in use)"});
}

// Blank messages are written as CDATA and read back byte for byte; the reader drops blank
// text, as an older file shows. Texts no file can give back are refused.
TEST_F(KeyConfigFile, BlankMessagesKeepTheirBytes) {
  CKeyConfig config;
  const std::string blanks[] = {" ", "   ", "\t\n \v\f", std::string(42, ' ')};
  for (int slot = 0; slot < 4; ++slot) ASSERT_TRUE(config.SetQuickChatMsg(0, slot, blanks[slot]));
  const CKeyConfig loaded = SavedAndLoaded(config, file_, nullptr);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(loaded.m_mapQuickChat[0].at(slot), blanks[slot]);
  EXPECT_NE(TempFolder::Read(file_).find("<![CDATA[   ]]>"), std::string::npos);

  // Puts the blanks in as plain text, without CDATA, so the reader drops them and the message
  // loads empty.
  WriteEdited(CKeyConfig(),
              [](TiXmlElement& r) { SetText(Nth(Path(r, 0, {"QuickChat"}), 0, "Chat"), "   "); });
  CKeyConfig older;
  ASSERT_TRUE(LoadKeyFile(older, SystemName(file_).c_str(), u""));
  EXPECT_EQ(older.m_mapQuickChat[0].at(0), "");

  // A blank text needs CDATA and a CR needs a character reference, but references are not expanded
  // inside CDATA, so a blank text with a CR has no spelling. A null byte has none in XML at all.
  // The refused call leaves the old message in place.
  for (const std::string& bad : {std::string(" \r "), std::string("a\0b", 3)}) {
    EXPECT_FALSE(config.SetQuickChatMsg(0, 0, bad));
    EXPECT_EQ(config.m_mapQuickChat[0].at(0), blanks[0]);
  }
  EXPECT_TRUE(config.SetQuickChatMsg(0, 0, " \r x"));  // text with a CR is written as &#x0D;
}

// Every number of the file is read as the host runtime's atoi reads it: beyond the int range it
// gives INT_MAX or INT_MIN. (Caught: key values wrapped, 99999999999999999999 became Alt+0xCC.)
TEST_F(KeyConfigFile, NumbersClampAsAtoi) {
  // The clamped int is then cut to 16 bits. 4294967297 becomes INT_MAX and so no key, where
  // wrapping would have given 1. -65280 is in range and its low 16 bits are 0x0100. Blanks, a plus
  // sign and trailing words are accepted.
  const std::pair<const char*, KeyValue> keys[] = {
      {"99999999999999999999", KEY_NONE},  // INT_MAX: 0xFFFE, no key
      {"-99999999999999999999", 0},        // INT_MIN
      {"4294967297", KEY_NONE},           {" +20736 keys", 0x5100}, {"-65280", 0x0100},
  };
  for (const auto& [text, value] : keys) {
    SCOPED_TRACE(text);
    const std::string written = text;
    WriteEdited(CKeyConfig(), [&](TiXmlElement& r) {
      SetText(Nth(Path(r, 0, {"MouseKey"}), 1), written);
      // Wrapped to 32 bits this would be 0; clamped it is INT_MAX, which is no preset, and it
      // loads as -1.
      SetText(Path(r, 0, {"NumComboKeyIndex"}), "4294967296");
    });
    CKeyConfig loaded;
    KeyFileReport report;
    ASSERT_TRUE(LoadKeyFile(loaded, SystemName(file_).c_str(), u"", &report));
    EXPECT_EQ(loaded.m_mapMouseKey[0].at(1), value);
    EXPECT_EQ(loaded.m_nNumComboKeyIndex[0], -1);
    // The preset index is altered in every round. The mouse key adds a second entry except for "
    // +20736 keys", which loads as the number it spells.
    EXPECT_EQ(report.altered.size(), std::strcmp(text, " +20736 keys") == 0 ? 1u : 2u);
  }
}

}  // namespace
