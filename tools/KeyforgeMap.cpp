// map: a picture of one scheme on a full keyboard (main block, function row, navigation block,
// numeric keypad) and the mouse's wheel and middle button, written as SVG, or as PNG through
// the SVG renderer of the platform (RenderSvgToPng).
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "KeyforgeArgs.h"
#include "KeyforgeCommands.h"
#include "KeyforgeEscape.h"
#include "KeyforgeMap.h"
#include "KeyforgeWords.h"
#include "config/KeyConfigFields.h"
#include "config/KeyUseText.h"
#include "host/KeyforgeHelperApp.h"
#include "keys/KeyText.h"
#include "platform/resource.h"
#include "resource.h"

namespace {

// ---- The keyboard -----------------------------------------------------------------------------

// One key cap: its virtual key (0: a gap) and size in key units.
struct Cap {
  uint8_t vk;
  float w = 1, h = 1;
};
// A row of caps placed left to right from (x, y), in key units.
struct Row {
  float x, y;
  std::vector<Cap> caps;
};

std::vector<Row> KeyboardRows() {
  std::vector<Row> rows;
  auto range = [](uint8_t first, uint8_t last) {
    std::vector<Cap> caps;
    for (unsigned vk = first; vk <= last; ++vk) caps.push_back({static_cast<uint8_t>(vk)});
    return caps;
  };
  auto join = [](std::initializer_list<std::vector<Cap>> parts) {
    std::vector<Cap> caps;
    for (const auto& part : parts) caps.insert(caps.end(), part.begin(), part.end());
    return caps;
  };
  // Function row: Esc, F1-F4, F5-F8, F9-F12.
  rows.push_back({0, 0,
                  join({{{0x1B}, {0}},
                        range(0x70, 0x73),
                        {{0, 0.5f}},
                        range(0x74, 0x77),
                        {{0, 0.5f}},
                        range(0x78, 0x7B)})});
  // Main block.
  rows.push_back(
      {0, 1.25f, join({{{0xC0}}, range(0x31, 0x39), {{0x30}, {0xBD}, {0xBB}, {0x08, 2}}})});
  rows.push_back({0, 2.25f,
                  join({{{0x09, 1.5f}},
                        {{'Q'}, {'W'}, {'E'}, {'R'}, {'T'}, {'Y'}, {'U'}, {'I'}, {'O'}, {'P'}},
                        {{0xDB}, {0xDD}, {0xDC, 1.5f}}})});
  rows.push_back({0, 3.25f,
                  join({{{0x14, 1.75f}},
                        {{'A'}, {'S'}, {'D'}, {'F'}, {'G'}, {'H'}, {'J'}, {'K'}, {'L'}},
                        {{0xBA}, {0xDE}, {0x0D, 2.25f}}})});
  rows.push_back({0, 4.25f,
                  join({{{0x10, 2.25f}},
                        {{'Z'}, {'X'}, {'C'}, {'V'}, {'B'}, {'N'}, {'M'}},
                        {{0xBC}, {0xBE}, {0xBF}, {0x10, 2.75f}}})});
  rows.push_back({0,
                  5.25f,
                  {{0x11, 1.25f},
                   {0x5B, 1.25f},
                   {0x12, 1.25f},
                   {0x20, 6.25f},
                   {0x12, 1.25f},
                   {0x5C, 1.25f},
                   {0x5D, 1.25f},
                   {0x11, 1.25f}}});
  // Navigation block.
  rows.push_back({15.5f, 0, {{0x2C}, {0x91}, {0x13}}});
  rows.push_back({15.5f, 1.25f, {{0x2D}, {0x24}, {0x21}}});
  rows.push_back({15.5f, 2.25f, {{0x2E}, {0x23}, {0x22}}});
  rows.push_back({16.5f, 4.25f, {{0x26}}});
  rows.push_back({15.5f, 5.25f, {{0x25}, {0x28}, {0x27}}});
  // Numeric keypad.
  rows.push_back({19, 1.25f, {{0x90}, {0x6F}, {0x6A}, {0x6D}}});
  rows.push_back({19, 2.25f, {{0x67}, {0x68}, {0x69}, {0x6B, 1, 2}}});
  rows.push_back({19, 3.25f, {{0x64}, {0x65}, {0x66}}});
  rows.push_back({19, 4.25f, {{0x61}, {0x62}, {0x63}, {0x0D, 1, 2}}});
  rows.push_back({19, 5.25f, {{0x60, 2}, {0x6E}}});
  return rows;
}

constexpr float kUnit = 64;       // pixels per key unit
constexpr float kLeft = 16;       // margins
constexpr float kTop = 56;        // below the title
constexpr float kMouseX = 23.5f;  // the mouse, in key units
constexpr float kWidthUnits = 27;
constexpr float kHeightUnits = 6.25f;

// ---- What the scheme binds ----------------------------------------------------------------------

enum class Mark { Bound, Preset, Chat };

struct Binding {
  KeyValue key;
  const char* kind;  // hero, item, remap, combo, toggle, preset, chat
  std::string label;
  Mark mark;
  bool refused = false;  // held by the file, refused by the load (the key is held twice)
};

class Texts {
 public:
  explicit Texts(plat::ModuleHandle module) : module_(module) {}
  std::string Get(unsigned id) const { return WideToUtf8(plat::LoadResourceString(module_, id)); }
  std::string Fill(unsigned id, int number, const std::string& keys = {}) const {
    return FillUseText(Get(id), number, keys);
  }

 private:
  plat::ModuleHandle module_;
};

// The keypad digit that names an item slot.
std::string ItemDigit(int slotVk) {
  for (const ItemSlotField& item : kItemSlotFields)
    if (item.vk == slotVk) return item.digit;
  return {};
}

// The binding of an element of the file (named as KeyFileReport names them) holding `value`:
// a key, or for HotKey the whole pair. False for an element the picture does not show.
bool ElementBinding(const CKeyConfig& c, int s, const Texts& t, const std::string& element,
                    int slot, uint32_t value, Binding& b) {
  const KeyValue key = static_cast<KeyValue>(value);
  if (element == "HeroSkillKey") {
    b = {key, "hero", t.Fill(IDS_MAP_HERO, slot + 1), Mark::Bound};
  } else if (element == "ItemKey") {
    b = {key, "item", t.Fill(IDS_MAP_ITEM, 0, ItemDigit(slot)), Mark::Bound};
  } else if (element == "HotKey") {
    b = {key, "remap", t.Fill(IDS_MAP_REMAP, 0, KeyLabel(value >> 16) + "→" + KeyLabel(key)),
         Mark::Bound};
  } else if (element == "ComboKey") {
    // What pressing Key_D gives: B together with C (those of them that hold a key).
    const ComboKeyValue& combo = c.m_ComboKey[s];
    std::string keys;
    for (KeyValue part : {combo.Key_B, combo.Key_C})
      if (HasKey(part)) keys += (keys.empty() ? "" : "+") + KeyLabel(part);
    b = {key, "combo", t.Fill(IDS_MAP_COMBO, 0, keys), Mark::Bound};
  } else {
    const auto toggle = std::find_if(std::begin(kToggleFields), std::end(kToggleFields),
                                     [&](const ToggleField& f) { return element == f.element; });
    if (toggle == std::end(kToggleFields)) return false;
    b = {key, "toggle", t.Get(toggle->mapLabel), Mark::Bound};
  }
  return true;
}

std::vector<Binding> SchemeBindings(const ConfigFile& file, int s, const Texts& t) {
  const CKeyConfig& c = file.config;
  std::vector<Binding> out;
  auto add = [&](const char* element, int slot, uint32_t value) {
    Binding b;
    if (ElementBinding(c, s, t, element, slot, value, b)) out.push_back(b);
  };
  KeyValue key;
  for (int slot = 0; slot < CKeyConfig::kHeroSkillSlots; ++slot)
    if (c.GetHeroSkillKey(s, slot, key)) add("HeroSkillKey", slot, key);
  for (const ItemSlotField& item : kItemSlotFields)
    if (c.GetItemKey(s, item.vk, key)) add("ItemKey", item.vk, key);
  for (int slot = 0; slot < CKeyConfig::kHotKeySlots; ++slot) {
    uint32_t pair;
    if (c.GetHotKey(s, slot, pair)) add("HotKey", slot, pair);
  }
  add("ComboKey", -1, c.m_ComboKey[s].Key_D);
  for (const ToggleField& toggle : kToggleFields) add(toggle.element, -1, (c.*toggle.field)[s]);
  const int preset = c.m_nNumComboKeyIndex[s];
  if (preset >= 0 && preset < CKeyConfig::kPresets)
    for (size_t i = 0; i < kItemSlotCount; ++i)
      out.push_back({c.NumComboPreset(preset)[i], "preset",
                     t.Fill(IDS_MAP_PRESET, 0, kItemSlotFields[i].digit), Mark::Preset});
  const KeyValue* chat = c.ChatKeys(s, c.m_nQuickChatIndex[s]);
  for (int i = 0; i < CKeyConfig::kQuickChatSlots; ++i)
    out.push_back({chat[i], "chat", t.Fill(IDS_MAP_CHAT, i + 1), Mark::Chat});
  // Keys the file holds a second time: the load refused them and keeps no key in their place.
  for (const RefusedKey& r : file.report.refused) {
    Binding b;
    if (r.scheme == s && ElementBinding(c, s, t, r.element, r.slot, r.value, b)) {
      b.refused = true;
      out.push_back(b);
    }
  }
  out.erase(std::remove_if(out.begin(), out.end(), [](const Binding& b) { return !HasKey(b.key); }),
            out.end());
  return out;
}

// ---- SVG ----------------------------------------------------------------------------------------

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", value);
  return text;
}

// The modifiers of a key as a label prefix: "Ctrl+Alt+".
std::string ModifierPrefix(KeyValue key) {
  std::string prefix;
  if (key & KEYMOD_CTRL) prefix += "Ctrl+";
  if (key & KEYMOD_ALT) prefix += "Alt+";
  if (key & KEYMOD_SHIFT) prefix += "Shift+";
  return prefix;
}

// About how wide a text is drawn at `size` pixels: CJK characters a full em, others about half.
float TextWidth(const std::string& text, float size) {
  float width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80)
      width += size * 0.56f;
    else if (c >= 0xE0)
      width += size;  // the lead byte of a three-byte character
  }
  return width;
}

// A text line, set smaller when it would be wider than `room` pixels.
std::string TextLine(const std::string& cls, float x, float y, float size, float room,
                     const std::string& text, const std::string& extra = {}) {
  const float width = TextWidth(text, size);
  if (width > room) size = std::max(6.0f, size * room / width);
  return "<text class=\"" + cls + "\" x=\"" + Number(x) + "\" y=\"" + Number(y) +
         "\" font-size=\"" + Number(size) + "\"" + extra + ">" + XmlText(text) + "</text>\n";
}

const char* MarkClass(Mark mark) {
  switch (mark) {
    case Mark::Bound:
      return "bound";
    case Mark::Preset:
      return "preset";
    case Mark::Chat:
      return "chat";
  }
  return "bound";
}

constexpr char kStyle[] = R"(<style>
  .cap { fill: #f4f4f5; stroke: #71717a; stroke-width: 1; }
  .preset .cap { fill: #dcfce7; stroke: #15803d; }
  .chat .cap { fill: #fef3c7; stroke: #b45309; }
  .bound .cap { fill: #dbeafe; stroke: #1d4ed8; }
  .twice .cap { stroke: #dc2626; stroke-width: 3; }
  .name { fill: #3f3f46; }
  .binding { fill: #111827; }
  .binding.twice { fill: #dc2626; }
  .title { fill: #111827; font-weight: bold; }
</style>
)";

// One key: its cap, its name, and a line per binding of its virtual key.
void WriteKey(std::ostringstream& svg, uint8_t code, float x, float y, float w, float h,
              const std::vector<const Binding*>& bindings, const std::vector<bool>& twice) {
  std::string classes = "key";
  bool anyTwice = false;
  for (size_t i = 0; i < bindings.size(); ++i) {
    const std::string mark = MarkClass(bindings[i]->mark);
    if (classes.find(" " + mark) == std::string::npos) classes += " " + mark;
    anyTwice = anyTwice || twice[i];
  }
  if (anyTwice) classes += " twice";
  char vkText[8];
  std::snprintf(vkText, sizeof vkText, "0x%02X", code);
  std::u16string name;
  GetVirtualKeyName(code, name);
  const float px = kLeft + x * kUnit, py = kTop + y * kUnit;
  const float pw = w * kUnit - 4, ph = h * kUnit - 4;
  svg << "<g class=\"" << classes << "\" data-vk=\"" << vkText << "\">\n"
      << "<rect class=\"cap\" x=\"" << Number(px) << "\" y=\"" << Number(py) << "\" width=\""
      << Number(pw) << "\" height=\"" << Number(ph) << "\" rx=\"5\"/>\n"
      << TextLine("name", px + 4, py + 13, 11, pw - 8, WideToUtf8(name));
  float line = py + 28;
  for (size_t i = 0; i < bindings.size() && line < py + ph; ++i, line += 12) {
    const Binding& b = *bindings[i];
    svg << TextLine(std::string("binding ") + b.kind + (twice[i] ? " twice" : ""), px + 4, line, 10,
                    pw - 8, ModifierPrefix(b.key) + b.label,
                    " data-key=\"" + XmlText(KeyLabel(b.key)) + "\"");
  }
  svg << "</g>\n";
}

}  // namespace

std::string SchemeMapSvg(const ConfigFile& file, int s, plat::ModuleHandle resources) {
  const Texts t(resources);
  const std::vector<Binding> bindings = SchemeBindings(file, s, t);
  // A binding is held twice when another binding the file holds (not a preset or chat-set key)
  // has the same key.
  std::vector<bool> twice(bindings.size());
  for (size_t i = 0; i < bindings.size(); ++i)
    for (size_t k = 0; k < bindings.size(); ++k)
      if (i != k && bindings[i].mark == Mark::Bound && bindings[k].mark == Mark::Bound &&
          CKeyConfig::IsSameKey(bindings[i].key, bindings[k].key))
        twice[i] = true;

  const float width = kLeft * 2 + kWidthUnits * kUnit;
  const float height = kTop + kHeightUnits * kUnit + 56;
  std::ostringstream svg;
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(width) << "\" height=\""
      << Number(height) << "\" viewBox=\"0 0 " << Number(width) << " " << Number(height)
      << "\" font-family=\"WenQuanYi Micro Hei, sans-serif\">\n"
      << kStyle << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  // The path as the terminal shows it: its control characters written out, not dropped.
  std::string title = Printable(file.path) + " — " + SchemeName(s);
  if (s == file.config.m_nCurScheme) title += t.Get(IDS_MAP_CURRENT);
  svg << TextLine("title", kLeft, 32, 20, width - 2 * kLeft, title);

  auto bindingsOf = [&](uint8_t code, std::vector<const Binding*>& found,
                        std::vector<bool>& flags) {
    for (size_t i = 0; i < bindings.size(); ++i)
      if (KeyVk(bindings[i].key) == code) {
        found.push_back(&bindings[i]);
        flags.push_back(twice[i]);
      }
  };
  for (const Row& row : KeyboardRows()) {
    float x = row.x;
    for (const Cap& cap : row.caps) {
      if (cap.vk) {
        std::vector<const Binding*> found;
        std::vector<bool> flags;
        bindingsOf(cap.vk, found, flags);
        WriteKey(svg, cap.vk, x, row.y, cap.w, cap.h, found, flags);
      }
      x += cap.w;
    }
  }

  // The mouse: its wheel and middle button with the keys they become.
  const float mx = kLeft + kMouseX * kUnit;
  svg << "<rect class=\"mouse-body\" x=\"" << Number(mx) << "\" y=\""
      << Number(kTop + 1.25f * kUnit) << "\" width=\"" << Number(3 * kUnit) << "\" height=\""
      << Number(5 * kUnit - 4) << "\" rx=\"60\" fill=\"#fafafa\" stroke=\"#71717a\"/>\n"
      << TextLine("name", mx + 1.1f * kUnit, kTop + 1.25f * kUnit - 6, 12, kUnit * 2,
                  t.Get(IDS_MAP_MOUSE));
  for (int slot = 0; slot < CKeyConfig::kMouseSlots; ++slot) {
    KeyValue key = KEY_NONE;
    file.config.GetMouseKey(s, slot, key);
    const bool bound = HasKey(key) && key != 0;
    const float y = kTop + (1.75f + slot * 1.1f) * kUnit;
    svg << "<g class=\"mouse" << (bound ? " bound" : "") << "\" data-slot=\""
        << kMouseSlotFields[slot].name << "\">\n<rect class=\"cap\" x=\""
        << Number(mx + 0.5f * kUnit) << "\" y=\"" << Number(y) << "\" width=\"" << Number(2 * kUnit)
        << "\" height=\"" << Number(kUnit - 8) << "\" rx=\"8\"/>\n"
        << TextLine("name", mx + 0.5f * kUnit + 4, y + 13, 11, 2 * kUnit - 8,
                    t.Get(kMouseSlotFields[slot].mapLabel));
    if (bound)
      svg << TextLine("binding mouse", mx + 0.5f * kUnit + 4, y + 30, 11, 2 * kUnit - 8,
                      "→ " + KeyLabel(key), " data-key=\"" + XmlText(KeyLabel(key)) + "\"");
    svg << "</g>\n";
  }

  // Legend.
  const std::pair<const char*, unsigned> legend[] = {{"bound", IDS_MAP_LEGEND_BOUND},
                                                     {"preset", IDS_MAP_LEGEND_PRESET},
                                                     {"chat", IDS_MAP_LEGEND_CHAT},
                                                     {"bound twice", IDS_MAP_LEGEND_TWICE}};
  float lx = kLeft;
  const float ly = kTop + kHeightUnits * kUnit + 20;
  for (const auto& [cls, id] : legend) {
    svg << "<g class=\"legend " << cls << "\"><rect class=\"cap\" x=\"" << Number(lx) << "\" y=\""
        << Number(ly) << "\" width=\"22\" height=\"16\" rx=\"3\"/>\n"
        << TextLine("name", lx + 28, ly + 13, 13, 200, t.Get(id)) << "</g>\n";
    lx += 44 + TextWidth(t.Get(id), 13);
  }
  svg << "</svg>\n";
  return svg.str();
}

int MapCommand(const ConfigFile& file, int argc, char** argv, std::ostream& out) {
  std::string output;
  ArgumentWalk walk(argc, argv, &output);
  if (const int code = walk.OptionsOnly("map FILE [--scheme N] [-o OUT.svg|OUT.png]")) return code;
  const bool png = output.size() > 4 && output.compare(output.size() - 4, 4, ".png") == 0;
  if (!output.empty() && !png &&
      !(output.size() > 4 && output.compare(output.size() - 4, 4, ".svg") == 0))
    return Fail(kExitUsage, "", "map writes OUT.svg or OUT.png");
  if (const int code = NeedLoaded(file)) return code;
  // The labels are the module's own texts, from its resource library beside this program.
  if (!DialogResources())
    return Fail(
        kExitUsage, "",
        "the resource library " +
            WideToUtf8(CKeyforgeHelperApp::ResourceLibraryPath(plat::GetModulePath(nullptr))) +
            " is missing (keep the build's lang folder beside this tool)");
  const std::string svg =
      SchemeMapSvg(file, file.config.ResolveScheme(walk.scheme), DialogResources());
  if (output.empty()) {
    out << svg;
    return kExitDone;
  }
  std::string picture, error;
  if (png && !RenderSvgToPng(svg, picture, error)) return Fail(kExitUsage, output, error);
  return WriteOutputFile(file, output, png ? picture : svg);
}
