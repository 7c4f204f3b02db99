// Windows printf conventions for CString::Format, FormatV and AfxTrace.
//
// Sizes: none/l/I32 = 32 bits (Windows' int and long), h = 16, I64/ll = 64,
// I = pointer width. %p prints the pointer in upper-case hex, zero-padded to
// pointer width, as the Microsoft C run-time does; exponents have at least
// three digits ("1.000000e+001"). %n is refused (writes nothing). A width or
// precision beyond kMaxField is clamped: the format string is data, and a
// hostile "%999999999d" must not allocate gigabytes.
#include "strformat.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace orvo_afx {
namespace {

constexpr int kMaxField = 1 << 16;

// One parsed conversion. FormatCore starts a new one at each '%', so no flag carries over to the
// next.
struct Spec {
  bool left = false, plus = false, space = false, alt = false, zero = false;
  int width = 0;
  // -1 means no precision was given, which differs from 0: "%d" prints zero as "0", while "%.0d"
  // prints no digits.
  int precision = -1;
  enum Size { kDefault, kShort, kLong64, kPtr, kWide, kNarrow } size = kDefault;
  char type = 0;
};

// Gives the argument's value as 64 bits, whatever its kind. Negative integers arrive sign-extended
// and doubles lose their fraction; the caller cuts the result to the width it needs.
unsigned long long RawBits(const _AfxFormatArg& a) {
  switch (a.kind) {
    case _AfxFormatArg::kSigned: return static_cast<unsigned long long>(a.i);
    case _AfxFormatArg::kUnsigned: return a.u;
    case _AfxFormatArg::kDouble: return static_cast<unsigned long long>(static_cast<long long>(a.d));
    case _AfxFormatArg::kString: return reinterpret_cast<std::uintptr_t>(a.s);
    case _AfxFormatArg::kWideString: return reinterpret_cast<std::uintptr_t>(a.ws);
    case _AfxFormatArg::kPointer: return reinterpret_cast<std::uintptr_t>(a.p);
    default: return 0;
  }
}

// Lets an integer from a typed source print under %f, so 3 becomes "3.000000". Kinds that are not
// numbers count as 0.0.
double AsDouble(const _AfxFormatArg& a) {
  switch (a.kind) {
    case _AfxFormatArg::kDouble: return a.d;
    case _AfxFormatArg::kSigned: return static_cast<double>(a.i);
    case _AfxFormatArg::kUnsigned: return static_cast<double>(a.u);
    default: return 0.0;
  }
}

void Pad(std::string& out, int n, char c) {
  // n is negative when the text is wider than its field; nothing is added then, and the text is
  // not cut.
  if (n > 0) out.append(static_cast<std::size_t>(n), c);
}

// Places `body` (with `prefix`: sign or 0x) in the field.
void EmitField(std::string& out, const Spec& s, const char* prefix, std::size_t nPrefix, const char* body,
               std::size_t nBody, bool zero_pad_allowed) {
  int len = static_cast<int>(nPrefix + nBody);
  int pad = s.width - len;
  // The '-' flag wins over '0': zeros on the right would change the number.
  if (s.left) {
    out.append(prefix, nPrefix);
    out.append(body, nBody);
    Pad(out, pad, ' ');
  } else if (s.zero && zero_pad_allowed) {
    // Zeros go between prefix and digits: -42 in width 6 becomes "-00042", not "000-42".
    out.append(prefix, nPrefix);
    Pad(out, pad, '0');
    out.append(body, nBody);
  } else {
    Pad(out, pad, ' ');
    out.append(prefix, nPrefix);
    out.append(body, nBody);
  }
}

void EmitField(std::string& out, const Spec& s, const std::string& prefix, const std::string& body,
               bool zero_pad_allowed) {
  EmitField(out, s, prefix.data(), prefix.size(), body.data(), body.size(), zero_pad_allowed);
}

int IntBits(const Spec& s) {
  switch (s.size) {
    case Spec::kShort: return 16;
    case Spec::kLong64: return 64;
    case Spec::kPtr: return static_cast<int>(sizeof(void*) * 8);
    default: return 32;
  }
}

FormatArgSource::ReadAs IntReadAs(const Spec& s) {
  switch (s.size) {
    case Spec::kLong64: return FormatArgSource::kInt64;
    case Spec::kPtr: return FormatArgSource::kIntPtr;
    // kShort is read as a full int, because a short passed through "..." is promoted to int.
    // IntBits then cuts it to 16 bits.
    default: return FormatArgSource::kInt32;
  }
}

// Cuts the value to the conversion's width, splits it into sign and magnitude, and builds the
// digits itself. With "%hd", 65535 is 0xFFFF: its top bit is set, so the magnitude is 65536 -
// 65535 = 1 and the output "-1".
void EmitInteger(std::string& out, const Spec& s, const _AfxFormatArg& a) {
  int bits = IntBits(s);
  unsigned long long v = RawBits(a);
  // The test for 64 is needed because shifting a 64-bit value by 64 is undefined.
  if (bits < 64) v &= (1ULL << bits) - 1;
  bool is_signed = s.type == 'd' || s.type == 'i';
  bool negative = false;
  if (is_signed && bits < 64 && (v >> (bits - 1)) != 0) {
    negative = true;
    v = ((1ULL << bits) - v) & ((1ULL << bits) - 1);
    if (v == 0) v = 1ULL << (bits - 1);
  } else if (is_signed && bits == 64 && static_cast<long long>(v) < 0) {
    negative = true;
    // Unsigned subtraction also works for the lowest 64-bit value, whose positive counterpart does
    // not fit in a long long.
    v = 0 - v;
  }
  unsigned base = 10;
  const char* digits = "0123456789abcdef";
  if (s.type == 'x') base = 16;
  if (s.type == 'X') {
    base = 16;
    digits = "0123456789ABCDEF";
  }
  if (s.type == 'o') base = 8;
  // Digits are written backwards from the end of a buffer large enough for
  // 64 bits in octal and the clamped precision is padded in separately.
  char buf[32];
  char* end = buf + sizeof buf;
  char* p = end;
  // Zero produces no digits here. The code below adds "0" unless a precision was given.
  for (unsigned long long t = v; t != 0; t /= base) *--p = digits[t % base];
  std::size_t nDigits = static_cast<std::size_t>(end - p);
  std::size_t nZeros = 0;
  // Precision is the least number of digits: "%.5d" with 42 has two, so nZeros is 3 and the result
  // "00042".
  if (s.precision >= 0) {
    if (nDigits < static_cast<std::size_t>(s.precision)) nZeros = static_cast<std::size_t>(s.precision) - nDigits;
  } else if (nDigits == 0) {
    *--p = '0';
    nDigits = 1;
  }
  const char* prefix = "";
  if (is_signed) {
    if (negative) prefix = "-";
    else if (s.plus) prefix = "+";
    else if (s.space) prefix = " ";
  }
  // Zero gets no 0x prefix. For octal, '#' asks for a leading zero, added only if the precision
  // has not supplied one: "%#o" with 8 gives "010".
  if (s.alt && v != 0) {
    if (s.type == 'x') prefix = "0x";
    if (s.type == 'X') prefix = "0X";
    if (s.type == 'o' && nZeros == 0) nZeros = 1;
  }
  if (nZeros == 0) {
    // An explicit precision turns off the '0' flag, as in C: "%08.3d" with 5 gives five spaces and
    // "005".
    EmitField(out, s, prefix, std::strlen(prefix), p, nDigits, s.precision < 0);
    return;
  }
  std::string body(nZeros, '0');
  body.append(p, nDigits);
  EmitField(out, s, prefix, std::strlen(prefix), body.data(), body.size(), s.precision < 0);
}

void EmitPointer(std::string& out, const Spec& s, const _AfxFormatArg& a) {
  unsigned long long v = RawBits(a);
  char buf[32];
  if (sizeof(void*) == 8) {
    std::snprintf(buf, sizeof buf, "%016llX", v);
  } else {
    std::snprintf(buf, sizeof buf, "%08llX", v & 0xFFFFFFFFULL);
  }
  // The digits already fill the pointer's width, so any wider field is padded with spaces even
  // under the '0' flag.
  EmitField(out, s, std::string(), buf, false);
}

// Microsoft's C run-time prints at least three exponent digits.
void WidenExponent(std::string& text) {
  // Finds the exponent, steps over its sign and fills it up to three digits: "1.5e+10" has two, so
  // one zero goes in and gives "1.5e+010". Text without an exponent is left alone.
  std::size_t e = text.find_first_of("eE");
  if (e == std::string::npos || e + 1 >= text.size()) return;
  std::size_t d = e + 1;
  if (text[d] == '+' || text[d] == '-') ++d;
  std::size_t n = text.size() - d;
  if (n < 3) text.insert(d, 3 - n, '0');
}

void EmitFloat(std::string& out, const Spec& s, double v) {
  std::string prefix;
  // The sign is taken off here and the magnitude formatted alone, so EmitField can put zeros after
  // the sign. signbit also catches -0.0, which a comparison with 0 would miss.
  if (std::signbit(v)) prefix = "-";
  else if (s.plus) prefix = "+";
  else if (s.space) prefix = " ";
  if (std::isnan(v) || std::isinf(v)) {
    EmitField(out, s, prefix, std::isinf(v) ? "1.#INF" : "1.#QNAN", false);
    return;
  }
  char fmt[16];
  int k = 0;
  // Builds a format such as "%#.*e" for the C library. Width and the other flags are left out
  // because EmitField applies them.
  fmt[k++] = '%';
  if (s.alt) fmt[k++] = '#';
  fmt[k++] = '.';
  fmt[k++] = '*';
  fmt[k++] = s.type;
  fmt[k] = 0;
  int prec = s.precision < 0 ? 6 : s.precision;
  double mag = std::fabs(v);
  // The first call only measures, since the length depends on the value: 1e308 under %f has 309
  // digits before the point. The second call writes into a buffer of that size plus the
  // terminator.
  int n = std::snprintf(nullptr, 0, fmt, prec, mag);
  if (n < 0) return;
  std::vector<char> buf(static_cast<std::size_t>(n) + 1);
  std::snprintf(buf.data(), buf.size(), fmt, prec, mag);
  std::string body(buf.data(), static_cast<std::size_t>(n));
  // In hexadecimal output an 'e' can be a digit and the exponent follows a 'p', so widening would
  // damage the number.
  if (s.type != 'a' && s.type != 'A') WidenExponent(body);
  EmitField(out, s, prefix, body, true);
}

void EmitString(std::string& out, const Spec& s, const _AfxFormatArg& a, bool wide) {
  std::string body;
  std::size_t max = s.precision < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(s.precision);
  // The argument's own kind decides how it is read: a typed wide string is converted even under
  // plain %s. The wide flag matters only for an untyped pointer.
  if (a.kind == _AfxFormatArg::kWideString || (wide && a.kind == _AfxFormatArg::kPointer)) {
    const wchar_t* w = a.kind == _AfxFormatArg::kWideString ? a.ws : static_cast<const wchar_t*>(a.p);
    if (w == nullptr) body = "(null)";
    else AppendWide(body, w, max);
  } else if (a.kind == _AfxFormatArg::kString || a.kind == _AfxFormatArg::kPointer) {
    const char* p = a.kind == _AfxFormatArg::kString ? a.s : static_cast<const char*>(a.p);
    if (p == nullptr) {
      body = "(null)";
    } else {
      // The limit is tested before the character is read, so with a precision the text needs no
      // terminator: "%.3s" reads at most three characters.
      std::size_t n = 0;
      while (n < max && p[n] != 0) ++n;
      body.assign(p, n);
    }
  } else if (RawBits(a) == 0) {
    // A nonzero integer reaches none of these branches and prints as an empty field; it is not
    // used as an address.
    body = "(null)";  // an absent or zero argument
  }
  // The precision limits the placeholder too: "%.3s" with a null pointer prints "(nu".
  if (body == "(null)" && s.precision >= 0 && static_cast<std::size_t>(s.precision) < body.size())
    body.resize(static_cast<std::size_t>(s.precision));
  EmitField(out, s, std::string(), body, false);
}

void EmitChar(std::string& out, const Spec& s, const _AfxFormatArg& a, bool wide) {
  std::string body;
  unsigned long long v = RawBits(a);
  if (wide) {
    wchar_t w[2] = {static_cast<wchar_t>(v & 0xFFFF), 0};
    // AppendWide stops at a zero and would add nothing, so the zero character is added directly.
    // The output may therefore contain zero bytes, and its length must come from size(), not
    // strlen.
    if (w[0] == 0) body.assign(1, '\0');
    else AppendWide(body, w, 1);
  } else {
    body.assign(1, static_cast<char>(v & 0xFF));
  }
  EmitField(out, s, std::string(), body, false);
}

// Returns 0 when there are no digits, so "%.f" means precision 0. Past the limit it stops adding
// but still skips digits, which keeps n below 655370 and leaves p after the whole number.
int ParseNumber(const char*& p) {
  long long n = 0;
  while (*p >= '0' && *p <= '9') {
    if (n <= kMaxField) n = n * 10 + (*p - '0');
    ++p;
  }
  return static_cast<int>(n > kMaxField ? kMaxField : n);
}

// Has no lower bound; callers must deal with negative values first.
int ClampField(long long n) { return static_cast<int>(n > kMaxField ? kMaxField : n); }

}  // namespace

// Each call takes exactly one argument, and `how` must match the type the caller passed: reading a
// wrong type is undefined and can shift every later argument.
_AfxFormatArg VaListArgSource::Next(ReadAs how) {
  _AfxFormatArg a;
  switch (how) {
    case kInt32:
      a.kind = _AfxFormatArg::kSigned;
      a.i = va_arg(args_, int);
      break;
    case kInt64:
      a.kind = _AfxFormatArg::kSigned;
      a.i = va_arg(args_, long long);
      break;
    case kIntPtr:
      a.kind = _AfxFormatArg::kSigned;
      a.i = static_cast<long long>(va_arg(args_, std::intptr_t));
      break;
    case kDouble:
      a.kind = _AfxFormatArg::kDouble;
      a.d = va_arg(args_, double);
      break;
    case kString:
      a.kind = _AfxFormatArg::kString;
      a.s = va_arg(args_, const char*);
      break;
    case kWideString:
      a.kind = _AfxFormatArg::kWideString;
      a.ws = va_arg(args_, const wchar_t*);
      break;
    case kPointer:
      a.kind = _AfxFormatArg::kPointer;
      a.p = va_arg(args_, const void*);
      break;
  }
  return a;
}

_AfxFormatArg TypedArgSource::Next(ReadAs how) {
  (void)how;
  // Typed arguments carry their own kind, so `how` is not needed. Past the end a default argument
  // is returned, and a format with too many conversions reads nothing outside the array.
  if (next_ >= count_) return _AfxFormatArg();
  return args_[next_++];
}

void AppendWide(std::string& out, const wchar_t* text, std::size_t max_chars) {
  std::size_t n = 0;
  while (n < max_chars && text[n] != 0) ++n;
  if (n == 0) return;
#ifdef _WIN32
  // The first call asks for the size in bytes, which can exceed the number of characters in a
  // multibyte code page. Because n is passed explicitly, no terminator is counted or written.
  int need = WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  if (need <= 0) return;
  std::string buf(static_cast<std::size_t>(need), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, static_cast<int>(n), &buf[0], need, nullptr, nullptr);
  out += buf;
#else
  for (std::size_t i = 0; i < n; ++i) {
    // wchar_t may be signed, hence the check for negative values as well.
    out += (text[i] >= 0 && text[i] < 0x80) ? static_cast<char>(text[i]) : '?';
  }
#endif
}

// Copies plain text and handles each conversion in the fixed order flags, width, precision, size,
// type. Arguments are drawn in that order too, so for "%*.*f" the source gives width, precision
// and then the value.
void FormatCore(std::string& out, const char* format, FormatArgSource& args) {
  if (format == nullptr) return;
  for (const char* p = format; *p != 0;) {
    if (*p != '%') {
      const char* q = std::strchr(p, '%');
      std::size_t n = q == nullptr ? std::strlen(p) : static_cast<std::size_t>(q - p);
      out.append(p, n);
      p += n;
      continue;
    }
    const char* start = p++;
    // Only a directly doubled '%' is an escape. "%5%" falls through to the default case below and
    // is kept as written.
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    Spec s;
    // Flags may come in any order and repeat. A leading '0' is taken here, so in "%08d" the width
    // is 8 with the zero flag set.
    for (;; ++p) {
      if (*p == '-') s.left = true;
      else if (*p == '+') s.plus = true;
      else if (*p == ' ') s.space = true;
      else if (*p == '#') s.alt = true;
      else if (*p == '0') s.zero = true;
      else break;
    }
    if (*p == '*') {
      ++p;
      long long w = args.Next(FormatArgSource::kInt32).i;
      w = static_cast<int>(static_cast<std::int32_t>(w));
      // As in C, a negative '*' width means left alignment: -8 becomes width 8 with '-'. w is a
      // long long, so negating the lowest int does not overflow.
      if (w < 0) {
        s.left = true;
        w = -w;
      }
      s.width = ClampField(w);
    } else {
      s.width = ParseNumber(p);
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        long long pr = static_cast<std::int32_t>(args.Next(FormatArgSource::kInt32).i);
        // A negative '*' precision counts as none given, as in C.
        s.precision = pr < 0 ? -1 : ClampField(pr);
      } else {
        s.precision = ParseNumber(p);
      }
    }
    // Longer size prefixes must be tested first. If a lone 'I' came first, "%I64d" would take '6'
    // as its type; likewise "ll" has to precede 'l'.
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      s.size = Spec::kLong64;
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      s.size = Spec::kDefault;
      p += 3;
    } else if (p[0] == 'I') {
      s.size = Spec::kPtr;
      p += 1;
    } else if (p[0] == 'l' && p[1] == 'l') {
      s.size = Spec::kLong64;
      p += 2;
    } else if (p[0] == 'l' || p[0] == 'w') {
      s.size = Spec::kWide;  // also "long", which is 32 bits on Windows
      p += 1;
    } else if (p[0] == 'h') {
      s.size = Spec::kShort;
      p += 1;
    } else if (p[0] == 'L') {
      p += 1;
    }
    s.type = *p;
    switch (s.type) {
      case 'd': case 'i': case 'u': case 'o': case 'x': case 'X': {
        if (s.size == Spec::kWide) s.size = Spec::kDefault;
        EmitInteger(out, s, args.Next(IntReadAs(s)));
        break;
      }
      case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A':
        EmitFloat(out, s, AsDouble(args.Next(FormatArgSource::kDouble)));
        break;
      case 'p':
        EmitPointer(out, s, args.Next(FormatArgSource::kPointer));
        break;
      case 'c':
      case 'C': {
        // %C is wide unless 'h' is given, and %c is narrow unless 'l' or 'w' is; the strings below
        // follow the same rule.
        bool wide = s.type == 'C' ? s.size != Spec::kShort : s.size == Spec::kWide;
        EmitChar(out, s, args.Next(FormatArgSource::kInt32), wide);
        break;
      }
      case 's':
      case 'S': {
        bool wide = s.type == 'S' ? s.size != Spec::kShort : s.size == Spec::kWide;
        EmitString(out, s, args.Next(wide ? FormatArgSource::kWideString : FormatArgSource::kString), wide);
        break;
      }
      case 'n':
        // The argument is still taken, so that the conversions after it get the right ones.
        args.Next(FormatArgSource::kPointer);  // refused: never written through
        break;
      default:
        // Not a conversion: the text stays as it was written.
        if (*p == 0) {
          // The format ended inside a conversion, as in "50%". The fragment is copied and the
          // function returns here, because the ++p below would step past the terminator.
          out.append(start, static_cast<std::size_t>(p - start));
          return;
        }
        // No value is taken for an unknown type, but arguments already read for a '*' stay used.
        out.append(start, static_cast<std::size_t>(p + 1 - start));
        break;
    }
    ++p;
  }
}

}  // namespace orvo_afx

void CString::_FormatTyped(BOOL bAppend, LPCSTR lpszFormat, const _AfxFormatArg* pArgs, std::size_t nArgs) {
  if (lpszFormat == nullptr) AfxThrowInvalidArgException();
  // The text is built apart from this string and stored last, so an argument may point into the
  // string's own buffer. The size limit keeps the conversion to int from overflowing.
  std::string out;
  orvo_afx::TypedArgSource src(pArgs, nArgs);
  orvo_afx::FormatCore(out, lpszFormat, src);
  if (out.size() > static_cast<std::size_t>(INT_MAX / 2)) AfxThrowMemoryException();
  if (bAppend) Append(out.data(), static_cast<int>(out.size()));
  else SetString(out.data(), static_cast<int>(out.size()));
}

void CString::FormatV(LPCSTR lpszFormat, va_list argList) {
  if (lpszFormat == nullptr) AfxThrowInvalidArgException();
  std::string out;
  // The source works on its own copy of argList, made with va_copy, and ends that copy itself. The
  // caller remains responsible for its own va_end.
  orvo_afx::VaListArgSource src(argList);
  orvo_afx::FormatCore(out, lpszFormat, src);
  if (out.size() > static_cast<std::size_t>(INT_MAX / 2)) AfxThrowMemoryException();
  SetString(out.data(), static_cast<int>(out.size()));
}

void CString::AppendFormatV(LPCSTR lpszFormat, va_list argList) {
  if (lpszFormat == nullptr) AfxThrowInvalidArgException();
  std::string out;
  orvo_afx::VaListArgSource src(argList);
  orvo_afx::FormatCore(out, lpszFormat, src);
  if (out.size() > static_cast<std::size_t>(INT_MAX / 2)) AfxThrowMemoryException();
  // Existing text is kept, and it changes only after the whole format has succeeded, so an
  // exception before this point leaves the string as it was.
  Append(out.data(), static_cast<int>(out.size()));
}
