#pragma once
// The manual's pictures, each written as a small PNG into a folder.
#include <string>

namespace manual {

// transitions-reveal.png, transitions-moving.png, transitions-pattern.png: a row a transition,
// in type order, labelled with its number and name, showing it a fifth, two, three and four
// fifths of the way.
void WriteTransitionSheets(const std::string& dir);

// motion-kinds.png: the path each motion kind 1 to 6 takes over the 281 x 193 design area with
// the manual's example values, a panel a kind.
void WriteMotionPictures(const std::string& dir);

}  // namespace manual
