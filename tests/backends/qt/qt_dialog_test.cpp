// Forms shown as modal dialogs on the offscreen platform: the widgets mirror the controls and
// follow their changes, the user's edits reach the controls, and the buttons, Escape and closing
// end the run. The Qt application is installed by this group's environment (qt_backend_test).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <stdexcept>

#include "backends/qt/qt_dialog.h"
#include "backends/qt/qt_widgets.h"
#include "backends/qt/qt_monitor_widget.h"
#include "components/modal.h"
#include "helpers/qt_modal_run.h"
#include "platform/application.h"

namespace {

using components::TModalResult;

// A picture control whose picture the tests can swap at will. ShownPicture is what a view asks
// for, and PictureChanged tells it to ask again.
class Picture : public components::TPictureControl {
public:
  using components::TPictureControl::TPictureControl;
  const gfx::TBitmap& ShownPicture() const override { return bitmap; }
  void Set(gfx::TBitmap picture) {
    // Stored before the change is announced, so a view that asks in reply gets the new picture.
    bitmap = std::move(picture);
    PictureChanged();
  }
  gfx::TBitmap bitmap;
};

// A small form with one control of each kind; the event handlers count their calls.
struct SmallForm {
  // The controls already exist when this body runs, since the member initializers below create
  // them. It sets captions, ranges and handlers that the tests then look for in the widgets.
  SmallForm() {
    form->SetCaption("Small dialog");
    first->SetCaption("&First");
    second->SetCaption("Second");
    pages->SetActivePage(first);
    frame->BevelOuter = components::TBevel::bvLowered;
    name->SetCaption("&Name");
    name->FocusControl = edit;
    // A doubled ampersand stands for a literal one and a single one marks an access key. This
    // label has no FocusControl, so the mark has nowhere to lead.
    plain->SetCaption("Fish && &Chips");
    plain->Bold = true;
    // Tied to the edit, the up-down shows its position there: position 1 becomes the text "1".
    upDown->Associate = edit;
    upDown->Max = 3;
    upDown->SetPosition(1);
    tick->SetCaption("&Tick ----");
    tick->BoxRight = true;
    tick->OnClick = [this](base::TObject*) { ++clicks; };
    bar->SetRange(0, 10);
    bar->Frequency = 2;
    bar->SetPosition(4);
    // Attached after the position is set, because SetPosition raises OnChange; changes thus starts
    // at 0.
    bar->OnChange = [this](base::TObject*) { ++changes; };
    vertical->Orientation = components::TTrackBarOrientation::trVertical;
    choice->Items = {"High", "Low"};
    choice->SetItemIndex(0);
    gfx::TBitmap red(2, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) red.SetPixel(x, y, gfx::MakePixel(0xFF, 0, 0));
    picture->Set(std::move(red));
    ok->SetCaption("OK");
    ok->Default = true;
    ok->ModalResult = TModalResult::mrOk;
    ok->OnClick = [this](base::TObject*) { ++okClicks; };
    cancel->SetCaption("Cancel");
    cancel->Cancel = true;
    cancel->ModalResult = TModalResult::mrCancel;
    cancel->OnClick = [this](base::TObject*) { ++cancelClicks; };
    // Starts at caNever so that a click can show the step from the last action back to caNone.
    monitor->SetCorner(components::scTopRight, components::TCornerAction::caNever);
  }

  // Must stay the first member: members are initialized in the order they are declared, and the
  // controls below take its address. For the same reason a parent stands before its children, such
  // as pages before first. The controls are handed to this owner, and nothing in the struct
  // deletes them.
  base::TComponent owner{nullptr};
  components::TForm* form = new components::TForm(&owner, "SmallForm", 240, 160);
  components::TPageControl* pages = new components::TPageControl(&owner, form, "Pages", {4, 4, 232, 120});
  components::TTabSheet* first = new components::TTabSheet(&owner, pages, "FirstTab");
  components::TTabSheet* second = new components::TTabSheet(&owner, pages, "SecondTab");
  components::TPanel* frame = new components::TPanel(&owner, first, "Frame", {8, 8, 100, 60});
  // A size of 0 is left to the widget: this label takes the size its text needs, and the up-down
  // below becomes 16 wide and as high as its edit.
  components::TLabel* name = new components::TLabel(&owner, frame, "NameLabel", {4, 4, 0, 0});
  components::TEdit* edit = new components::TEdit(&owner, frame, "NameEdit", {4, 24, 40, 0});
  components::TUpDown* upDown = new components::TUpDown(&owner, frame, "NameUpDown", {44, 24, 0, 0});
  components::TLabel* plain = new components::TLabel(&owner, first, "Plain", {8, 72, 0, 0});
  components::TCheckBox* tick = new components::TCheckBox(&owner, first, "Tick", {112, 8, 100, 17});
  components::TTrackBar* bar = new components::TTrackBar(&owner, first, "Bar", {112, 30, 100, 33});
  components::TTrackBar* vertical = new components::TTrackBar(&owner, first, "Vertical", {212, 8, 16, 80});
  components::TComboBox* choice = new components::TComboBox(&owner, first, "Choice", {112, 66, 90, 0});
  // The area of 10 by 10 is larger than the 2 by 2 picture, which lets a test tell natural size
  // from stretched.
  Picture* picture = new Picture(&owner, first, "Picture", {8, 88, 10, 10});
  components::TMonitorControl* monitor =
      new components::TMonitorControl(&owner, second, "Monitor", {8, 8, 120, 90});
  components::TButton* ok = new components::TButton(&owner, form, "BtnOk", {80, 130, 75, 23});
  components::TButton* cancel = new components::TButton(&owner, form, "BtnCancel", {160, 130, 75, 23});
  int clicks = 0, changes = 0, okClicks = 0, cancelClicks = 0;
};

// Looks a widget up by the name of its control, which the dialog uses as the object name. A
// missing widget, or one of another class, raises an error with that name and so avoids a null
// reference.
template <class W>
W& Find(QDialog& dialog, const char* name) {
  W* widget = dialog.findChild<W*>(name);
  if (!widget) throw std::runtime_error(std::string("no widget ") + name);
  return *widget;
}

// Runs the form through the application; act gets the dialog once it is shown.
TModalResult RunWith(components::TForm& form, const std::function<void(QDialog&)>& act) {
  // Goes through components::RunModal and the installed application, so the test covers the whole
  // way from the form to its result.
  return testhelpers::RunModalWith([&form] { return components::RunModal(form); }, act);
}

TEST(QtDialog, WidgetsShowTheControlsAndFollowTheirChanges) {
  // This test builds the dialog directly and never runs it. The first half reads the widgets as
  // they were made from the controls; the second changes the controls and expects the same widgets
  // to follow.
  SmallForm f;
  platform::qt::QtDialog dialog(*f.form, 1.0);
  QDialog& window = dialog.Window();
  EXPECT_EQ(window.windowTitle(), "Small dialog");
  EXPECT_EQ(window.size(), QSize(240, 160));

  auto& pages = Find<QTabWidget>(window, "Pages");
  ASSERT_EQ(pages.count(), 2);
  EXPECT_EQ(pages.tabText(0), "&First");
  EXPECT_EQ(pages.currentWidget()->objectName(), "FirstTab");
  auto& frame = Find<QFrame>(window, "Frame");
  EXPECT_EQ(frame.geometry(), QRect(8, 8, 100, 60));
  EXPECT_EQ(frame.frameShape(), QFrame::Panel);
  EXPECT_EQ(frame.frameShadow(), QFrame::Sunken);

  auto& name = Find<QLabel>(window, "NameLabel");
  auto& edit = Find<QLineEdit>(window, "NameEdit");
  EXPECT_EQ(name.text(), "&Name") << "the access key goes to the buddy";
  EXPECT_EQ(name.buddy(), &edit);
  EXPECT_EQ(name.size(), name.sizeHint()) << "a label of width 0 takes its text's size";
  auto& plain = Find<QLabel>(window, "Plain");
  // From "Fish && &Chips" the pair leaves one ampersand and the single mark is dropped.
  EXPECT_EQ(plain.text(), "Fish & Chips") << "no buddy, no access key";
  EXPECT_TRUE(plain.font().bold());
  EXPECT_EQ(edit.text(), "1");
  EXPECT_EQ(edit.width(), 40);
  auto& upDown = Find<QWidget>(window, "NameUpDown");
  EXPECT_EQ(upDown.geometry(), QRect(44, 24, 16, edit.height())) << "arrows beside the edit";

  auto& tick = Find<QCheckBox>(window, "Tick");
  EXPECT_EQ(tick.text(), "&Tick ----");
  EXPECT_FALSE(tick.isChecked());
  auto& bar = Find<QSlider>(window, "Bar");
  EXPECT_EQ(bar.orientation(), Qt::Horizontal);
  EXPECT_EQ(std::pair(bar.minimum(), bar.maximum()), std::pair(0, 10));
  EXPECT_EQ(bar.value(), 4);
  EXPECT_EQ(bar.tickInterval(), 2);
  EXPECT_EQ(bar.tickPosition(), QSlider::TicksBelow);
  auto& vertical = Find<QSlider>(window, "Vertical");
  EXPECT_EQ(vertical.orientation(), Qt::Vertical);
  // Qt puts the minimum of a vertical slider at the bottom, so its appearance has to be turned
  // round.
  EXPECT_TRUE(vertical.invertedAppearance()) << "minimum at the top";
  EXPECT_EQ(vertical.tickPosition(), QSlider::TicksRight);
  auto& choice = Find<QComboBox>(window, "Choice");
  EXPECT_EQ(choice.count(), 2);
  EXPECT_EQ(choice.currentText(), "High");
  auto& ok = Find<QPushButton>(window, "BtnOk");
  EXPECT_TRUE(ok.isDefault());
  EXPECT_EQ(ok.geometry(), QRect(80, 130, 75, 23));

  auto& picture = Find<QWidget>(window, "Picture");
  // At natural size the picture covers the pixels 0 and 1 each way: (1, 1) is its last red pixel
  // and (6, 6) shows the background. Stretched over the whole area, it reaches (8, 8) as well.
  EXPECT_EQ(picture.grab().toImage().pixel(1, 1) & 0xFFFFFF, 0xFF0000u) << "natural size";
  const QRgb background = picture.grab().toImage().pixel(6, 6);
  EXPECT_NE(background & 0xFFFFFF, 0xFF0000u);
  f.picture->SetStretch(true);
  EXPECT_EQ(picture.grab().toImage().pixel(8, 8) & 0xFFFFFF, 0xFF0000u) << "stretched";
  f.picture->Set(gfx::TBitmap());
  EXPECT_EQ(picture.grab().toImage().pixel(1, 1), background) << "an empty picture shows nothing";

  // Changes made by code: the widgets follow, and no event comes back from them.
  f.bar->SetPosition(7);
  f.tick->SetChecked(true);
  f.choice->SetItemIndex(1);
  f.plain->SetCaption("Much longer text");
  f.upDown->SetPosition(3);
  f.frame->SetVisible(false);
  f.ok->SetEnabled(false);
  // The page is changed by code while the dialog is not running, and the current tab must follow
  // all the same.
  f.pages->SetActivePage(f.second);
  f.first->SetCaption("&Renamed");
  // The new maximum lies below the position 7, so the position is pulled down to 5. That is the
  // second change counted below, after the one from 4 to 7.
  f.bar->SetRange(0, 5);
  EXPECT_EQ(bar.value(), 5);
  EXPECT_EQ(bar.maximum(), 5);
  EXPECT_EQ(f.changes, 2) << "two position changes, each raised once";
  EXPECT_TRUE(tick.isChecked());
  // Checking the box by code raises OnClick, as a user's click would, but once: the widget's own
  // signal must not raise it again.
  EXPECT_EQ(f.clicks, 1);
  EXPECT_EQ(choice.currentText(), "Low");
  EXPECT_EQ(plain.text(), "Much longer text");
  // The label has no fixed width, so it grows with its new text.
  EXPECT_EQ(plain.size(), plain.sizeHint());
  EXPECT_EQ(edit.text(), "3");
  EXPECT_TRUE(frame.isHidden());
  EXPECT_FALSE(ok.isEnabled());
  EXPECT_EQ(pages.currentWidget()->objectName(), "SecondTab");
  EXPECT_EQ(pages.tabText(0), "&Renamed");
  // Hiding a sheet hides its tab and keeps the page, so the positions of the other tabs do not
  // shift.
  f.second->SetVisible(false);
  EXPECT_FALSE(pages.isTabVisible(1));

  // Texts from content packages: never markup; single-byte text where it is not UTF-8.
  struct Case { const char* caption; QString shown; };
  // Tags are shown as typed. The bytes C3 A9 are valid UTF-8 for one é, while E9 and A9 alone are
  // not, so the third text is read byte by byte and gives é and ©.
  for (Case c : {Case{"<b>Bold</b>", "<b>Bold</b>"}, Case{"caf\xC3\xA9", "caf\u00E9"},
                 Case{"caf\xE9 \xA9", "caf\u00E9 \u00A9"}}) {
    f.plain->SetCaption(c.caption);
    EXPECT_EQ(plain.text(), c.shown) << c.caption;
    EXPECT_EQ(plain.textFormat(), Qt::PlainText);
  }
}

TEST(QtDialog, GeometryIsScaledWithTheScreen) {
  SmallForm f;
  platform::qt::QtDialog dialog(*f.form, 1.5);
  QDialog& window = dialog.Window();
  EXPECT_EQ(window.size(), QSize(360, 240));
  EXPECT_EQ(Find<QFrame>(window, "Frame").geometry(), QRect(12, 12, 150, 90));
  // Each number is multiplied by 1.5 and halves are rounded up: 160 and 130 become 240 and 195, 75
  // gives 112.5 and so 113, and 23 gives 34.5 and so 35.
  EXPECT_EQ(Find<QPushButton>(window, "BtnCancel").geometry(), QRect(240, 195, 113, 35));
  EXPECT_EQ(Find<QLineEdit>(window, "NameEdit").width(), 60);

  struct Case { double dpi, scale; };
  // The scale is the resolution divided by 96, as 144 / 96 = 1.5, but not below 1: 72 would give
  // 0.75 and still counts as 1.
  for (Case c : {Case{96, 1}, Case{144, 1.5}, Case{192, 2}, Case{72, 1}})
    EXPECT_DOUBLE_EQ(platform::qt::DialogScale(c.dpi), c.scale) << c.dpi;
}

TEST(QtDialog, TheDesktopFontIsMadeSmallerWhereItsLettersAreWiderThanTheLayoutsFont) {
  const QString letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  // The mean width of the 52 letters, which is the measure the limits below are set in.
  auto average = [&](const QFont& font) {
    return QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
  };
  QFont large = QApplication::font();
  large.setPointSizeF(24);
  // A letter may be about 5.5 pixels wide on average, times the scale. The limits leave room for
  // whole font sizes: more than 4 and up to 6 pixels at scale 1, more than 9.5 and up to 11.5 at
  // scale 2. The lower limit catches a font shrunk too far.
  for (double scale : {1.0, 2.0}) {
    const QFont fitted = platform::qt::FittedFont(large, scale);
    EXPECT_LE(average(fitted), 5.5 * scale + 0.5) << scale;
    EXPECT_GT(average(fitted), 5.5 * scale - 1.5) << scale;
    EXPECT_EQ(fitted.family(), large.family());
  }
  QFont small = QApplication::font();
  small.setPointSizeF(5);
  // A font that is narrow enough already comes back equal to the one given.
  EXPECT_EQ(platform::qt::FittedFont(small, 1.0), small) << "never made larger";
}

TEST(QtDialog, UserEditsReachTheControlsAndRaiseTheirEvents) {
  SmallForm f;
  // The edits are made inside the modal run and checked right after each one. They build on each
  // other: the bar moved here from 4 to 5 is expected at 6 further down.
  const TModalResult result = RunWith(*f.form, [&](QDialog& dialog) {
    auto& bar = Find<QSlider>(dialog, "Bar");
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(f.bar->Position(), 5);
    EXPECT_EQ(f.changes, 1);

    QTest::mouseClick(&Find<QCheckBox>(dialog, "Tick"), Qt::LeftButton);
    EXPECT_TRUE(f.tick->Checked());
    EXPECT_EQ(f.clicks, 1);

    auto& vertical = Find<QSlider>(dialog, "Vertical");
    QTest::keyClick(&vertical, Qt::Key_Down);
    // The slider starts at 0, its minimum, which is drawn at the top.
    EXPECT_EQ(f.vertical->Position(), 1) << "down moves the thumb down, towards the maximum";

    Find<QComboBox>(dialog, "Choice").setCurrentIndex(1);
    EXPECT_EQ(f.choice->ItemIndex(), 1);
    // The caption of the choice control follows the chosen item.
    EXPECT_EQ(f.choice->Caption(), "Low");

    auto& edit = Find<QLineEdit>(dialog, "NameEdit");
    edit.clear();
    // The control takes the typed text as it is, number or not.
    QTest::keyClicks(&edit, "2x");
    EXPECT_EQ(f.edit->Caption(), "2x");
    auto& up = *Find<QWidget>(dialog, "NameUpDown").findChild<QToolButton*>("Up");
    QTest::mouseClick(&up, Qt::LeftButton);
    // One step up from the position 1 set in SmallForm. The number then replaces the "2x" in the
    // edit.
    EXPECT_EQ(f.upDown->Position(), 2);
    EXPECT_EQ(edit.text(), "2");

    Find<QTabWidget>(dialog, "Pages").tabBar()->setCurrentIndex(1);
    EXPECT_EQ(f.pages->ActivePage(), f.second);

    auto& monitor = Find<platform::qt::MonitorWidget>(dialog, "Monitor");
    // The lower corners are not at the widget's bottom edge: the point lies 3 pixels above the
    // line at four fifths of the height. For a height of 90 that is 72 - 3 = 69.
    const int bottom = int(monitor.height() * 0.8) - 3;
    QTest::mouseClick(&monitor, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(&monitor, Qt::LeftButton, {}, QPoint(monitor.width() - 3, 3));
    QTest::mouseClick(&monitor, Qt::LeftButton, {}, QPoint(monitor.width() - 3, bottom));
    // This point belongs to no corner, so the click must change nothing; the bottom left corner,
    // never clicked, stays at caNone too.
    QTest::mouseClick(&monitor, Qt::LeftButton, {}, QPoint(monitor.width() / 2, monitor.height() / 3));
    EXPECT_EQ(f.monitor->Corner(components::scTopLeft), components::TCornerAction::caNow);
    // It began at caNever, so one click brings it round to caNone, while the top left and bottom
    // right corners step on to caNow.
    EXPECT_EQ(f.monitor->Corner(components::scTopRight), components::TCornerAction::caNone);
    EXPECT_EQ(f.monitor->Corner(components::scBottomRight), components::TCornerAction::caNow);
    EXPECT_EQ(f.monitor->Corner(components::scBottomLeft), components::TCornerAction::caNone);
    f.monitor->SetEnabled(false);
    EXPECT_FALSE(monitor.isEnabled());
    // A disabled monitor ignores the click, otherwise this corner would have moved on from caNow.
    QTest::mouseClick(&monitor, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(f.monitor->Corner(components::scTopLeft), components::TCornerAction::caNow);

    // A failing handler is reported and the dialog goes on.
    f.bar->OnChange = [](base::TObject*) { throw std::runtime_error("Bar handler failed"); };
    testing::internal::CaptureStderr();
    QTest::keyClick(&bar, Qt::Key_Right);
    // The text reaches standard error with a full stop added, as the application reports
    // exceptions where no box can be seen.
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Bar handler failed."), std::string::npos);
    // The new position is kept although the handler for it failed.
    EXPECT_EQ(f.bar->Position(), 6);
    EXPECT_TRUE(dialog.isVisible());
    // Ends the run; without it RunWith would not return. Closing the window counts as mrCancel.
    dialog.close();
  });
  EXPECT_EQ(result, TModalResult::mrCancel);
}

TEST(QtDialog, ButtonsEscapeAndClosingEndTheRunWithTheirResult) {
  struct Case {
    const char* what;
    std::function<void(QDialog&)> act;
    TModalResult result;
    int okClicks, cancelClicks;
  };
  // The ways out differ in whether a button's handler runs. Escape presses the button marked
  // Cancel and Enter the one marked Default, so their clicks are counted, while closing the window
  // gives mrCancel without any click.
  const Case cases[] = {
      {"OK clicked", [](QDialog& d) { QTest::mouseClick(&Find<QPushButton>(d, "BtnOk"), Qt::LeftButton); },
       TModalResult::mrOk, 1, 0},
      {"Cancel clicked",
       [](QDialog& d) { QTest::mouseClick(&Find<QPushButton>(d, "BtnCancel"), Qt::LeftButton); },
       TModalResult::mrCancel, 0, 1},
      {"Escape", [](QDialog& d) { QTest::keyClick(&Find<QCheckBox>(d, "Tick"), Qt::Key_Escape); },
       TModalResult::mrCancel, 0, 1},
      {"Enter on a check box",
       [](QDialog& d) {
         Find<QCheckBox>(d, "Tick").setFocus();
         QTest::keyClick(&Find<QCheckBox>(d, "Tick"), Qt::Key_Return);
       },
       TModalResult::mrOk, 1, 0},
      {"window closed", [](QDialog& d) { d.close(); }, TModalResult::mrCancel, 0, 0},
  };
  for (const Case& c : cases) {
    // A new form for each case, so the counters start at 0 and no earlier result is left in it.
    SmallForm f;
    EXPECT_EQ(RunWith(*f.form, c.act), c.result) << c.what;
    // The result stays on the form after the run, equal to the value returned.
    EXPECT_EQ(f.form->ModalResult(), c.result) << c.what;
    EXPECT_EQ(f.okClicks, c.okClicks) << c.what;
    EXPECT_EQ(f.cancelClicks, c.cancelClicks) << c.what;
    // The controls no longer have views: changing them touches no widget.
    f.bar->SetPosition(9);
    f.form->SetCaption("after");
  }
}

TEST(QtDialog, AFailingButtonHandlerKeepsTheDialogOpen) {
  SmallForm f;
  // Replaces the counting handler. Its exception must keep the button's mrOk from being set, or
  // the dialog would close as if the storing had worked.
  f.ok->OnClick = [](base::TObject*) { throw std::runtime_error("Cannot store"); };
  testing::internal::CaptureStderr();
  const TModalResult result = RunWith(*f.form, [&](QDialog& dialog) {
    QTest::mouseClick(&Find<QPushButton>(dialog, "BtnOk"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(f.form->ModalResult(), TModalResult::mrNone);
    // Shows that the dialog still works after the failure, and ends the run.
    QTest::mouseClick(&Find<QPushButton>(dialog, "BtnCancel"), Qt::LeftButton);
  });
  EXPECT_NE(testing::internal::GetCapturedStderr().find("Cannot store."), std::string::npos);
  EXPECT_EQ(result, TModalResult::mrCancel);
}

TEST(QtDialog, AResultSetBeforeTheRunEndsItAtOnce) {
  SmallForm f;
  // The run must not clear a result that is already there. Nobody presses a button in this test,
  // so a cleared one would leave the dialog open.
  f.form->SetModalResult(TModalResult::mrOk);
  EXPECT_EQ(components::RunModal(*f.form), TModalResult::mrOk);
}

}  // namespace

namespace {

// The rows of a track bar's marks as it paints itself, with the rows around them.
QImage MarkRows(platform::qt::TickedSlider& bar) {
  // One row more is taken above and below the marks, which gives MarkedColumns a row of plain
  // background to compare with. The conversion to RGB32 leaves alpha out of the comparison.
  const QRect area = bar.MarkArea();
  return bar.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(0, area.top() - 1, bar.width(),
                                                                         area.height() + 2);
}

// Columns of the rows that hold anything but the background colour.
std::vector<int> MarkedColumns(const QImage& rows) {
  // The top left pixel serves as the background colour, which holds because MarkRows begins one
  // row above the marks. A column is listed once, however many of its pixels are marked, and the
  // list runs from left to right.
  std::vector<int> columns;
  const QRgb background = rows.pixel(0, 0);
  for (int x = 0; x < rows.width(); ++x)
    for (int y = 0; y < rows.height(); ++y)
      if (rows.pixel(x, y) != background) {
        columns.push_back(x);
        break;
      }
  return columns;
}

// A long range shows marks a few pixels apart, not a dotted bar; identical bars draw identical
// marks whatever their value or focus, both ends included.
TEST(TickedSlider, MarksAreApartAndAlikeOnIdenticalBars) {
  platform::qt::TickedSlider bars[2];
  // The range of 975 holds about 97 intervals of 10, which on 201 pixels would put the marks some
  // 2 pixels apart. The slider therefore has to leave marks out.
  for (platform::qt::TickedSlider& bar : bars) {
    bar.setOrientation(Qt::Horizontal);
    bar.setTickPosition(QSlider::TicksBelow);
    bar.setTickInterval(10);
    bar.setRange(25, 1000);
    bar.resize(201, 33);
  }
  // The bars differ in value and focus alone, the two things that must not show in the marks.
  bars[0].setValue(100);
  bars[1].setValue(900);
  bars[1].setFocus();
  const QImage marks = MarkRows(bars[0]);
  EXPECT_EQ(marks, MarkRows(bars[1]));
  const std::vector<int> columns = MarkedColumns(marks);
  // With fewer columns the loop below would have next to nothing to compare.
  ASSERT_GE(columns.size(), 3u);
  // The columns are neighbours in the list, so this also fails for a mark two columns wide, where
  // the difference would be 1.
  for (std::size_t i = 1; i < columns.size(); ++i) EXPECT_GE(columns[i] - columns[i - 1], 4) << columns[i];
  // The wider spacing is still a multiple of the interval asked for, so the marks stand at steps
  // the user could expect.
  EXPECT_EQ(bars[0].DrawnTickInterval() % 10, 0);
}

}  // namespace
