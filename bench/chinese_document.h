// A benchmark document with Chinese content, shared by the benchmarks: a platform configuration
// with Chinese values and help texts, more than a third of its characters outside ASCII, so that
// the non-ASCII paths of loading and parsing are measured too.
#pragma once

#include <random>
#include <string>

namespace bench {

inline std::string ChineseDocument(size_t targetBytes) {
  static const char* const kPhrases[] = {"设置快捷键",
                                         "英雄技能",
                                         "物品栏",
                                         "按下组合键后即可在游戏中使用",
                                         "请先选择一个方案",
                                         "当前方案已保存",
                                         "鼠标左键",
                                         "小键盘",
                                         "自定义快捷消息",
                                         "撤退！",
                                         "集合！",
                                         "注意敌方英雄",
                                         "已禁用左Win键",
                                         "战斗中显示血条",
                                         "开启快捷施法",
                                         "默认方案",
                                         "第三套方案",
                                         "冲突的按键将被清除",
                                         "，",
                                         "。"};
  std::mt19937 rng(17);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto sentence = [&](int words) {
    std::string s;
    for (int w = 0; w < words; ++w) {
      s += kPhrases[pick(20)];
      if (pick(6) == 0) s += " F" + std::to_string(1 + pick(12)) + " ";
    }
    return s;
  };
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n";
  for (int item = 0; out.size() < targetBytes; ++item) {
    out += "  <item type=\"text\" langid=\"2052\" module=\"" + std::to_string(item % 40) +
           "\" title=\"" + sentence(1 + pick(2)) + "\">\n";
    for (int i = 1 + pick(3); i > 0; --i)
      out += "    <i symbol=\"" + std::to_string(1000 + pick(90000)) + "\" val=\"" +
             sentence(1 + pick(3)) + "\"/>\n";
    out += "    <tip>" + sentence(8 + pick(30)) + "</tip>\n  </item>\n";
  }
  return out + "</config>\n";
}

// The share of characters (code points) of a UTF-8 text that are outside ASCII.
inline double NonAsciiShare(const std::string& utf8) {
  size_t chars = 0, nonAscii = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) == 0x80) continue;
    ++chars;
    nonAscii += c >= 0x80;
  }
  return chars ? static_cast<double>(nonAscii) / chars : 0;
}

}  // namespace bench
