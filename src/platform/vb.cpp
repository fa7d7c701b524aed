// Classic conversions and run-time errors, written out as the rules use them.
#include "platform/vb.h"

#include <cctype>
#include <cerrno>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <map>

namespace tnq {

// Numbers missing from the table, including zero and negatives, get the generic
// application-defined text, so every number has a description. The map is built once, on the first
// call.
std::string ErrorText(int number) {
    static const std::map<int, std::string> texts = {
        {3, "Return without GoSub"},
        {5, "Invalid procedure call or argument"},
        {6, "Overflow"},
        {7, "Out of memory"},
        {9, "Subscript out of range"},
        {10, "This array is fixed or temporarily locked"},
        {11, "Division by zero"},
        {13, "Type mismatch"},
        {14, "Out of string space"},
        {28, "Out of stack space"},
        {35, "Sub or Function not defined"},
        {48, "Error in loading DLL"},
        {51, "Internal error"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {54, "Bad file mode"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {58, "File already exists"},
        {59, "Bad record length"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {63, "Bad record number"},
        {67, "Too many files"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {74, "Can't rename with different drive"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {91, "Object variable or With block variable not set"},
        {92, "For loop not initialized"},
        {93, "Invalid pattern string"},
        {94, "Invalid use of Null"},
        {380, "Invalid property value"},
        {424, "Object required"},
        {32755, "Cancel was selected."},
    };
    auto it = texts.find(number);
    if (it != texts.end()) return it->second;
    return "Application-defined or object-defined error";
}

// Maps a system errno to the classic run-time number, and any errno not listed becomes a device
// I/O error. ENOENT maps to path not found, so a caller that wants file not found must tell the
// two apart itself.
int ErrorFromErrno(int e) {
    switch (e) {
    case ENOENT:
    case ENOTDIR:
        return err::PathNotFound;
    case EACCES:
    case EPERM:
        return err::PermissionDenied;
    case ENOSPC:
    case EDQUOT:
        return err::DiskFull;
    // Not a permission: no one may write a read-only file system, and a loop
    // of links leads to no file at all.
    case EISDIR:
    case EROFS:
    case ELOOP:
        return err::PathFileAccessError;
    case ENAMETOOLONG:
        return err::BadFileNameOrNumber;
    case EMFILE:
    case ENFILE:
        // 67 is the number ErrorText describes as too many files; one process and the whole system
        // running out of descriptors both map to it.
        return 67;
    case EBADF:
        return err::BadFileNameOrNumber;
    default:
        return err::DeviceIOError;
    }
}

// what() carries the table's text for the number, so VbError(53) reads "File not found".
VbError::VbError(int number) : std::runtime_error(ErrorText(number)), number_(number) {}
VbError::VbError(int number, const std::string& text) : std::runtime_error(text), number_(number) {}
// where is kept apart and also appended to what() only when it is not empty: VbError(53, "File not
// found", "a.txt") reads "File not found (a.txt)".
VbError::VbError(int number, const std::string& text, const std::string& where)
    : std::runtime_error(where.empty() ? text : text + " (" + where + ")"), number_(number),
      where_(where) {}

// Str puts a space before a non-negative number, so error 53 gives "Error 53 " followed by the
// description and " has occured".
std::string ErrorOccuredText(const VbError& e) {
    return "Error" + Str(e.Number()) + " " + e.Description() + " has occured";
}

namespace {

// Only space, tab and LF count as blanks; a CR is not skipped and ends a number in Val.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Blanks are removed everywhere before parsing, so "1 2 3" gives 123. Parsing stops at the first
// character that cannot continue the number, and text with no leading digits gives 0.
double Val(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text)
        if (!IsBlank(c)) s.push_back(c);

    std::size_t p = 0;
    // &H and &O prefixes: hexadecimal and octal integers.
    if (s.size() >= 2 && s[0] == '&') {
        char k = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        int base = k == 'H' ? 16 : (k == 'O' ? 8 : 0);
        // Any other letter after '&' is no number at all, so "&X1" gives 0.
        if (base == 0) return 0;
        long long v = 0;
        for (p = 2; p < s.size(); ++p) {
            int d;
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
            if (IsDigit(c))
                d = c - '0';
            else if (base == 16 && c >= 'A' && c <= 'F')
                d = c - 'A' + 10;
            else
                break;
            // A digit too large for the base ends the number: "&O19" gives 1, because 9 is no
            // octal digit.
            if (d >= base) break;
            v = v * base + d;
            if (v > 0xFFFFFFFFLL) break;
        }
        // 16- and 32-bit literals are signed in their width.
        if (v <= 0xFFFF) return static_cast<double>(static_cast<std::int16_t>(v));
        return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    }

    // num collects only a sign, digits and one point, so strtod gets well-formed text. A second
    // point ends the number: "1.2.3" gives 1.2.
    std::string num;
    if (p < s.size() && (s[p] == '-' || s[p] == '+')) num.push_back(s[p++]);
    bool digits = false, point = false;
    while (p < s.size()) {
        if (IsDigit(s[p])) {
            digits = true;
            num.push_back(s[p++]);
        } else if (s[p] == '.' && !point) {
            point = true;
            num.push_back(s[p++]);
        } else {
            break;
        }
    }
    // Text without a digit, such as "-" or ".", gives 0 even when a point or sign was seen.
    if (!digits) return 0;
    // D marks an exponent just as E does; it is rewritten as "e" because strtod knows only E.
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E' || s[p] == 'd' || s[p] == 'D')) {
        std::size_t q = p + 1;
        std::string ex = "e";
        if (q < s.size() && (s[q] == '-' || s[q] == '+')) ex.push_back(s[q++]);
        bool exDigits = false;
        while (q < s.size() && IsDigit(s[q])) {
            exDigits = true;
            ex.push_back(s[q++]);
        }
        // An exponent letter without digits is dropped, not an error: "5E" and "5E+" both give 5.
        if (exDigits) num += ex;
    }
    return std::strtod(num.c_str(), nullptr);
}

// A text of blanks, digits and one leading sign is converted here, exactly
// as Val would; anything else goes to Val.
double FieldVal(std::string_view text) {
    double v = 0;
    int digits = 0;
    bool sign = false, negative = false;
    for (const char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\n') continue; // Val skips these anywhere
        if (ch >= '0' && ch <= '9') {
            // Up to 15 digits stay below 2^53, so the running v*10+d is exact and equals what
            // Val's strtod returns. A 16th digit could round, so Val decides.
            if (++digits > 15) return Val(text); // beyond exact whole doubles
            v = v * 10 + (ch - '0');
        } else if ((ch == '-' || ch == '+') && !sign && digits == 0) {
            sign = true;
            negative = ch == '-';
        } else {
            // A point, an exponent, a second sign or a sign after digits leaves the fast path. For
            // example, "4-" goes to Val, which gives 4.
            return Val(text);
        }
    }
    // Empty, blank or sign-only text gives 0, as Val does.
    if (digits == 0) return 0;
    return negative ? -v : v;
}

double RoundHalfEven(double value) {
    // nearbyint rounds in the current mode, which is to-nearest-even unless
    // somebody changed it; make sure of it.
    int old = std::fegetround();
    if (old != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives -0. The old mode is
    // restored afterwards so other code sees no change.
    double r = std::nearbyint(value);
    if (old != FE_TONEAREST) std::fesetround(old);
    return r;
}

// Int rounds down, not toward zero: Int(-2.5) is -3.
double Int(double value) {
    return std::floor(value);
}

std::int16_t CInt(double value) {
    // NaN must be caught first, because every comparison with it is false and the range check
    // would let it through to the cast.
    if (std::isnan(value)) throw VbError(err::Overflow);
    double r = RoundHalfEven(value);
    // The check is on the rounded value: 32767.5 rounds to 32768 and overflows, while -32768.5
    // rounds to -32768 and passes.
    if (r < -32768.0 || r > 32767.0) throw VbError(err::Overflow);
    return static_cast<std::int16_t>(r);
}

std::int32_t CLng(double value) {
    if (std::isnan(value)) throw VbError(err::Overflow);
    double r = RoundHalfEven(value);
    // Both bounds are exact in a double, so the test is exact.
    if (r < -2147483648.0 || r > 2147483647.0) throw VbError(err::Overflow);
    return static_cast<std::int32_t>(r);
}

// Non-negative numbers get a leading space where a minus would stand: Str(5) is " 5" and Str(-5)
// is "-5".
std::string Str(long long value) {
    std::string s = std::to_string(value);
    return value < 0 ? s : " " + s;
}

namespace {

// Shortest general form with the given significant digits, the way the
// classic number-to-text conversion shows it: no trailing zeros, no zero
// before the decimal point, exponent as E+nn.
std::string FormatGeneral(double value, int digits) {
    // -0.0 equals 0 too, so it prints as "0" and never as "-0". StrSingle and StrDouble then add
    // the space, since -0.0 < 0 is false.
    if (value == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*G", digits, value);
    std::string s = buf;
    std::string mant = s, exp;
    auto e = s.find('E');
    if (e != std::string::npos) {
        mant = s.substr(0, e);
        exp = s.substr(e);
    }
    // Zeros are stripped only from a fractional part, so "100" stays whole while "1.500" becomes
    // "1.5" and "2.000" becomes "2".
    if (mant.find('.') != std::string::npos) {
        while (!mant.empty() && mant.back() == '0') mant.pop_back();
        if (!mant.empty() && mant.back() == '.') mant.pop_back();
    }
    // Example: 0.5 becomes ".5" and -0.25 becomes "-.25".
    if (mant.rfind("0.", 0) == 0)
        mant.erase(0, 1);
    else if (mant.rfind("-0.", 0) == 0)
        mant.erase(1, 1);
    if (!exp.empty()) {
        // E+05 -> E+05 kept as two digits at least, as shown classically.
        char sign = exp[1];
        // %G already writes two exponent digits at least; the loop drops only extra leading zeros
        // and never goes below two.
        std::string d = exp.substr(2);
        while (d.size() > 2 && d[0] == '0') d.erase(0, 1);
        exp = std::string("E") + sign + d;
    }
    return mant + exp;
}

} // namespace

std::string StrSingle(float value) {
    // Seven significant digits hide the float's binary error once widened to double: 0.1f shows as
    // " .1", not with the digits of the double nearest it.
    std::string s = FormatGeneral(static_cast<double>(value), 7);
    return value < 0 ? s : " " + s;
}

std::string StrDouble(double value) {
    std::string s = FormatGeneral(value, 15);
    return value < 0 ? s : " " + s;
}

// Only spaces are trimmed, and the whole text must be a number. Blanks inside it or trailing junk
// make it false, although Val would still read a value.
bool IsNumeric(std::string_view text) {
    std::string s = Trim(text);
    if (s.empty()) return false;
    std::size_t p = 0;
    // At least one digit must follow &H or &O, and every character must be a digit of that base.
    // Any other character gives false, unlike Val, which stops there.
    if (s.size() >= 3 && s[0] == '&') {
        char k = static_cast<char>(std::toupper(static_cast<unsigned char>(s[1])));
        if (k != 'H' && k != 'O') return false;
        for (p = 2; p < s.size(); ++p) {
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
            bool ok = k == 'H' ? (IsDigit(c) || (c >= 'A' && c <= 'F')) : (c >= '0' && c <= '7');
            if (!ok) return false;
        }
        return true;
    }
    // s is not empty here, so s[0] exists; "&" alone or "&H" reaches this point and fails on the
    // missing digits.
    if (s[p] == '-' || s[p] == '+') ++p;
    bool digits = false, point = false;
    while (p < s.size()) {
        if (IsDigit(s[p]))
            digits = true;
        else if (s[p] == '.' && !point)
            point = true;
        else
            break;
        ++p;
    }
    if (!digits) return false;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E' || s[p] == 'd' || s[p] == 'D')) {
        ++p;
        if (p < s.size() && (s[p] == '-' || s[p] == '+')) ++p;
        bool exDigits = false;
        while (p < s.size() && IsDigit(s[p])) {
            exDigits = true;
            ++p;
        }
        // An exponent letter needs digits here, so "5E" is not numeric even though Val reads it as
        // 5.
        if (!exDigits) return false;
    }
    // Anything left over, such as a second point in "1.2.3", makes the text non-numeric.
    return p == s.size();
}

// LTrim, RTrim and TrimView remove spaces only; tabs and line ends stay.
std::string LTrim(std::string_view text) {
    std::size_t b = 0;
    while (b < text.size() && text[b] == ' ') ++b;
    return std::string(text.substr(b));
}

std::string RTrim(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && text[e - 1] == ' ') --e;
    return std::string(text.substr(0, e));
}

std::string Trim(std::string_view text) {
    return std::string(TrimView(text));
}

std::string_view TrimView(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

namespace {

// The capital of a Windows-1252 small letter, or the byte itself.
unsigned char UpperByte(unsigned char b) {
    // Small letters in 0xE0–0xFE lie 0x20 above their capitals, except 0xF7, which is left as it
    // is. The three caron and ligature letters lie 0x10 above theirs.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7)) return static_cast<unsigned char>(b - 0x20);
    switch (b) {
    case 0x9A: // s caron
    case 0x9C: // oe
    case 0x9E: // z caron
        return static_cast<unsigned char>(b - 0x10);
    case 0xFF: // y diaeresis
        return 0x9F;
    default:
        return b;
    }
}

unsigned char LowerByte(unsigned char b) {
    // The exact inverse of UpperByte, case by case, so LCase(UCase(x)) gives back every letter
    // UpperByte changed.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return static_cast<unsigned char>(b + 0x20);
    switch (b) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<unsigned char>(b + 0x10);
    case 0x9F:
        return 0xFF;
    default:
        return b;
    }
}

// Works byte by byte on a copy, so the length never changes.
std::string MapBytes(std::string_view text, unsigned char (*map)(unsigned char)) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(map(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::string UCase(std::string_view text) {
    return MapBytes(text, UpperByte);
}

std::string LCase(std::string_view text) {
    return MapBytes(text, LowerByte);
}

// start counts from 1, and start below 1 is an invalid call. A start past the end gives an empty
// text, and substr clamps a length running past the end: Mid("abcdef", 2, 3) is "bcd" and
// Mid("abc", 2, 10) is "bc".
std::string Mid(std::string_view text, long long start, long long length) {
    if (start < 1) throw VbError(err::InvalidCall);
    auto b = static_cast<std::size_t>(start - 1);
    if (b >= text.size()) return "";
    // A negative length means the rest of the text.
    if (length < 0) return std::string(text.substr(b));
    return std::string(text.substr(b, static_cast<std::size_t>(length)));
}

std::string Left(std::string_view text, long long length) {
    if (length < 0) throw VbError(err::InvalidCall);
    // substr clamps, so a length longer than the text gives the whole text.
    return std::string(text.substr(0, static_cast<std::size_t>(length)));
}

std::string Right(std::string_view text, long long length) {
    if (length < 0) throw VbError(err::InvalidCall);
    auto n = static_cast<std::size_t>(length);
    // Example: Right("abcdef", 2) is "ef", and any length of 6 or more gives "abcdef".
    if (n >= text.size()) return std::string(text);
    return std::string(text.substr(text.size() - n));
}

long long InStr(std::string_view text, std::string_view needle, long long start) {
    if (start < 1) throw VbError(err::InvalidCall);
    auto b = static_cast<std::size_t>(start - 1);
    // b may equal the size, so an empty needle is found just past the end: InStr("abc", "", 4) is
    // 4. A start further on gives 0.
    if (b > text.size()) return 0;
    auto pos = text.find(needle, b);
    // The result counts from 1 and 0 means not found: InStr("abc", "c", 1) is 3.
    return pos == std::string_view::npos ? 0 : static_cast<long long>(pos) + 1;
}

} // namespace tnq
