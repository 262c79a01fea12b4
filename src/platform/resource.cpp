// The parts of the resource services that are the same on every platform: the dialog
// template parser, the current resource handle and the string helpers built on LoadStringW.
#include "platform/resource.h"

#include <cstring>

#include "platform/ascii.h"

namespace plat {
namespace {

// Predefined window classes that templates may name by atom.
struct ClassAtom {
  uint16_t atom;
  const char16_t* name;
};
constexpr ClassAtom kClassAtoms[] = {
    {0x0080, u"Button"},  {0x0081, u"Edit"},      {0x0082, u"Static"},
    {0x0083, u"ListBox"}, {0x0084, u"ScrollBar"}, {0x0085, u"ComboBox"},
};

// Resource compilers differ in how they write the predefined classes (an atom, "BUTTON",
// "Button"); readers of the parsed form see one spelling.
std::u16string CanonicalClassName(const std::u16string& name) {
  for (const ClassAtom& entry : kClassAtoms)
    if (AsciiEqualNoCase(name, entry.name)) return entry.name;
  return name;
}

// A bounds-checked little-endian reader over the template bytes. Offsets are from the start of
// the template, which is where the DWORD alignment of the items is counted from.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool ok() const { return m_ok; }

  uint16_t Word() {
    if (!Need(2)) return 0;
    const uint16_t v = static_cast<uint16_t>(m_data[m_pos] | m_data[m_pos + 1] << 8);
    m_pos += 2;
    return v;
  }
  uint32_t Dword() {
    const uint32_t lo = Word();
    return lo | static_cast<uint32_t>(Word()) << 16;
  }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  uint8_t Byte() {
    if (!Need(1)) return 0;
    return m_data[m_pos++];
  }

  // A NUL-terminated UTF-16 string.
  std::u16string String() {
    std::u16string s;
    for (;;) {
      const uint16_t c = Word();
      if (!m_ok || c == 0) return s;
      s.push_back(static_cast<char16_t>(c));
    }
  }

  // sz_Or_Ord: nothing (0x0000), an ordinal (0xFFFF then the number), or a string.
  std::u16string StringOrOrdinal(int* ordinal) {
    *ordinal = -1;
    if (!Need(2)) return {};
    const uint16_t first = static_cast<uint16_t>(m_data[m_pos] | m_data[m_pos + 1] << 8);
    if (first == 0) {
      m_pos += 2;
      return {};
    }
    if (first == 0xFFFF) {
      m_pos += 2;
      *ordinal = Word();
      return {};
    }
    return String();
  }

  void Skip(size_t n) {
    if (Need(n)) m_pos += n;
  }
  void AlignDword() { Skip((4 - m_pos % 4) % 4); }
  const uint8_t* Here() const { return m_data + m_pos; }

 private:
  bool Need(size_t n) {
    if (m_ok && m_size - m_pos >= n) return true;
    m_ok = false;
    return false;
  }

  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
  bool m_ok = true;
};

std::u16string OrdinalText(int ordinal) {
  std::u16string s = u"#";
  const std::string digits = std::to_string(ordinal);
  s.append(digits.begin(), digits.end());
  return s;
}

std::u16string ReadClass(Reader& r) {
  int atom = -1;
  std::u16string name = r.StringOrOrdinal(&atom);
  if (atom < 0) return CanonicalClassName(name);
  for (const ClassAtom& entry : kClassAtoms)
    if (entry.atom == atom) return entry.name;
  return OrdinalText(atom);
}

bool ParseItem(Reader& r, bool extended, DialogItem& item) {
  r.AlignDword();
  if (extended) {
    item.helpId = r.Dword();
    item.exStyle = r.Dword();
    item.style = r.Dword();
  } else {
    item.style = r.Dword();
    item.exStyle = r.Dword();
  }
  item.x = r.Short();
  item.y = r.Short();
  item.cx = r.Short();
  item.cy = r.Short();
  // The short form keeps a 16-bit identifier, where 0xFFFF is IDC_STATIC.
  item.id = extended ? static_cast<int32_t>(r.Dword()) : static_cast<int16_t>(r.Word());
  item.className = ReadClass(r);
  item.text = r.StringOrOrdinal(&item.textResource);
  const uint16_t extra = r.Word();
  if (!r.ok()) return false;
  const uint8_t* data = r.Here();
  r.Skip(extra);
  if (!r.ok()) return false;
  item.creationData.assign(data, data + extra);
  return true;
}

ModuleHandle g_currentResourceHandle = nullptr;
bool g_currentResourceHandleSet = false;

}  // namespace

const DialogItem* DialogTemplate::FindItem(int id) const {
  for (const DialogItem& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

bool ParseDialogTemplate(const uint8_t* data, size_t size, DialogTemplate& out) {
  out = DialogTemplate();
  if (!data) return false;
  Reader r(data, size);
  const uint16_t version = r.Word();
  const uint16_t signature = r.Word();
  out.extended = r.ok() && version == 1 && signature == 0xFFFF;
  r = Reader(data, size);
  if (out.extended) {
    r.Skip(4);
    out.helpId = r.Dword();
    out.exStyle = r.Dword();
    out.style = r.Dword();
  } else {
    out.style = r.Dword();
    out.exStyle = r.Dword();
  }
  const uint16_t count = r.Word();
  out.x = r.Short();
  out.y = r.Short();
  out.cx = r.Short();
  out.cy = r.Short();
  int ordinal = -1;
  out.menu = r.StringOrOrdinal(&ordinal);
  if (ordinal >= 0) out.menu = OrdinalText(ordinal);
  out.className = r.StringOrOrdinal(&ordinal);
  if (ordinal >= 0) out.className = OrdinalText(ordinal);
  out.caption = r.String();
  out.hasFont = (out.style & kDsSetFont) != 0;
  if (out.hasFont) {
    out.pointSize = r.Word();
    if (out.extended) {
      out.weight = r.Word();
      out.italic = r.Byte() != 0;
      out.charset = r.Byte();
    }
    out.faceName = r.String();
  }
  if (!r.ok()) return false;
  out.items.resize(count);
  for (DialogItem& item : out.items)
    if (!ParseItem(r, out.extended, item)) return false;
  return true;
}

bool LoadDialogTemplate(ModuleHandle module, unsigned id, DialogTemplate& out) {
  const ResourceBytes bytes = FindDialogTemplate(module, id);
  return bytes && ParseDialogTemplate(bytes.data, bytes.size, out);
}

std::u16string LoadResourceString(ModuleHandle module, unsigned id) {
  // A string table entry holds at most 65535 units; grow until the text is not cut.
  std::u16string buf(256, u'\0');
  for (;;) {
    const int n = LoadStringW(module, id, buf.data(), static_cast<int>(buf.size()));
    if (static_cast<size_t>(n) + 1 < buf.size() || buf.size() > 65536) {
      buf.resize(static_cast<size_t>(n));
      return buf;
    }
    buf.resize(buf.size() * 2);
  }
}

ModuleHandle GetCurrentResourceHandle() {
  if (g_currentResourceHandleSet) return g_currentResourceHandle;
  static const ModuleHandle self = ThisModule();  // looked up once: it may take a reference
  return self;
}

void SetCurrentResourceHandle(ModuleHandle module) {
  g_currentResourceHandle = module;
  g_currentResourceHandleSet = true;
}

int AfxLoadString(unsigned id, char16_t* buf, int cap) {
  return LoadStringW(GetCurrentResourceHandle(), id, buf, cap);
}

}  // namespace plat
