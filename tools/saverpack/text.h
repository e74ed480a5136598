#pragma once
// Small text helpers of the saver maker.
#include <string>

namespace saverpack {

// Package texts go to a terminal: control characters in them are shown as "?".
std::string Printable(std::string text);

// ASCII letters in small letters, as names and extensions are compared.
std::string Lower(std::string text);

}  // namespace saverpack
