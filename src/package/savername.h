#pragma once
#include <string>
#include <string_view>

namespace package {

// The program file's name without its folder and without its last four characters, whatever
// they are: "/usr/lib/savers/Ririzave Vedez.scr" gives "Ririzave Vedez", "Saver.s" gives "Sav".
// Folders end at the system's path separators (on Windows `\` and `/`).
// A name of four characters or fewer gives the empty text.
std::string SaverNameOf(std::string_view programPath);

}  // namespace package
