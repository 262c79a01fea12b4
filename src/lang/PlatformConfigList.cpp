#include "lang/PlatformConfigList.h"

#include <climits>
#include <cstring>

#include "platform/ascii.h"
#include "platform/module.h"
#include "xml/XmlDocument.h"

namespace {

constexpr char16_t kConfigFile[] = u"lang\\VelaConfig.xml";

// Copies `value` into a fixed field, cut to the field's size minus the terminator, but only
// when it is not empty: a missing attribute keeps what an earlier element left there.
template <size_t N>
void CopyIfPresent(char16_t (&field)[N], const std::u16string& value) {
  if (value.empty()) return;
  const size_t n = value.size() < N - 1 ? value.size() : N - 1;
  value.copy(field, n);
  field[n] = 0;
}

// A decimal integer as atoi reads it: leading blanks and a sign accepted, digits up to the
// first other character, 0 when there are none (saturated instead of overflowing).
int32_t ParseInt(const std::u16string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  long long value = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    value = value * 10 + (s[i] - u'0');
    if (value > INT_MAX) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int32_t>(value);
}

bool EqualsNoCase(const char16_t* a, const char16_t* b) {
  for (; *a && *b; ++a, ++b)
    if (plat::AsciiLower(*a) != plat::AsciiLower(*b)) return false;
  return *a == *b;
}

}  // namespace

std::u16string CPlatformConfigList::DefaultPath() {
  // The program's full path without the fixed-size buffer: a long path must not be cut.
  return plat::FolderOf(plat::GetModulePath(nullptr)) + kConfigFile;
}

bool CPlatformConfigList::Load() {
  return LoadFrom(DefaultPath().c_str());
}

bool CPlatformConfigList::LoadFrom(const char16_t* path) {
  CXmlDocument doc;
  if (!CXmlDocument::LoadFile(path, doc.text, &doc.report, &doc.flags)) return false;
  if (!doc.Parse() || !doc.IsCleanDocument()) return false;

  m_records.clear();
  m_records.shrink_to_fit();
  // One scratch record for the whole file: strings are only overwritten by non-empty values,
  // so an item without "type" inherits the type before it, an "i" the values before it.
  _tagOrbConfig scratch;
  std::memset(&scratch, 0, sizeof scratch);
  if (doc.FindElement(u"config")) {
    doc.EnterElement();
    while (doc.FindElement(u"item")) {
      CopyIfPresent(scratch.type, doc.GetAttribute(u"type"));
      scratch.langid = ParseInt(doc.GetAttribute(u"langid"));
      scratch.module = ParseInt(doc.GetAttribute(u"module"));
      scratch.skin = ParseInt(doc.GetAttribute(u"skin"));
      doc.EnterElement();
      while (doc.FindElement(u"i")) {
        CopyIfPresent(scratch.symbol, doc.GetAttribute(u"symbol"));
        CopyIfPresent(scratch.val, doc.GetAttribute(u"val"));
        CopyIfPresent(scratch.path, doc.GetAttribute(u"path"));
        if (scratch.symbol[0] && scratch.type[0]) m_records.push_back(scratch);
      }
      doc.LeaveElement();
    }
    doc.LeaveElement();
  }
  return true;
}

bool CPlatformConfigList::Lookup(const char16_t* type, const char16_t* symbol, int langid,
                                 int module, char16_t* out) {
  if (!type || !symbol || !out) return false;
  plat::CriticalSectionLock hold(m_lock);
  for (const _tagOrbConfig& record : m_records) {
    if (record.langid != langid || record.module != module) continue;
    if (!EqualsNoCase(record.type, type) || !EqualsNoCase(record.symbol, symbol)) continue;
    std::char_traits<char16_t>::copy(out, record.val,
                                     std::char_traits<char16_t>::length(record.val) + 1);
    return true;
  }
  return false;
}
