/*
 * Turns text into a 32-bit integer, with a throwing wrapper over a version that reports failure by
 * its result. Once leading blanks are skipped, the prefix alone picks the hexadecimal or the
 * decimal parser. Both parsers store the value only on success, so a failed call leaves the
 * caller's variable as it was.
 */
#include "base/intconv.h"

#include "base/exceptions.h"

namespace base {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::size_t HexPrefixLength(std::string_view s) {
  if (s.starts_with("0x") || s.starts_with("0X")) return 2;
  if (s.starts_with("$") || s.starts_with("x") || s.starts_with("X")) return 1;
  return 0;
}

bool ParseHex(std::string_view digits, std::int32_t& value) {
  // Eight digits fill the 32 bits exactly, so the shift below never loses one.
  if (digits.empty() || digits.size() > 8) return false;
  std::uint32_t v = 0;
  for (char c : digits) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  value = static_cast<std::int32_t>(v);
  return true;
}

bool ParseDecimal(std::string_view s, std::int32_t& value) {
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  std::int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Checked after each digit so that a long run cannot overflow v. 2147483648 itself passes here
    // because it is valid after a minus sign; the range check below refuses it without one.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace

bool TryStrToInt(std::string_view text, std::int32_t& value) {
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (std::size_t prefix = HexPrefixLength(s)) return ParseHex(s.substr(prefix), value);
  return ParseDecimal(s, value);
}

std::int32_t StrToInt(std::string_view text) {
  std::int32_t value = 0;
  if (!TryStrToInt(text, value)) throw EConvertError(Format(msg::InvalidInteger, text));
  return value;
}

}  // namespace base
