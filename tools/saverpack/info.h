#pragma once
// saverpack info: lists a package's items and key settings and checks that every item the
// engine will read is indexed and lies inside the file.
#include <ostream>
#include <string>

namespace saverpack {

// Writes the listing; returns the number of problems found (each also listed). Raises
// EPackError when the file cannot be read or holds no package at all.
int PrintInfo(const std::string& path, std::ostream& out);

}  // namespace saverpack
