// The encoding-name table. Names are hashed into 155 buckets by the sum of the UTF-16 units of
// their lower-cased form, so a lookup walks one short bucket; the buckets are built once from
// the rows below, which read like the list they come from.
#include "xml/CodePageTable.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ascii.h"

namespace {

// Names must be stored in lower case, because SameName lowers only the caller's text and an
// upper-case letter here would never match. A blank counts as part of a name: neither the
// splitting nor the lookup trims, so "cp1256 " with its trailing blank is a separate entry from
// "cp1256".
constexpr CodePageNames kRows[] = {
    {154, "cp154,csptcp154,cyrillic-asian,pt154,ptcp154"},
    {437, "codepage437,cp437,cspc8,cspc8codepage437,ibm437"},
    {708, "asmo-708"},
    {720, "dos-720"},
    {737, "cp737,ibm737"},
    {775, "cp500,cp775,csibm500,cspc775baltic,ebcdic-cp-be,ebcdic-cp-ch,ibm775"},
    {850, "cp850,cspc850multilingual,ibm850"},
    {852, "cp852,cspcp852,ibm852"},
    {853, "cp853"},
    {855, "cp855,csibm855,ibm855"},
    {857, "cp857,csibm857,ibm857"},
    {858, "ccsid00858,cp00858,cp858,ibm00858,pc-multilingual-850+euro"},
    {860, "cp860,csibm860,ibm860"},
    {861, "cp-is,cp861,csibm861,ibm861"},
    {862, "cp862,cspc862latinhebrew,dos-862,ibm862"},
    {863, "cp863,csibm863,ibm863"},
    {864, "cp864,csibm864,ibm864"},
    {865, "cp865,csibm865,ibm865"},
    {866, "cp866,csibm866,ibm866"},
    {869, "cp-gr,cp869,csibm869,ibm869"},
    {874, "cp874,dos-874,iso-8859-11,tis-620,windows-874"},
    {932,
     "cp932,csshiftjis,cswindows31j,ms932,ms_kanji,shifft_jis,shifft_jis-ms,shift-jis,shift_jis,"
     "sjis,sjis-ms,sjis-open,sjis-win,windows-31j,windows-932,x-ms-cp932,x-sjis"},
    {936,
     "chinese,cn-gb,cp936,csgb2312,csgb231280,csiso58gb231280,gb2312,gb2312-80,gb231280,gb_2312-80,"
     "gbk,iso-ir-58,ms936,windows-936"},
    {949,
     "cp949,csksc56011987,iso-ir-149,korean,ks-c-5601,ks-c5601,ks_c_5601,ks_c_5601-1987,ks_c_5601-"
     "1989,ks_c_5601_1987,ksc5601,ksc_5601,uhc"},
    {950, "big5,big5-hkscs,cn-big5,cp950,csbig5,x-x-big5"},
    {1125, "cp1125"},
    {1133, "cp1133,ibm-cp1133"},
    {1200, "cp1200,ucs-2,ucs-2le,unicode,utf-16,utf-16le,utf16,utf16le"},
    {1201, "cp1201,ucs-2be,unicodefffe,utf-16be,utf16be"},
    {1250, "cp1250,ms-ee,windows-1250,x-cp1250"},
    {1251, "cp1251,ms-cyrl,windows-1251,x-cp1251"},
    {1252, "cp1252,ms-ansi,windows-1252,x-ansi"},
    {1253, "cp1253,ms-greek,windows-1253"},
    {1254, "cp1254,ms-turk,windows-1254"},
    {1255, "cp1255,ms-hebr,windows-1255"},
    {1256, "cp1256,cp1256 ,ms-arab,windows-1256"},
    {1257, "cp1257,winbaltrim,windows-1257"},
    {1258, "cp1258,windows-1258"},
    {1361, "cp1361,johab"},
    {10000, "csmacintosh,mac,macintosh"},
    {10001, "x-mac-japanese"},
    {10002, "x-mac-chinesetrad"},
    {10003, "x-mac-korean"},
    {10004, "x-mac-arabic"},
    {10005, "x-mac-hebrew"},
    {10006, "x-mac-greek"},
    {10007, "x-mac-cyrillic"},
    {10008, "x-mac-chinesesimp"},
    {10010, "x-mac-romanian"},
    {10017, "x-mac-ukrainian"},
    {10021, "x-mac-thai"},
    {10029, "x-mac-ce"},
    {10079, "x-mac-icelandic"},
    {10081, "x-mac-turkish"},
    {10082, "x-mac-croatian"},
    {12000, "cp12000,utf-32,utf-32le,utf32,utf32le"},
    {12001, "cp12001,utf-32be,utf32be"},
    {20000, "x-chinese-cns,x-chinese_cns"},
    {20001, "x-cp20001"},
    {20002, "x-chinese-eten,x_chinese-eten"},
    {20003, "x-cp20003"},
    {20004, "x-cp20004"},
    {20005, "x-cp20005"},
    {20105, "x-ia5"},
    {20106, "x-ia5-german"},
    {20107, "x-ia5-swedish"},
    {20108, "x-ia5-norwegian"},
    {20127,
     "ansi_x3.4-1968,ansi_x3.4-1986,ascii,cp367,csascii,ibm367,iso-ir-6,iso-ir-6us,iso646-us,iso_"
     "646.irv:1991,us,us-ascii"},
    {20261, "x-cp20261"},
    {20269, "x-cp20269"},
    {20866, "cskoi8r,koi,koi8,koi8-r,koi8r"},
    {20932, "cseucpkdfmtjapanese,euc-jp,extended_unix_code_packed_format_for_japanese"},
    {20936, "x-cp20936"},
    {20949, "x-cp20949"},
    {21866, "koi8-ru,koi8-u"},
    {28591,
     "cp819,csisolatin1,ibm819,iso-8859-1,iso-ir-100,iso8859-1,iso_8859-1,iso_8859-1:1987,l1,"
     "latin1"},
    {28592, "csisolatin2,iso-8859-2,iso-ir-101,iso8859-2,iso_8859-2,iso_8859-2:1987,l2,latin2"},
    {28593, "csisolatin3,iso-8859-3,iso-ir-109,iso8859-3,iso_8859-3,iso_8859-3:1988,l3,latin3"},
    {28594, "csisolatin4,iso-8859-4,iso-ir-110,iso8859-4,iso_8859-4,iso_8859-4:1988,l4,latin4"},
    {28595,
     "csisolatin5,csisolatincyrillic,cyrillic,iso-8859-5,iso-ir-144,iso8859-5,iso_8859-5,iso_8859-"
     "5:1988"},
    {28596,
     "arabic,csisolatinarabic,ecma-114,iso-8859-6,iso-ir-127,iso8859-6,iso_8859-6,iso_8859-6:1987"},
    {28597,
     "csisolatingreek,ecma-118,elot_928,greek,greek8,iso-8859-7,iso-ir-126,iso8859-7,iso_8859-7,"
     "iso_8859-7:1987"},
    {28598,
     "csisolatinhebrew,hebrew,iso-8859-8,iso-ir-138,iso8859-8,iso_8859-8,iso_8859-8:1988,visual"},
    {28599, "iso-8859-9,iso-ir-148,iso8859-9,iso_8859-9,iso_8859-9:1989,l5,latin5"},
    {28603, "iso-8859-13,iso8859-13"},
    {28605, "iso-8859-15,iso8859-15,iso_8859-15,l9,latin-9,latin9"},
    {29001, "x-europa"},
    {38598, "iso-8859-8-i,iso8859-8-i,logical"},
    {50220, "iso-2022-jp"},
    {50221, "_iso-2022-jp,cp50221,csiso2022jp,iso-2022-jp-ms,iso2022-jp-ms,ms50221,windows-50221"},
    {50222, "_iso-2022-jp$sio"},
    {50225, "csiso2022kr,iso-2022-kr,iso2022-kr"},
    {50227, "x-cp50227"},
    {51932, "cp51932,ms51932,windows-51932,x-euc,x-euc-jp"},
    {51936, "euc-cn,x-euc-cn"},
    {51949, "cseuckr,euc-kr"},
    {52936, "hz-gb-2312"},
    {54936, "gb18030,iso-4873:1986"},
    {57002, "x-iscii-de"},
    {57003, "x-iscii-be"},
    {57004, "x-iscii-ta"},
    {57005, "x-iscii-te"},
    {57006, "x-iscii-as"},
    {57007, "x-iscii-or"},
    {57008, "x-iscii-ka"},
    {57009, "x-iscii-ma"},
    {57010, "x-iscii-gu"},
    {57011, "x-iscii-pa"},
    {65000, "csunicode11utf7,unicode-1-1-utf-7,utf-7,x-unicode-2-0-utf-7"},
    {65001, "cp65001,unicode-1-1-utf-8,unicode-2-0-utf-8,utf-8,utf8,x-unicode-2-0-utf-8"},
};

constexpr int kBucketCount = 155;
// The longest name that can be looked up has 99 units, as a count that reaches this limit is
// refused. A longer name in a row could never be found.
constexpr int kMaxNameLength = 100;

// One name of a row, marked by position and length instead of being copied. The pointer stays
// valid for the whole run because the rows are string literals.
struct Entry {
  const char* name;  // points into a row, not terminated
  int length;
  int codePage;
};

// Serves both the char names of the rows and the char16_t names of callers, which must land in the
// same bucket. "l1" sums to 108 + 49 = 157 and goes to bucket 2, and so does "L1". The order of
// characters doesn't count: "cp1125" and "cp1251" both sum to 412 and share bucket 102, so a full
// comparison has to follow.
template <typename Char>
int BucketOf(const Char* name, int length) {
  unsigned sum = 0;
  for (int i = 0; i < length; ++i) sum += plat::AsciiLower(static_cast<char16_t>(name[i]));
  return static_cast<int>(sum % kBucketCount);
}

using Buckets = std::array<std::vector<Entry>, kBucketCount>;

Buckets BuildBuckets() {
  Buckets buckets;
  for (const CodePageNames& row : kRows) {
    // For "cp737,ibm737" the first pass stores 5 characters and moves on 6, past the comma; the
    // second finds no comma, stores the remaining 6 and stops on the terminator.
    for (const char* name = row.names; *name;) {
      const char* comma = std::strchr(name, ',');
      const int length =
          comma ? static_cast<int>(comma - name) : static_cast<int>(std::strlen(name));
      // Appending keeps row order within a bucket, so a name listed in two rows would resolve to
      // the earlier one.
      buckets[BucketOf(name, length)].push_back({name, length, row.codePage});
      name += length + (comma ? 1 : 0);
    }
  }
  return buckets;
}

const Buckets& TheBuckets() {
  // Built on the first lookup; the language runs this initialization once even when several
  // threads arrive together, and the const result is only read afterwards.
  static const Buckets buckets = BuildBuckets();
  return buckets;
}

// Reads entry.length units of `name` without looking for its end, so the caller must have found
// the lengths equal first.
bool SameName(const Entry& entry, const char16_t* name) {
  for (int i = 0; i < entry.length; ++i)
    if (plat::AsciiLower(name[i]) != static_cast<char16_t>(entry.name[i])) return false;
  return true;
}

}  // namespace

// Settles the special cases before the table: null or empty, too long, the exact UTF-32 spelling,
// then the one bucket that can hold the name. Null counts as an empty name, and callers can tell
// no name (0) from an unknown one (-1).
int CodePageFromName(const char16_t* name) {
  if (!name || !*name) return 0;
  static constexpr char16_t kUtf32[] = u"UTF-32";
  // The count stops at the limit, so no more than 100 units are read even from a longer text.
  int length = 0;
  while (name[length] && length < kMaxNameLength) ++length;
  if (length >= kMaxNameLength) return -1;
  // This has to precede the table, which also lists utf-32: "UTF-32" gives 65005 here, while
  // "utf-32" or "Utf-32" falls through to 12000.
  if (length == 6 && std::char_traits<char16_t>::compare(name, kUtf32, 6) == 0)
    return kCodePageUtf32Internal;
  // The length test comes first to meet SameName's precondition and to keep a mere prefix from
  // matching.
  for (const Entry& entry : TheBuckets()[BucketOf(name, length)])
    if (entry.length == length && SameName(entry, name)) return entry.codePage;
  return -1;
}

// `count` is an output only, and the returned rows are static, so the caller must not free them.
const CodePageNames* CodePageTableRows(int& count) {
  count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
  return kRows;
}
