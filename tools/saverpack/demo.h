#pragma once
// saverpack demo: a demonstration saver made from pictures, tunes and a clip generated here, so
// the repository needs no third-party media.
#include <string>

namespace saverpack {

struct TDemoOptions {
  std::string OutputDir;   // gets media/, Demo.txt and Demo.scr
  std::string EnginePath;  // empty: saverengine beside this program
};

// Draws the pictures, writes the settings and builds the saver; returns the saver's path.
// Raises EPackError.
std::string MakeDemo(const TDemoOptions& options);

}  // namespace saverpack
