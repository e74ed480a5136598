#pragma once
// saverpack info: lists a built saver's items and key settings, then what saverpack check
// finds in it.
#include <ostream>
#include <string>

#include "screen_size.h"

namespace saverpack {

// Writes the listing; returns the number of errors found (each listed). Raises EPackError when
// the file cannot be read or holds no package at all.
int PrintInfo(const std::string& path, TScreenSize screen, std::ostream& out);

}  // namespace saverpack
