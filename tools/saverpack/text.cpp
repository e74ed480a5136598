/*
 * Both helpers change a copy byte by byte; Printable leaves bytes from 0x80 up as they are.
 */
#include "text.h"

#include <cctype>

namespace saverpack {

std::string Printable(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return text;
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace saverpack
