// The configuration dialog shown by the real Qt application on the offscreen platform: a user's
// edits on its widgets reach the preferences key when OK is pressed, and Cancel stores nothing.
// Every run saves a picture of each page into the build tree.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>

#include "backends/qt/qt_widgets.h"
#include "config/f_config.h"
#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"
#include "helpers/qt_app_environment.h"
#include "helpers/qt_modal_run.h"
#include "helpers/temp_dirs.h"
#include "package/registry.h"
#include "platform/files.h"

namespace {

using components::TModalResult;

const auto* environment =
    testing::AddGlobalTestEnvironment(new testhelpers::QtAppEnvironment("config_qt_tests"));

// A saver with backgrounds, music and three logos (bouncing, speed only, one step), an
// information picture and its texts.
class ConfigDialogQt : public testing::Test {
protected:
  void SetUp() override { WriteSaver(false); }
  void TearDown() override { platform::SetModuleFileName(""); }

  // With a video the dialog offers the video window's values instead of the logos'.
  void WriteSaver(bool video) {
    testhelpers::PackageWriter writer;
    writer.Item("ConfigPointer", "ConfigSize", testhelpers::EncodeJpeg(testhelpers::PhotoLikeBitmap(311, 69)))
        .Setting("AudioEnabled", "true")
        .Setting("BgEnabled", "true")
        .Setting("ImageScr", "true")
        .Setting("NumberOfLogos", "3")
        .Setting("TextUnderBitmap", "A saver made for the dialog's tests")
        .Setting("Text1", "Made by the test suite")
        .Setting("Text2", "Three logos over the backgrounds")
        .Setting("Text3", "Music between the pictures")
        .Setting("Text4", "Version 1.0");
    const int motions[] = {1, 3, 5};
    for (int n = 0; n < 3; ++n) {
      const std::string i = std::to_string(n);
      writer.Setting("NumberLogo" + i, "2")
          .Setting("EffectLogo" + i, std::to_string(motions[n]))
          .Setting("Option8Logo" + i, std::to_string(100 + 10 * n))
          .Setting("Option3Logo" + i, "2")
          .Setting("Option4Logo" + i, "3");
    }
    if (video)
      writer.Setting("VideoScr", "true")
          .Setting("VidEffect", "1")
          .Setting("VidOption8", "40")
          .Setting("VidOption3", "2")
          .Setting("VidOption4", "9");
    platform::SetModuleFileName(writer.WriteTo(dirs_.Path("Demo.scr")));
  }

  // Shows the dialog through the application; act gets its window once it is shown, after
  // pictures of both pages have been saved as <prefix>-information.png and -general.png.
  TModalResult Run(const std::string& prefix,
                   const std::function<void(QDialog&, config::TConfigForm&)>& act) {
    config::TConfigForm form(nullptr);
    return testhelpers::RunModalWith([&form] { return form.ShowModal(); }, [&](QDialog& dialog) {
      SavePages(dialog, prefix);
      act(dialog, form);
    });
  }

  // Pictures at another scale than 100 % say which, "-150", from the width of the dialog in
  // device pixels against its designed 373.
  static QString ScaleSuffix(const QDialog& dialog) {
    const int percent = int(std::lround(dialog.width() * dialog.devicePixelRatioF() * 100 / 373));
    return percent == 100 ? QString() : QString("-%1").arg(percent);
  }

  static void SavePages(QDialog& dialog, const std::string& prefix) {
    QDir().mkpath(SCREENSHOT_DIR);
    auto* pages = dialog.findChild<QTabWidget*>("PageControl");
    ASSERT_NE(pages, nullptr);
    QWidget* shown = pages->currentWidget();
    for (const char* page : {"OptionsTab", "GeneralTab"}) {
      pages->setCurrentWidget(dialog.findChild<QWidget*>(page));
      const QString name = QString("%1/%2-%3%4.png")
                               .arg(SCREENSHOT_DIR, QString::fromStdString(prefix),
                                    page == std::string("OptionsTab") ? "information" : "general", ScaleSuffix(dialog));
      EXPECT_TRUE(dialog.grab().save(name)) << name.toStdString();
    }
    pages->setCurrentWidget(shown);
  }

  // The user's edits: one step of the speed bar, full-screen backgrounds and mute ticked.
  static void Edit(QDialog& dialog) {
    auto* pages = dialog.findChild<QTabWidget*>("PageControl");
    auto* speed = dialog.findChild<QSlider*>("Speed");
    auto* bgFull = dialog.findChild<QCheckBox*>("BgFull");
    auto* mute = dialog.findChild<QCheckBox*>("GenChkMute");
    ASSERT_TRUE(pages && speed && bgFull && mute);
    pages->setCurrentWidget(dialog.findChild<QWidget*>("OptionsTab"));
    ASSERT_TRUE(speed->isVisible() && bgFull->isVisible());
    QTest::keyClick(speed, Qt::Key_Right);
    QTest::mouseClick(bgFull, Qt::LeftButton);
    pages->setCurrentWidget(dialog.findChild<QWidget*>("GeneralTab"));
    ASSERT_TRUE(mute->isVisible());
    QTest::mouseClick(mute, Qt::LeftButton);
  }

  static void Press(QDialog& dialog, const char* button) {
    auto* widget = dialog.findChild<QPushButton*>(button);
    ASSERT_NE(widget, nullptr) << button;
    QTest::mouseClick(widget, Qt::LeftButton);
  }

  testhelpers::TempDirs dirs_;
  const std::string key_ = package::PrefsKeyPathOf("Demo");
};

TEST_F(ConfigDialogQt, OkStoresTheEditsMadeOnTheWidgets) {
  const TModalResult result = Run("ok", [](QDialog& dialog, config::TConfigForm& form) {
    EXPECT_EQ(dialog.windowTitle(), "Demo");
    auto* picture = dialog.findChild<QWidget*>("ConfigImage");
    ASSERT_NE(picture, nullptr);
    const gfx::TBitmap& decoded = form.ConfigImage->ShownPicture();
    ASSERT_EQ(picture->size(), QSize(decoded.Width(), decoded.Height())) << "the panel's inside";
    const QImage shown = picture->grab().toImage();
    for (QPoint at : {QPoint(0, 0), QPoint(150, 30), QPoint(310, 68)})
      EXPECT_EQ(shown.pixel(at) & 0xFFFFFF, decoded.GetPixel(at.x(), at.y())) << at.x() << "," << at.y();
    auto* type = dialog.findChild<QLabel*>("ScrTypeLabel");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->text(), "ScreenSaver Type: BackGround + Logos");
    EXPECT_FALSE(dialog.findChild<QWidget*>("LogoPanel")->isHidden()) << "three logos";
    EXPECT_EQ(dialog.findChild<QSlider*>("Speed")->value(), 100);
    Edit(dialog);
    Press(dialog, "BtnOk");
  });
  EXPECT_EQ(result, TModalResult::mrOk);

  package::TRegistry store;
  ASSERT_TRUE(store.OpenKey(key_, false));
  EXPECT_TRUE(store.ReadBool("BgFullScreen"));
  EXPECT_TRUE(store.ReadBool("AudioMute"));
  EXPECT_EQ(store.ReadInteger("Option8Logo0"), 101);
  EXPECT_EQ(store.ReadInteger("Option3Logo0"), 2);
  EXPECT_EQ(store.ReadInteger("Option8Logo2"), 120) << "logos not edited keep the content's value";
}

TEST_F(ConfigDialogQt, CancelStoresNothing) {
  const TModalResult result = Run("cancel", [](QDialog& dialog, config::TConfigForm&) {
    Edit(dialog);
    Press(dialog, "BtnCancel");
  });
  EXPECT_EQ(result, TModalResult::mrCancel);
  EXPECT_FALSE(package::TRegistry().KeyExists(key_));
}

// The video's values take the only entry: no logo number, and the vertical step's marks stay
// above the full-screen box under them.
TEST_F(ConfigDialogQt, AVideoSaverOffersTheVideosSpeedAndSteps) {
  WriteSaver(true);
  Run("video", [](QDialog& dialog, config::TConfigForm&) {
    EXPECT_EQ(dialog.findChild<QLabel*>("ScrTypeLabel")->text(), "ScreenSaver Type: BackGround + Logos + Video");
    EXPECT_TRUE(dialog.findChild<QWidget*>("LogoPanel")->isHidden());
    auto* stepV = dialog.findChild<platform::qt::TickedSlider*>("StepV");
    auto* bgFull = dialog.findChild<QCheckBox*>("BgFull");
    ASSERT_TRUE(stepV && bgFull);
    EXPECT_EQ(stepV->value(), 9);
    EXPECT_LT(stepV->mapTo(&dialog, stepV->MarkArea().bottomLeft()).y(), bgFull->mapTo(&dialog, QPoint(0, 0)).y());
    Press(dialog, "BtnCancel");
  });
}

}  // namespace
