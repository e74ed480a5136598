#pragma once
// Decides when mouse movement over a full-screen saver ends it: once the mouse is farther than
// the threshold from where it was first seen. Small movements never add up to an end.
namespace framework {

class TMouseMoveWatch {
public:
  // A negative threshold: movement never ends the saver.
  explicit TMouseMoveWatch(int threshold) : threshold_(threshold) {}

  // Takes a mouse position; true when it lies beyond the threshold from the first one.
  bool Moved(int x, int y);

private:
  int threshold_;
  bool started_ = false;
  int firstX_ = 0;
  int firstY_ = 0;
};

}  // namespace framework
