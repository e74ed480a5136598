#pragma once
// Widgets for dialog controls that the toolkit has no close match for: a check box with its box
// right of the text, up/down arrows beside an edit, and a picture.
#include <QCheckBox>
#include <QImage>
#include <QSlider>
#include <QWidget>

#include <functional>

namespace platform::qt {

class BoxCheckBox : public QCheckBox {
public:
  using QCheckBox::QCheckBox;

  // The box at the right edge and the text on the left, read left to right.
  void SetBoxRight(bool boxRight);

protected:
  void paintEvent(QPaintEvent* event) override;
  // A click anywhere in the control's bounds toggles it, not only on the box and text.
  bool hitButton(const QPoint& pos) const override;

private:
  bool boxRight_ = false;
};

// A track bar that draws its tick marks itself, as the classic control does: right beside the
// thumb, all in the text colour, and never closer together than a few pixels (a long range
// shows every second, fifth or tenth mark instead of a dotted bar).
class TickedSlider : public QSlider {
public:
  using QSlider::QSlider;

  // The value step between the marks drawn, a multiple of tickInterval().
  int DrawnTickInterval() const;
  // Where the marks are drawn: a few pixels below (or right of) the thumb.
  QRect MarkArea() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QRect Handle() const;
  int Length() const;  // of the groove the thumb's centre travels, in pixels
};

class UpDownWidget : public QWidget {
public:
  // step is called with +1 for the up arrow and -1 for the down arrow.
  UpDownWidget(QWidget* parent, std::function<void(int)> step);
};

class PictureWidget : public QWidget {
public:
  using QWidget::QWidget;

  // An empty picture shows nothing.
  void SetPicture(QImage picture, bool stretch);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QImage picture_;
  bool stretch_ = false;
};

}  // namespace platform::qt
