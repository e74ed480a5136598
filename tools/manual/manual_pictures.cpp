// manual-pictures DIR: draws the author's manual's pictures into DIR.
#include <cstring>
#include <exception>
#include <iostream>

#include "backends/sim/sim_application.h"
#include "pictures.h"

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
    std::cerr << "usage: manual-pictures DIR   (writes the manual's transition and motion pictures into DIR)\n";
    return argc == 2 ? 0 : 2;
  }
  try {
    // Logos and effects are components with timers: they need an application to live in.
    platform::sim::SimApplication application;
    manual::WriteTransitionSheets(argv[1]);
    manual::WriteMotionPictures(argv[1]);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "manual-pictures: " << e.what() << "\n";
    return 1;
  }
}
