// Decoding of character and entity references, and escaping of markup characters.
#include "xml/XmlEntities.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The character entity references of HTML 4.01 plus "apos", sorted by lower-cased name. Names
// are matched in lower case, so of the pairs that differ only in case ("Alpha" / "alpha") the
// capital form comes first and wins for both spellings.
const XmlEntity kEntities[] = {
    {u"Aacute", 193},   {u"aacute", 225},  {u"Acirc", 194},   {u"acirc", 226},   {u"acute", 180},
    {u"AElig", 198},    {u"aelig", 230},   {u"Agrave", 192},  {u"agrave", 224},  {u"alefsym", 8501},
    {u"Alpha", 913},    {u"alpha", 945},   {u"amp", 38},      {u"and", 8743},    {u"ang", 8736},
    {u"apos", 39},      {u"Aring", 197},   {u"aring", 229},   {u"asymp", 8776},  {u"Atilde", 195},
    {u"atilde", 227},   {u"Auml", 196},    {u"auml", 228},    {u"bdquo", 8222},  {u"Beta", 914},
    {u"beta", 946},     {u"brvbar", 166},  {u"bull", 8226},   {u"cap", 8745},    {u"Ccedil", 199},
    {u"ccedil", 231},   {u"cedil", 184},   {u"cent", 162},    {u"Chi", 935},     {u"chi", 967},
    {u"circ", 710},     {u"clubs", 9827},  {u"cong", 8773},   {u"copy", 169},    {u"crarr", 8629},
    {u"cup", 8746},     {u"curren", 164},  {u"Dagger", 8225}, {u"dagger", 8224}, {u"dArr", 8659},
    {u"darr", 8595},    {u"deg", 176},     {u"Delta", 916},   {u"delta", 948},   {u"diams", 9830},
    {u"divide", 247},   {u"Eacute", 201},  {u"eacute", 233},  {u"Ecirc", 202},   {u"ecirc", 234},
    {u"Egrave", 200},   {u"egrave", 232},  {u"empty", 8709},  {u"emsp", 8195},   {u"ensp", 8194},
    {u"Epsilon", 917},  {u"epsilon", 949}, {u"equiv", 8801},  {u"Eta", 919},     {u"eta", 951},
    {u"ETH", 208},      {u"eth", 240},     {u"Euml", 203},    {u"euml", 235},    {u"euro", 8364},
    {u"exist", 8707},   {u"fnof", 402},    {u"forall", 8704}, {u"frac12", 189},  {u"frac14", 188},
    {u"frac34", 190},   {u"frasl", 8260},  {u"Gamma", 915},   {u"gamma", 947},   {u"ge", 8805},
    {u"gt", 62},        {u"hArr", 8660},   {u"harr", 8596},   {u"hearts", 9829}, {u"hellip", 8230},
    {u"Iacute", 205},   {u"iacute", 237},  {u"Icirc", 206},   {u"icirc", 238},   {u"iexcl", 161},
    {u"Igrave", 204},   {u"igrave", 236},  {u"image", 8465},  {u"infin", 8734},  {u"int", 8747},
    {u"Iota", 921},     {u"iota", 953},    {u"iquest", 191},  {u"isin", 8712},   {u"Iuml", 207},
    {u"iuml", 239},     {u"Kappa", 922},   {u"kappa", 954},   {u"Lambda", 923},  {u"lambda", 955},
    {u"lang", 9001},    {u"laquo", 171},   {u"lArr", 8656},   {u"larr", 8592},   {u"lceil", 8968},
    {u"ldquo", 8220},   {u"le", 8804},     {u"lfloor", 8970}, {u"lowast", 8727}, {u"loz", 9674},
    {u"lrm", 8206},     {u"lsaquo", 8249}, {u"lsquo", 8216},  {u"lt", 60},       {u"macr", 175},
    {u"mdash", 8212},   {u"micro", 181},   {u"middot", 183},  {u"minus", 8722},  {u"Mu", 924},
    {u"mu", 956},       {u"nabla", 8711},  {u"nbsp", 160},    {u"ndash", 8211},  {u"ne", 8800},
    {u"ni", 8715},      {u"not", 172},     {u"notin", 8713},  {u"nsub", 8836},   {u"Ntilde", 209},
    {u"ntilde", 241},   {u"Nu", 925},      {u"nu", 957},      {u"Oacute", 211},  {u"oacute", 243},
    {u"Ocirc", 212},    {u"ocirc", 244},   {u"OElig", 338},   {u"oelig", 339},   {u"Ograve", 210},
    {u"ograve", 242},   {u"oline", 8254},  {u"Omega", 937},   {u"omega", 969},   {u"Omicron", 927},
    {u"omicron", 959},  {u"oplus", 8853},  {u"or", 8744},     {u"ordf", 170},    {u"ordm", 186},
    {u"Oslash", 216},   {u"oslash", 248},  {u"Otilde", 213},  {u"otilde", 245},  {u"otimes", 8855},
    {u"Ouml", 214},     {u"ouml", 246},    {u"para", 182},    {u"part", 8706},   {u"permil", 8240},
    {u"perp", 8869},    {u"Phi", 934},     {u"phi", 966},     {u"Pi", 928},      {u"pi", 960},
    {u"piv", 982},      {u"plusmn", 177},  {u"pound", 163},   {u"Prime", 8243},  {u"prime", 8242},
    {u"prod", 8719},    {u"prop", 8733},   {u"Psi", 936},     {u"psi", 968},     {u"quot", 34},
    {u"radic", 8730},   {u"rang", 9002},   {u"raquo", 187},   {u"rArr", 8658},   {u"rarr", 8594},
    {u"rceil", 8969},   {u"rdquo", 8221},  {u"real", 8476},   {u"reg", 174},     {u"rfloor", 8971},
    {u"Rho", 929},      {u"rho", 961},     {u"rlm", 8207},    {u"rsaquo", 8250}, {u"rsquo", 8217},
    {u"sbquo", 8218},   {u"Scaron", 352},  {u"scaron", 353},  {u"sdot", 8901},   {u"sect", 167},
    {u"shy", 173},      {u"Sigma", 931},   {u"sigma", 963},   {u"sigmaf", 962},  {u"sim", 8764},
    {u"spades", 9824},  {u"sub", 8834},    {u"sube", 8838},   {u"sum", 8721},    {u"sup", 8835},
    {u"sup1", 185},     {u"sup2", 178},    {u"sup3", 179},    {u"supe", 8839},   {u"szlig", 223},
    {u"Tau", 932},      {u"tau", 964},     {u"there4", 8756}, {u"Theta", 920},   {u"theta", 952},
    {u"thetasym", 977}, {u"thinsp", 8201}, {u"THORN", 222},   {u"thorn", 254},   {u"tilde", 732},
    {u"times", 215},    {u"trade", 8482},  {u"Uacute", 218},  {u"uacute", 250},  {u"uArr", 8657},
    {u"uarr", 8593},    {u"Ucirc", 219},   {u"ucirc", 251},   {u"Ugrave", 217},  {u"ugrave", 249},
    {u"uml", 168},      {u"upsih", 978},   {u"Upsilon", 933}, {u"upsilon", 965}, {u"Uuml", 220},
    {u"uuml", 252},     {u"weierp", 8472}, {u"Xi", 926},      {u"xi", 958},      {u"Yacute", 221},
    {u"yacute", 253},   {u"yen", 165},     {u"Yuml", 376},    {u"yuml", 255},    {u"Zeta", 918},
    {u"zeta", 950},     {u"zwj", 8205},    {u"zwnj", 8204},
};
constexpr int kEntityCount = sizeof(kEntities) / sizeof(kEntities[0]);
// The count catches a lost or extra row, but nothing here checks the order, which the binary
// search in LookupEntity depends on. A new row must be placed by its lower-cased name.
static_assert(kEntityCount == 253, "HTML 4.01 entities plus apos");

char16_t LowerAscii(char16_t c) {
  return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c;
}

// Compares a table name (any case) with a lower-case name of `length` units.
int CompareLowered(const char16_t* tableName, const char16_t* name, int length) {
  for (int i = 0; i < length; ++i) {
    if (tableName[i] == 0) return -1;  // a shorter table name (the name may hold 0 units)
    // Only the table side is lowered; `name` has to arrive in lower case, as DecodeReferences
    // supplies it, or the search goes astray.
    char16_t t = LowerAscii(tableName[i]);
    if (t != name[i]) return t < name[i] ? -1 : 1;
  }
  // A table name that goes on past `length` sorts after the name: "sup1" compared with "sup" gives
  // 1, while "sub" compared with "sube" gives -1 in the loop.
  return tableName[length] == 0 ? 0 : 1;
}

// The longest name after "&" that can still make a reference (the ";" must follow it).
constexpr int kMaxReferenceName = 9;

// Value of a numeric reference body ("#65", "#x41") read the way strtol reads it.
long NumericReferenceValue(const char16_t* name, int length) {
  // Nine units plus the terminator, so `length` must not exceed kMaxReferenceName. The same limit
  // keeps the number within a 32-bit long: at most seven hex digits or eight decimal ones fit
  // behind the prefix.
  char digits[kMaxReferenceName + 1];
  // The narrowing loses nothing, because DecodeReferences gives up on units of 0x80 and above
  // before calling.
  for (int i = 0; i < length; ++i) digits[i] = static_cast<char>(name[i]);
  digits[length] = 0;
  // Testing for the small "x" is enough, since the name was lowered while read: "&#X41;" arrives
  // as "#x41" and gives 65.
  if (length >= 2 && digits[1] == 'x') return std::strtol(digits + 2, nullptr, 16);
  // Reading stops at the first character that is no digit, so "#65a" gives 65, and a "#" on its
  // own gives 0, which counts as no reference.
  return std::strtol(digits + 1, nullptr, 10);
}

// The character a numeric reference stands for: 0 (no reference) for 0, U+FFFD for numbers
// that name no character (negative, surrogates, past U+10FFFF).
unsigned CharacterOfNumber(long number) {
  if (number == 0) return 0;
  // Surrogate numbers are replaced because, written out as single units, they would leave unpaired
  // halves in the UTF-16 text.
  if (number < 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)) return 0xFFFD;
  return static_cast<unsigned>(number);
}

void AppendCodePoint(std::u16string& out, unsigned value) {
  if ((value & 0xFFFF0000u) == 0) {
    out += static_cast<char16_t>(value);
    return;
  }
  // Splits the 20 bits above 0x10000 into two halves of ten. For U+1F600, v is 0xF600: the high
  // unit is 0xD800 | 0x3D = 0xD83D and the low one 0xDC00 | 0x200 = 0xDE00. Values must not exceed
  // 0x10FFFF, which CharacterOfNumber and the table ensure.
  unsigned v = value - 0x10000u;
  out += static_cast<char16_t>(0xD800 | ((v >> 10) & 0x3FF));
  out += static_cast<char16_t>(0xDC00 | (v & 0x3FF));
}

}  // namespace

// The rows are static, so the pointer stays valid for the whole run and the caller must not free
// it. `count` is written without a null check.
const XmlEntity* XmlEntityTable(int* count) {
  *count = kEntityCount;
  return kEntities;
}

unsigned LookupEntity(const char16_t* name, int length) {
  // The 0 is a placeholder for the searched value, which the lambda ignores in favour of the
  // captured name. The search stops at the first row that is not smaller, which is how the capital
  // form wins: "dagger" finds the row "Dagger" and gives 8225.
  const XmlEntity* row = std::lower_bound(
      kEntities, kEntities + kEntityCount, 0,
      [name, length](const XmlEntity& r, int) { return CompareLowered(r.name, name, length) < 0; });
  // The row found may just be the next larger name, or the end of the table, so equality is tested
  // separately. An empty name equals no row, which leaves "&;" as it stands.
  if (row != kEntities + kEntityCount && CompareLowered(row->name, name, length) == 0)
    return row->codePoint;
  // 0 can serve as "not found" because no row has that code point.
  return 0;
}

std::u16string DecodeReferences(int /*docFlags*/, const char16_t* value, int length) {
  if (!value) return {};
  // A negative length means the value ends at its first 0 unit; with a length given, 0 units
  // inside are copied like others.
  const int end = length < 0 ? static_cast<int>(std::char_traits<char16_t>::length(value)) : length;
  std::u16string out;
  // Enough for the whole result, as decoding does not lengthen the text: even a character that
  // needs two units takes a longer reference to write, such as "&#65536;".
  out.reserve(static_cast<size_t>(end));
  int i = 0;
  while (i < end) {
    // Copy the run up to the next "&" in one step.
    const char16_t* amp = std::char_traits<char16_t>::find(value + i, end - i, u'&');
    int runEnd = amp ? static_cast<int>(amp - value) : end;
    out.append(value + i, runEnd - i);
    i = runEnd;
    if (i == end) break;

    // "&" name ";" with at most 9 ASCII units in the name, lowered while read.
    char16_t name[kMaxReferenceName];
    int n = 0;
    int j = i + 1;
    bool ascii = true;
    // Stops at the ";", after nine units or at the end of the value. The longest table name,
    // "thetasym", has eight units and so does "#x10ffff", so both fit; a number padded with zeros
    // past nine units stays plain text.
    while (n < kMaxReferenceName && j < end && value[j] != u';') {
      if (value[j] >= 0x80) {
        ascii = false;
        break;
      }
      name[n++] = LowerAscii(value[j++]);
    }
    unsigned decoded = 0;
    // The ";" is required: "&lt" at the end of a value is not decoded, nor is a name cut off by
    // the limit.
    if (ascii && j < end && value[j] == u';') {
      if (n > 0 && name[0] == u'#')
        decoded = CharacterOfNumber(NumericReferenceValue(name, n));
      else
        decoded = LookupEntity(name, n);
    }
    if (decoded == 0) {  // not a reference: the "&" is an ordinary character
      out += u'&';
      // Moves on by one unit only, because a real reference may begin inside what was just read.
      // In "&&lt;" the first attempt reads the name "&lt" and fails, the second starts at the next
      // "&" and succeeds, giving "&<".
      ++i;
      continue;
    }
    AppendCodePoint(out, decoded);
    // Continues behind the ";", so decoded text is not decoded a second time: "&amp;lt;" becomes
    // "&lt;", not "<".
    i = j + 1;
  }
  return out;
}

std::u16string EncodeMarkupChars(const char16_t* value, int flags) {
  std::u16string out;
  if (!value) return out;
  const bool attribute = (flags & kXmlEncodeAttribute) != 0;
  // Ends at the first 0 unit; a null value has already returned the empty string.
  for (; *value; ++value) {
    switch (*value) {
      case u'<':
        out += u"&lt;";
        break;
      case u'&':
        // Existing references are not recognised: "&lt;" becomes "&amp;lt;", which
        // DecodeReferences turns back into exactly "&lt;".
        out += u"&amp;";
        break;
      case u'>':
        out += u"&gt;";
        break;
      case u'"':
        // Quotes need escaping only where they could end an attribute value. Both kinds are
        // escaped then, so the result fits between either kind of quote.
        attribute ? out += u"&quot;" : out += u'"';
        break;
      case u'\'':
        attribute ? out += u"&apos;" : out += u'\'';
        break;
      default:
        // Everything else passes through unit by unit, so surrogate pairs stay intact.
        out += *value;
        break;
    }
  }
  return out;
}
