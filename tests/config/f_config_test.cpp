/*
 * Runs the configuration dialog of a generated saver file on the simulated platform and checks
 * what it shows, which errors it reports and which preferences it stores. DialogPackage builds the
 * file, a User callback plays the person at the controls, and the ConfigDialog fixture joins them:
 * Show writes the file, makes it the running module, creates the form and runs it modally with the
 * callback. The form outlives ShowModal, so tests can read its controls afterwards, until the next
 * Show or Close destroys it. Stored preferences last through a test unless ForgetPreferences is
 * called.
 */
#include "config/f_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/sim/sim_application.h"
#include "base/exceptions.h"
#include "framework/scrcontrol.h"
#include "helpers/jpeg_writer.h"
#include "helpers/package_writer.h"
#include "helpers/saver_package.h"
#include "helpers/temp_dirs.h"
#include "overlays/logo.h"
#include "package/keys.h"
#include "package/registry.h"
#include "platform/files.h"
#include "platform/regstore.h"
#include "saver/f_saver.h"

namespace {

using config::TConfigForm;
using package::Key;
using components::TModalResult;
using Prefs = std::map<std::string, std::int32_t>;

// Plain red is easy to recognise after JPEG's losses: the check on the decoded picture asks for
// much red and little green, not for the exact colour.
constexpr gfx::Pixel kRed = 0xFF0000;
// Far from the 311 x 69 of the image control, so a check of the bitmap's size cannot pass on the
// control's size by mistake.
constexpr int kPictureWidth = 31, kPictureHeight = 7;

const testhelpers::Bytes& InfoPicture() {
  // Encoded once, on first use, and shared by the packages of all the tests.
  static const testhelpers::Bytes bytes =
      testhelpers::EncodeJpeg(testhelpers::SolidBitmap(kPictureWidth, kPictureHeight, kRed));
  return bytes;
}

// A test saver with an information picture, on the saver tests' package: everything else
// starts switched off. The logos and the background carry every key the saver reads too, so
// the same package runs in both.
class DialogPackage {
public:
  // Returns the package itself, as the other setters do, so that a test can describe a whole saver
  // in one chained expression.
  DialogPackage& Set(const std::string& key, const std::string& value) {
    package_.Set(key, value);
    return *this;
  }
  DialogPackage& Remove(const std::string& key) {
    package_.Remove(key);
    return *this;
  }

  DialogPackage& Picture(testhelpers::Bytes bytes) {
    // An empty picture still counts as a picture and is written with a size of 0, which differs
    // from WithoutPicture, where the package gets no entry for it.
    picture_ = std::move(bytes);
    return *this;
  }
  DialogPackage& WithoutPicture() {
    picture_.reset();
    return *this;
  }

  // Logo i bouncing (motion 1) or moving otherwise, with one picture unless told none; also
  // switches logos on and counts it.
  DialogPackage& Logo(int i, int motion, int speed, int stepH, int stepV, bool withPicture = true) {
    // A logo without pictures still gets its number and its motion settings below, so its entry
    // exists in the content although the dialog does not count it.
    if (withPicture)
      package_.Logo(i, 8, 6, testhelpers::SolidBitmap(8, 6, 0x00FF00), false);
    else
      package_.LogoWithoutPictures(i, 8, 6);
    // Option8 holds the speed, Option3 the horizontal step and Option4 the vertical one; the
    // stored preferences use the same key names.
    Set(Key("EffectLogo", i), std::to_string(motion)).Set(Key("Option8Logo", i), std::to_string(speed));
    return Set(Key("Option3Logo", i), std::to_string(stepH)).Set(Key("Option4Logo", i), std::to_string(stepV));
  }

  DialogPackage& Video(int motion, int speed, int stepH, int stepV) {
    // The video has the same four settings as a logo, under keys without a number.
    return Set("VideoScr", "true")
        .Set("VidEffect", std::to_string(motion))
        .Set("VidOption8", std::to_string(speed))
        .Set("VidOption3", std::to_string(stepH))
        .Set("VidOption4", std::to_string(stepV));
  }

  // One background picture shown as a cut, centred on black.
  DialogPackage& Background() {
    package_.Background(0, testhelpers::SolidBitmap(10, 8, 0x0000FF));
    return *this;
  }

  std::string WriteTo(const std::string& path) const {
    // The picture is added to a copy, so writing leaves this object unchanged and the same package
    // can be written again under another name.
    testhelpers::SaverPackage package = package_;
    if (picture_) package.Item("ConfigPointer", "ConfigSize", *picture_);
    return package.WriteTo(path);
  }

private:
  testhelpers::SaverPackage package_;
  // Present unless a test removes it, because a package lacking it makes the dialog's set-up end
  // in an error.
  std::optional<testhelpers::Bytes> picture_ = InfoPicture();
};

using User = std::function<void(TConfigForm&)>;
// The click gives the form the button's modal result, which ends ShowModal; OK is also what stores
// the preferences.
const User kPressOk = [](TConfigForm& form) { form.BtnOk->Click(); };
const User kPressCancel = [](TConfigForm& form) { form.BtnCancel->Click(); };

// The last part is the saver's name, taken from the file name "Test.scr"; a test that uses another
// file name has to look under another key.
const platform::TRegKeyPath kTestKey = {"Software", "ScreenSaver", "Test"};

// The dialog of a saver file "Test.scr" run on the simulated platform, in private folders;
// the user acts on its controls while it is open.
class ConfigDialog : public testing::Test {
protected:
  ~ConfigDialog() override {
    // The form must go while the application it was shown on still exists, and before the module
    // name is put back.
    Close();
    // The module name belongs to the whole process, so leaving it set would reach into the tests
    // that run later.
    platform::SetModuleFileName(moduleBefore_);
  }

  TModalResult Show(const DialogPackage& package, const User& user = {}, const std::string& fileName = "Test.scr") {
    return ShowFile(package.WriteTo(dirs_.Path(fileName)), user);
  }

  // The dialog of the saver file at path.
  TModalResult ShowFile(const std::string& path, const User& user) {
    // Destroys the dialog of an earlier Show in the same test, so a loop over cases has one form
    // at a time.
    Close();
    // The form gets no path as an argument, so the module name has to be in place before it is
    // created.
    platform::SetModuleFileName(path);
    app_.SetTitleFromPath(path);
    form_ = std::make_unique<TConfigForm>(nullptr);
    // Called while the dialog is open inside ShowModal. The callback is captured by value, since
    // the handler stays with the application after this function returns. Without a user the
    // dialog ends as cancelled.
    app_.OnModal = [this, user](components::TForm&) {
      if (user) user(*form_);
    };
    return form_->ShowModal();
  }

  void Close() {
    // Makes a second call harmless: Show calls this before there is any form, and the destructor
    // may call it after a test already has.
    if (!form_) return;
    form_->Destroy();
    form_.reset();
  }

  TConfigForm& Form() { return *form_; }
  // The list grows over all the dialogs of a test and is not cleared between them, so a test with
  // several runs compares with the count before or expects the earlier errors too.
  const std::vector<std::string>& Errors() const { return app_.ShownErrors(); }

  // Every value of the saver's preferences key; none when the key does not exist.
  static std::optional<Prefs> Stored(const platform::TRegKeyPath& key = kTestKey) {
    const platform::TRegKeyContents contents = platform::RegReadKey(key);
    // A missing key and a key without values are different results: the first says that nothing
    // was ever stored, not even the key.
    if (contents.state == platform::TRegKeyState::rkMissing) return std::nullopt;
    Prefs prefs;
    // Values of other types are passed over. The cast brings back the sign of negative numbers, as
    // the store holds them unsigned.
    for (const platform::TRegValue& value : contents.values)
      if (value.isDword) prefs[value.name] = static_cast<std::int32_t>(value.dword);
    return prefs;
  }

  // No preferences stored, by this dialog or any other.
  void ForgetPreferences() const { dirs_.ForgetPreferences(); }

  static void SetPreferences(const Prefs& values) {
    package::TRegistry registry;
    // The second argument lets the key be created. ASSERT_TRUE leaves just this function, which
    // must return void for it, and the calling test goes on.
    ASSERT_TRUE(registry.OpenKey(package::PrefsKeyPathOf("Test"), true));
    // Writes the given values and removes none, so values stored earlier under other names remain.
    for (const auto& [name, value] : values) registry.WriteInteger(name, value);
  }

  // Declaration order counts here: the folders are made before the application and the form, and
  // removed after both.
  testhelpers::TempDirs dirs_;
  platform::sim::SimApplication app_{{40, 30}};
  std::unique_ptr<TConfigForm> form_;
  // Read when the fixture is built, before a test has changed the module name.
  const std::string moduleBefore_ = platform::ModuleFileName();
};

// The option controls shown, by name, in the order of the layout.
std::string ShownOptions(TConfigForm& form) {
  std::string names;
  // The order of this list fixes the order of the names in the expected strings, so a control
  // added here changes the expectations of many tests.
  for (components::TControl* control : std::initializer_list<components::TControl*>{
           form.LogoPanel, form.Label40, form.Speed, form.Label20, form.Label30, form.Label6, form.StepH,
           form.Label7, form.StepV, form.BgFull})
    if (control->Visible()) names += (names.empty() ? "" : " ") + control->Name();
  return names;
}

// The caption while no background is named. A background takes the place of the blanks, whereas
// logos and video are added behind them as " + Logos" and " + Video".
const std::string kTypeCaption = "ScreenSaver Type:" + std::string(19, ' ');
// The full set for one motion that uses both steps: speed with its labels, then each step with its
// caption.
const std::string kSpeedAndSteps = "Label40 Speed Label20 Label30 Label6 StepH Label7 StepV";

TEST_F(ConfigDialog, ControlsHangOnTheFormWhereTheFrameworkAndTheBackendFindThem) {
  // Not shown, so the controls are still as designed: the set-up that reads a package has not
  // touched them.
  TConfigForm form(nullptr);
  EXPECT_EQ(form.Purpose, framework::TScrMode::smConfig);
  EXPECT_EQ(form.Form->Name(), "ConfigForm");
  EXPECT_EQ(form.Form->Bounds().Width, 373);
  EXPECT_EQ(form.Form->Bounds().Height, 425);
  struct Case {
    // Controls are looked up by this name, so renaming one breaks the lookup even where the member
    // keeps its name.
    const char* name;
    const char* parent;
    components::TControlKind kind;
    // The option controls start hidden, and the set-up shows those the content calls for. When it
    // fails early they simply stay hidden.
    bool visible;
  };
  using K = components::TControlKind;
  const Case cases[] = {
      {"PageControl", "ConfigForm", K::PageControl, true},  {"GeneralTab", "PageControl", K::TabSheet, true},
      {"OptionsTab", "PageControl", K::TabSheet, true},     {"ScrGeneral", "GeneralTab", K::Panel, true},
      {"GenTxtCornersOk", "ScrGeneral", K::Label, false},   {"GenTxtCornersBad", "ScrGeneral", K::Label, false},
      {"GenTxtCornersNT", "ScrGeneral", K::Label, true},    {"GenCornersMonitor", "ScrGeneral", K::Monitor, true},
      {"GenGrpOptions", "ScrGeneral", K::GroupBox, true},   {"GenTxtSensitivity", "GenGrpOptions", K::Label, true},
      {"GenCmbSensitivity", "GenGrpOptions", K::ComboBox, true}, {"GenTxtWait", "GenGrpOptions", K::Label, true},
      {"GenEdtWait", "GenGrpOptions", K::Edit, true},       {"GenUpdWait", "GenGrpOptions", K::UpDown, true},
      {"GenCmbWait", "GenGrpOptions", K::ComboBox, true},   {"GenTxtWaitTwo", "GenGrpOptions", K::Label, true},
      {"GenChkMute", "ScrGeneral", K::CheckBox, true},      {"GenChkActive", "ScrGeneral", K::CheckBox, false},
      {"Panel1", "OptionsTab", K::Panel, true},             {"BitmapPanel", "Panel1", K::Panel, true},
      {"ConfigImage", "BitmapPanel", K::Image, true},       {"Label1", "Panel1", K::Label, true},
      {"Panel2", "Panel1", K::Panel, true},                 {"ScrTypeLabel", "Panel2", K::Label, true},
      {"LogoPanel", "Panel2", K::Panel, false},             {"Label8", "LogoPanel", K::Label, true},
      {"LogoNrBar", "LogoPanel", K::TrackBar, true},        {"LabelLogoNo", "LogoPanel", K::Label, true},
      {"Label40", "Panel2", K::Label, false},               {"Speed", "Panel2", K::TrackBar, false},
      {"Label20", "Panel2", K::Label, false},               {"Label30", "Panel2", K::Label, false},
      {"Label6", "Panel2", K::Label, false},                {"StepH", "Panel2", K::TrackBar, false},
      {"Label7", "Panel2", K::Label, false},                {"StepV", "Panel2", K::TrackBar, false},
      {"BgFull", "Panel2", K::CheckBox, false},             {"Panel3", "Panel1", K::Panel, true},
      {"Label2", "Panel3", K::Label, true},                 {"Label3", "Panel3", K::Label, true},
      {"Label4", "Panel3", K::Label, true},                 {"Label5", "Panel3", K::Label, true},
      {"BtnOk", "ConfigForm", K::Button, true},             {"BtnCancel", "ConfigForm", K::Button, true},
  };
  for (const Case& c : cases) {
    components::TControl* control = form.Form->FindControl(c.name);
    // Stops the test here, since the checks below use the pointer.
    ASSERT_NE(control, nullptr) << c.name;
    ASSERT_NE(control->Parent(), nullptr) << c.name;
    EXPECT_EQ(control->Parent()->Name(), c.parent) << c.name;
    EXPECT_EQ(control->Kind(), c.kind) << c.name;
    EXPECT_EQ(control->Visible(), c.visible) << c.name;
  }
  // The Options page is the one open by design; the General page has to be asked for by the
  // package.
  EXPECT_EQ(form.PageControl->ActivePage(), form.OptionsTab);
  EXPECT_EQ(form.GenTxtSensitivity->FocusControl, form.GenCmbSensitivity);
  EXPECT_EQ(form.GenTxtWait->FocusControl, form.GenEdtWait);
  EXPECT_EQ(form.GenUpdWait->Associate, form.GenEdtWait);
}

TEST_F(ConfigDialog, DesignedTextsRangesAndSettings) {
  TConfigForm form(nullptr);
  EXPECT_EQ(form.ScrTypeLabel->Caption(), kTypeCaption);
  EXPECT_EQ(form.Label6->Caption(), "H-Step");
  EXPECT_EQ(form.Label20->Caption(), "| Fast");
  EXPECT_EQ(form.Label30->Caption(), "Slow | ");
  // The ampersand marks the letter after it as the keyboard shortcut and is part of the caption.
  EXPECT_EQ(form.GenChkMute->Caption(), "M&ute");
#ifdef _WIN32
  EXPECT_NE(form.GenTxtCornersBad->Caption().find("system agent"), std::string::npos);
#else
  // The text shown about hot corners names who keeps them here, not a system agent.
  EXPECT_EQ(form.GenTxtCornersBad->Caption().find("system agent"), std::string::npos);
  EXPECT_NE(form.GenTxtCornersBad->Caption().find("screen-saver daemon"), std::string::npos);
#endif
  EXPECT_EQ(form.GenCmbSensitivity->Caption(), "High");
  EXPECT_EQ(form.GenEdtWait->Caption(), "0");
  EXPECT_EQ(form.BgFull->Caption(), "BackGround FullScreen -----------");
  EXPECT_TRUE(form.BgFull->BoxRight);
  EXPECT_TRUE(form.GenChkActive->Checked());
  EXPECT_FALSE(form.GenChkMute->Checked());

  struct Bar {
    components::TTrackBar* bar;
    int min, max, position, frequency;
  };
  // The ends of these ranges matter beyond the looks: a value outside is shown at the nearest end,
  // so a speed of 10 appears as 25 and a step of 44 as 10.
  for (const Bar& b : {Bar{form.LogoNrBar, 0, 9, 0, 1}, Bar{form.Speed, 25, 1000, 100, 10}, Bar{form.StepH, 1, 10, 1, 1},
                       Bar{form.StepV, 1, 10, 1, 1}}) {
    EXPECT_EQ(b.bar->Min(), b.min) << b.bar->Name();
    EXPECT_EQ(b.bar->Max(), b.max) << b.bar->Name();
    EXPECT_EQ(b.bar->Position(), b.position) << b.bar->Name();
    EXPECT_EQ(b.bar->Frequency, b.frequency) << b.bar->Name();
  }
  EXPECT_EQ(form.LogoNrBar->Orientation, components::TTrackBarOrientation::trVertical);

  EXPECT_TRUE(form.BtnOk->Default);
  EXPECT_EQ(form.BtnOk->ModalResult, TModalResult::mrOk);
  EXPECT_TRUE(form.BtnCancel->Cancel);
  EXPECT_EQ(form.BtnCancel->ModalResult, TModalResult::mrCancel);

  // The picture fills its panel inside the bevel, stretched, decoded with the exact options.
  const components::TControlBounds image = form.ConfigImage->Bounds();
  // A pair compares both numbers in one check and prints both when it fails.
  EXPECT_EQ(std::make_pair(image.Width, image.Height), std::make_pair(311, 69));
  EXPECT_TRUE(form.ConfigImage->Stretch());
  EXPECT_EQ(form.ConfigImage->NumOfColors(), support::TNumOfColors::_256);
  EXPECT_EQ(form.ConfigImage->DCTMethod(), support::TDCTMethod::Integ);
  EXPECT_EQ(form.ConfigImage->Dither(), support::TDither::FS);
  EXPECT_FALSE(form.ConfigImage->FastProcessing() || form.ConfigImage->GrayScale() || form.ConfigImage->NoSmooth() ||
               form.ConfigImage->OnePass());

  EXPECT_FALSE(form.ScrGeneral->AllowMute);
  EXPECT_TRUE(form.ScrGeneral->DisableActiveConfig);
  // Design values of the components on the form, read before any stored settings could replace
  // them.
  EXPECT_EQ(form.ScrSettings->MouseThreshold, 100);
  EXPECT_EQ(form.ScrSettings->MouseThresholdIndex, 1);
  EXPECT_EQ(form.ScrSettings->PasswordDelay, 100);
  EXPECT_TRUE(form.ScrSettings->DisableActiveConfig);
  EXPECT_EQ(form.ScrControl->LogFile, "OutputDebugString");
  EXPECT_EQ(form.ScrControl->TraceLevel, framework::TTraceLevel::tlNone);
}

TEST_F(ConfigDialog, ShowsTheSaversNameTextsAndPictureFromAPackageReadInMemory) {
  DialogPackage package;
  package.Set("TextUnderBitmap", "Under the picture").Set("Text1", "One").Set("Text2", "Two");
  package.Set("Text3", "Three").Set("Text4", "Four");
  // No user acts, so the dialog ends as cancelled. The blank in the file name must come through to
  // the caption and to the key's name.
  EXPECT_EQ(Show(package, {}, "Ririzave Vedez.scr"), TModalResult::mrCancel);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Form().Form->Caption(), "Ririzave Vedez");
  EXPECT_EQ(Form().SaverName, "Ririzave Vedez");
  EXPECT_EQ(Form().Label1->Caption(), "Under the picture");
  EXPECT_EQ(Form().Label2->Caption(), "One");
  EXPECT_EQ(Form().Label3->Caption(), "Two");
  EXPECT_EQ(Form().Label4->Caption(), "Three");
  EXPECT_EQ(Form().Label5->Caption(), "Four");
  const gfx::TBitmap& picture = Form().ConfigImage->Picture.Bitmap;
  // Asserted, because reading the pixel below needs a picture of this size.
  ASSERT_EQ(picture.Width(), kPictureWidth);
  ASSERT_EQ(picture.Height(), kPictureHeight);
  // The middle pixel, well away from the edges, with some room for what JPEG coding changes.
  EXPECT_GT(gfx::Red(picture.GetPixel(15, 3)), 0xE0);
  EXPECT_LT(gfx::Green(picture.GetPixel(15, 3)), 0x20);
  EXPECT_FALSE(platform::FileExists(dirs_.SystemDir() + "/temp.scr")) << "the copy goes once read";
  // The temporary copy on disk is gone while the package can still be read, so its content must be
  // held in memory.
  ASSERT_NE(Form().Package.PackageStream(), nullptr);
  Close();
  // The dialog was cancelled, so not even an empty key may be left behind under the saver's name.
  EXPECT_EQ(Stored(platform::TRegKeyPath{"Software", "ScreenSaver", "Ririzave Vedez"}), std::nullopt);
}

TEST_F(ConfigDialog, BackgroundOnlySaverOffersFullScreenAndStoresTwoValues) {
  struct Case {
    std::optional<std::string> allowBgFullScreen;
    bool offered;
  };
  // Only the exact text "false" withdraws the choice; a missing key and "False" with a capital
  // both leave it offered.
  const Case cases[] = {{std::nullopt, true}, {"true", true}, {"False", true}, {"false", false}};
  for (const Case& c : cases) {
    // OK in the case before created the key, which would preset this one.
    ForgetPreferences();
    DialogPackage package;
    package.Background();
    if (c.allowBgFullScreen) package.Set("AllowBgFullScreen", *c.allowBgFullScreen);
    const std::string what = c.allowBgFullScreen.value_or("(missing)");
    EXPECT_EQ(Show(package, kPressOk), TModalResult::mrOk) << what;
    EXPECT_EQ(Form().ScrTypeLabel->Caption(), "ScreenSaver Type: BackGround") << what;
    EXPECT_EQ(ShownOptions(Form()), c.offered ? "BgFull" : "") << what;
    EXPECT_FALSE(Form().GenChkMute->Visible()) << "no music: " << what;
    // Both values are written even when their controls are hidden, and without logos or video
    // nothing else is.
    EXPECT_EQ(Stored(), (Prefs{{"BgFullScreen", 0}, {"AudioMute", 0}})) << what;
  }
  EXPECT_TRUE(Errors().empty());
}

TEST_F(ConfigDialog, MuteIsOfferedOnlyWithMusicAndStoredEitherWay) {
  struct Case {
    const char* audioEnabled;
    bool shown;
  };
  // Unlike the full-screen choice, music counts as present only for the exact text "true".
  for (const Case& c : {Case{"true", true}, Case{"True", false}, Case{"false", false}}) {
    // With 7 stored the box starts ticked. Where it is shown, the click clears it and 0 is stored;
    // where it is hidden it stays ticked and is stored as 1, not as the 7 it came from.
    SetPreferences({{"BgFullScreen", 0}, {"AudioMute", 7}});  // any non-zero value mutes
    Show(DialogPackage().Set("AudioEnabled", c.audioEnabled), [](TConfigForm& form) {
      if (form.GenChkMute->Visible()) form.GenChkMute->Click();
      form.BtnOk->Click();
    });
    EXPECT_EQ(Form().GenChkMute->Visible(), c.shown) << c.audioEnabled;
    EXPECT_EQ(Stored()->at("AudioMute"), c.shown ? 0 : 1) << c.audioEnabled;
  }
}

TEST_F(ConfigDialog, EachLogoShowsTheControlsOfItsMotionKind) {
  DialogPackage package;
  package.Logo(0, 1, 100, 2, 3).Logo(1, 3, 200, 4, 5).Logo(2, 5, 300, 6, 7);
  Show(package);
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Form().ScrTypeLabel->Caption(), kTypeCaption + " + Logos");
  EXPECT_EQ(Form().LogoCount, 3);
  // The selector counts from 0 while the label beside it counts from 1, so three logos give the
  // positions 0 to 2 and the numbers 1 to 3.
  EXPECT_EQ(Form().LogoNrBar->Max(), 2);
  struct Case {
    int position;
    const char* number;
    const char* shown;
    const char* stepCaption;
    int speed, stepH, stepV;
  };
  // Motion 1 uses both steps, 3 neither, and 5 a single one under the caption "  Step". The bars
  // take the logo's values even while hidden. The last row returns from motion 5 to 1 and shows
  // that the caption and the second step come back.
  const Case cases[] = {
      {0, "1", "LogoPanel Label40 Speed Label20 Label30 Label6 StepH Label7 StepV BgFull", "H-Step", 100, 2, 3},
      {1, "2", "LogoPanel Label40 Speed Label20 Label30 BgFull", "H-Step", 200, 4, 5},
      {2, "3", "LogoPanel Label40 Speed Label20 Label30 Label6 StepH BgFull", "  Step", 300, 6, 7},
      {0, "1", "LogoPanel Label40 Speed Label20 Label30 Label6 StepH Label7 StepV BgFull", "H-Step", 100, 2, 3},
  };
  for (const Case& c : cases) {
    Form().LogoNrBar->SetPosition(c.position);
    EXPECT_EQ(Form().CurrentLogo, c.position);
    EXPECT_EQ(Form().LabelLogoNo->Caption(), c.number);
    EXPECT_EQ(ShownOptions(Form()), c.shown) << "logo " << c.number;
    EXPECT_EQ(Form().Label6->Caption(), c.stepCaption) << "logo " << c.number;
    EXPECT_EQ(Form().Speed->Position(), c.speed) << "logo " << c.number;
    EXPECT_EQ(Form().StepH->Position(), c.stepH) << "logo " << c.number;
    EXPECT_EQ(Form().StepV->Position(), c.stepV) << "logo " << c.number;
  }
}

TEST_F(ConfigDialog, MotionKindsBeyondTheNamedOnesShowOneStepOrNothing) {
  struct Case {
    int motion;
    const char* shown;
  };
  // Motions below 1 show nothing, 1 shows both steps and 3 just the speed; the others, such as 2,
  // 4 and 99, fall into the kind with one step.
  const Case cases[] = {{-4, ""}, {0, ""}, {1, kSpeedAndSteps.c_str()}, {2, "Label40 Speed Label20 Label30 Label6 StepH"},
                        {3, "Label40 Speed Label20 Label30"}, {4, "Label40 Speed Label20 Label30 Label6 StepH"},
                        {99, "Label40 Speed Label20 Label30 Label6 StepH"}};
  for (const Case& c : cases) {
    // Full screen is withdrawn so that the expected strings hold the motion's controls alone.
    Show(DialogPackage().Logo(0, c.motion, 100, 1, 1).Set("AllowBgFullScreen", "false"));
    EXPECT_EQ(ShownOptions(Form()), c.shown) << "a single logo has no selector; motion " << c.motion;
  }
}

TEST_F(ConfigDialog, VideoSaverEditsEntryZeroAndStoresItUnderLogoZero) {
  Show(DialogPackage().Video(1, 300, 4, 6), [](TConfigForm& form) {
    // Changes one of the three values; the stored 300 and 6 are the video's own, 7 is the user's.
    form.StepH->SetPosition(7);
    form.BtnOk->Click();
  });
  EXPECT_EQ(Form().ScrTypeLabel->Caption(), kTypeCaption + " + Video");
  EXPECT_EQ(ShownOptions(Form()), kSpeedAndSteps + " BgFull");
  // There are no logos here, yet the values go under the names of logo 0, because the video is
  // edited as entry 0.
  EXPECT_EQ(Stored(), (Prefs{{"BgFullScreen", 0},
                             {"AudioMute", 0},
                             {"Option8Logo0", 300},
                             {"Option3Logo0", 7},
                             {"Option4Logo0", 6}}));
}

// With logos and video the video's values take entry 0 and are the only entry.
TEST_F(ConfigDialog, LogosWithVideoEditOnlyTheVideoEntry) {
  // Every value of the video differs from the logos' 100, 2 and 2, so a mix-up of the entries
  // would show in what is stored.
  Show(DialogPackage().Logo(0, 5, 100, 2, 2).Logo(1, 5, 100, 2, 2).Video(3, 700, 8, 9).Background(), kPressOk);
  EXPECT_EQ(Form().ScrTypeLabel->Caption(), "ScreenSaver Type: BackGround + Logos + Video");
  // One entry also means no selector, which is why LogoPanel is missing from the controls shown.
  EXPECT_EQ(Form().LogoCount, 1);
  EXPECT_EQ(ShownOptions(Form()), "Label40 Speed Label20 Label30 BgFull");
  EXPECT_EQ(Stored(), (Prefs{{"BgFullScreen", 0},
                             {"AudioMute", 0},
                             {"Option8Logo0", 700},
                             {"Option3Logo0", 8},
                             {"Option4Logo0", 9}}));
}

// A bar shows a value outside its range at its nearest end; the content's value is stored
// until the user moves a bar, which copies all three positions, shown or not.
TEST_F(ConfigDialog, MovingABarStoresAllThreePositions) {
  struct Case {
    const char* what;
    int motion;
    // Left empty for the case in which the user touches nothing; the call below is skipped then.
    std::function<void(TConfigForm&)> move;
    Prefs logo0;
  };
  // The content is speed 10, steps 0 and 44. Untouched, exactly these are stored. Once the
  // horizontal step is moved to 5, the speed is stored as 25 and the vertical step as 10, the ends
  // at which their bars stood.
  const Case cases[] = {
      {"nothing moved", 3, {}, {{"Option8Logo0", 10}, {"Option3Logo0", 0}, {"Option4Logo0", 44}}},
      {"H-Step moved", 1, [](TConfigForm& f) { f.StepH->SetPosition(5); },
       {{"Option8Logo0", 25}, {"Option3Logo0", 5}, {"Option4Logo0", 10}}},
      {"speed moved, steps hidden", 3, [](TConfigForm& f) { f.Speed->SetPosition(400); },
       {{"Option8Logo0", 400}, {"Option3Logo0", 1}, {"Option4Logo0", 10}}},
      {"hidden V-Step moved", 3, [](TConfigForm& f) { f.StepV->SetPosition(2); },
       {{"Option8Logo0", 25}, {"Option3Logo0", 1}, {"Option4Logo0", 2}}},
  };
  for (const Case& c : cases) {
    ForgetPreferences();
    Show(DialogPackage().Logo(0, c.motion, 10, 0, 44), [&](TConfigForm& form) {
      // Checked before anything moves: the bars already stand at the ends of their ranges while
      // the entry still holds the content's values.
      EXPECT_EQ(form.Speed->Position(), 25) << c.what;
      EXPECT_EQ(form.StepH->Position(), 1) << c.what;
      EXPECT_EQ(form.StepV->Position(), 10) << c.what;
      if (c.move) c.move(form);
      form.BtnOk->Click();
    });
    Prefs expected = c.logo0;
    // Each case expects these two besides its own three, so they are added here once.
    expected.insert({{"BgFullScreen", 0}, {"AudioMute", 0}});
    EXPECT_EQ(Stored(), expected) << c.what;
  }
}

TEST_F(ConfigDialog, SwitchingLogosKeepsEachLogosEdits) {
  Show(DialogPackage().Logo(0, 1, 100, 2, 3).Logo(1, 1, 200, 4, 5), [](TConfigForm& form) {
    // Belongs to logo 0, the one selected first; the vertical step changed further down belongs to
    // logo 1.
    form.Speed->SetPosition(150);
    form.LogoNrBar->SetPosition(1);
    form.StepV->SetPosition(9);
    // Full screen is one setting for the saver, not one for each logo, so it must survive the
    // switch back.
    form.BgFull->Click();
    form.LogoNrBar->SetPosition(0);
    EXPECT_EQ(form.Speed->Position(), 150);
    EXPECT_TRUE(form.BgFull->Checked());
    form.BtnOk->Click();
  });
  // Logo 0 has just its speed changed and logo 1 just its vertical step; the other four values are
  // the content's.
  EXPECT_EQ(Stored(), (Prefs{{"BgFullScreen", 1},
                             {"AudioMute", 0},
                             {"Option8Logo0", 150},
                             {"Option3Logo0", 2},
                             {"Option4Logo0", 3},
                             {"Option8Logo1", 200},
                             {"Option3Logo1", 4},
                             {"Option4Logo1", 9}}));
}

TEST_F(ConfigDialog, ShowGeneralOpensTheGeneralPage) {
  struct Case {
    std::optional<std::string> showGeneral;
    bool general;
  };
  // The comparison is exact: neither a capital letter nor a trailing blank is forgiven.
  for (const Case& c : {Case{"true", true}, Case{"True", false}, Case{"true ", false}, Case{std::nullopt, false}}) {
    DialogPackage package;
    if (c.showGeneral) package.Set("ShowGeneral", *c.showGeneral);
    Show(package);
    EXPECT_EQ(Form().PageControl->ActivePage(), c.general ? Form().GeneralTab : Form().OptionsTab)
        << c.showGeneral.value_or("(missing)");
  }
}

TEST_F(ConfigDialog, WithoutAKeyOkCreatesItAndCancelStoresNothing) {
  // The same edits are made in both runs, so the button alone makes the difference.
  const User edit = [](TConfigForm& form) {
    form.BgFull->Click();
    form.Speed->SetPosition(500);
  };
  Show(DialogPackage().Logo(0, 1, 100, 2, 3), [&](TConfigForm& form) {
    edit(form);
    kPressCancel(form);
  });
  // Cancel must leave the store as it was, without even an empty key.
  EXPECT_EQ(Stored(), std::nullopt);
  EXPECT_EQ(Show(DialogPackage().Logo(0, 1, 100, 2, 3), [&](TConfigForm& form) {
    edit(form);
    kPressOk(form);
  }), TModalResult::mrOk);
  // The second dialog started from the content again: the steps are 2 and 3 as in the package, and
  // 500 is this run's own edit.
  EXPECT_EQ(Stored(), (Prefs{{"BgFullScreen", 1},
                             {"AudioMute", 0},
                             {"Option8Logo0", 500},
                             {"Option3Logo0", 2},
                             {"Option4Logo0", 3}}));
}

TEST_F(ConfigDialog, AStoredKeyPresetsTheControlsAndOkLeavesUncountedLogos) {
  // Each value differs from the package's 100, 2 and 3, so the checks below can tell which source
  // won. The values of logo 1 belong to no logo of this package.
  SetPreferences({{"BgFullScreen", 1},
                  {"AudioMute", 1},
                  {"Option8Logo0", 600},
                  {"Option3Logo0", 9},
                  {"Option4Logo0", 8},
                  {"Option8Logo1", 777},
                  {"Option3Logo1", 7},
                  {"Option4Logo1", 7}});
  Show(DialogPackage().Logo(0, 1, 100, 2, 3).Set("AudioEnabled", "true"), [](TConfigForm& form) {
    EXPECT_TRUE(form.BgFull->Checked());
    EXPECT_TRUE(form.GenChkMute->Checked());
    EXPECT_EQ(form.Speed->Position(), 600);
    EXPECT_EQ(form.StepH->Position(), 9);
    EXPECT_EQ(form.StepV->Position(), 8);
    // One edit, so that OK is seen to write the entry back: 8 becomes 4 and the rest keeps its
    // stored value.
    form.StepV->SetPosition(4);
    form.BtnOk->Click();
  });
  EXPECT_TRUE(Errors().empty());
  // OK writes the entries it counts, here logo 0 alone, and neither changes nor deletes those of
  // logo 1.
  EXPECT_EQ(Stored(), (Prefs{{"BgFullScreen", 1},
                             {"AudioMute", 1},
                             {"Option8Logo0", 600},
                             {"Option3Logo0", 9},
                             {"Option4Logo0", 4},
                             {"Option8Logo1", 777},
                             {"Option3Logo1", 7},
                             {"Option4Logo1", 7}}));
}

// The error leaves the set-up before the controls are set: the option controls keep their
// design state and the picture stays empty; OK then writes every value the dialog handles.
TEST_F(ConfigDialog, AKeyLackingAValueShowsTheErrorAndOkRepairsIt) {
  // Option3Logo0 is the one left out. The values are read in the order speed, horizontal step,
  // vertical step, so reading stops in the middle of the entry.
  SetPreferences({{"BgFullScreen", 1}, {"AudioMute", 0}, {"Option8Logo0", 600}, {"Option4Logo0", 8}});
  EXPECT_EQ(Show(DialogPackage().Logo(0, 1, 100, 2, 3).Background(), kPressOk), TModalResult::mrOk);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Failed to get data for 'Option3Logo0'"});
  EXPECT_EQ(Form().ScrTypeLabel->Caption(), "ScreenSaver Type: BackGround + Logos");
  EXPECT_EQ(ShownOptions(Form()), "");
  EXPECT_EQ(Form().ConfigImage->Picture.Bitmap.Width(), 0);
  // The result shows where reading stopped: full screen and the speed of 600 had been taken from
  // the store, while the steps are the content's 2 and 3, although 8 was stored for the second.
  EXPECT_EQ(Stored(), (Prefs{{"BgFullScreen", 1},
                             {"AudioMute", 0},
                             {"Option8Logo0", 600},
                             {"Option3Logo0", 2},
                             {"Option4Logo0", 3}}));
}

TEST_F(ConfigDialog, AnErrorLeavesTheSetUpWhereItHappened) {
  struct Case {
    const char* what;
    DialogPackage package;
    const char* error;
    // The caption grows as the set-up goes on, so it marks the step that failed. A malformed logo
    // count fails before " + Logos" is added; a missing video step fails after " + Video".
    std::string typeCaption;  // how far the set-up came
    const char* shown;
  };
  // A missing key reads as empty text, which is why its message quotes nothing between the marks.
  const Case cases[] = {
      {"NumberOfLogos missing", DialogPackage().Background().Remove("NumberOfLogos"), "'' is not a valid integer value",
       kTypeCaption, ""},
      {"a logo's count malformed", DialogPackage().Background().Logo(0, 1, 1, 1, 1).Set("NumberLogo0", "1x"),
       "'1x' is not a valid integer value", "ScreenSaver Type: BackGround", ""},
      {"VidOption3 missing", DialogPackage().Video(1, 100, 1, 1).Remove("VidOption3"),
       "'' is not a valid integer value", kTypeCaption + " + Video", ""},
      // The last step but one: the controls are set, the General page is not chosen.
      {"no information picture", DialogPackage().Video(3, 100, 1, 1).Set("ShowGeneral", "true").WithoutPicture(),
       "'' is not a valid integer value", kTypeCaption + " + Video", "Label40 Speed Label20 Label30 BgFull"},
  };
  for (const Case& c : cases) {
    // Errors pile up over the cases, so each must add exactly one to the number found before it.
    const std::size_t before = Errors().size();
    Show(c.package);
    ASSERT_EQ(Errors().size(), before + 1) << c.what;
    EXPECT_EQ(Errors().back(), c.error) << c.what;
    EXPECT_EQ(Form().ScrTypeLabel->Caption(), c.typeCaption) << c.what;
    EXPECT_EQ(ShownOptions(Form()), c.shown) << c.what;
    // In the last case the package asks for the General page, but the error comes before that step
    // and the Options page stays open.
    EXPECT_EQ(Form().PageControl->ActivePage(), Form().OptionsTab) << c.what;
  }
}

TEST_F(ConfigDialog, AnUnreadablePackageKeepsTheCaptionAndOkStoresNoPreferences) {
  testhelpers::PackageWriter writer;
  // The index is text whose pointer is not a number, so reading the package fails at its very
  // start.
  writer.RawIndex("DataPointer=x\r\n");
  EXPECT_EQ(ShowFile(writer.WriteTo(dirs_.Path("Broken.scr")), kPressOk), TModalResult::mrOk);
  EXPECT_EQ(Errors(), std::vector<std::string>{"'x' is not a valid integer value"});
  // The name comes from the file and not from the package, so it is right even when the package
  // cannot be read.
  EXPECT_EQ(Form().Form->Caption(), "Broken");
  // OK still closes the dialog with mrOk, but no key is created for a saver whose package was
  // never read.
  EXPECT_EQ(Stored(platform::TRegKeyPath{"Software", "ScreenSaver", "Broken"}), std::nullopt);
}

TEST_F(ConfigDialog, APictureThatDoesNotDecodeShowsTheDecodersErrorAndStaysEmpty) {
  // A size of 0 takes the whole program file, which is not a JPEG.
  const DialogPackage package = DialogPackage().Picture({});
  std::string expected;
  {
    // The decoder's message is obtained by decoding the same bytes here, so the test does not
    // depend on its wording.
    const std::string path = package.WriteTo(dirs_.Path("Probe.scr"));
    support::TJPEGImage probe(nullptr);
    base::TMemoryStream whole = testhelpers::MemoryStreamOf(testhelpers::ReadFileBytes(path));
    try {
      probe.LoadFromStream(&whole);
    } catch (const base::EJPEGException& e) {
      expected = e.Message();
    }
  }
  // If the probe had decoded without an error there would be nothing to compare with.
  ASSERT_FALSE(expected.empty());
  Show(package);
  EXPECT_EQ(Errors(), std::vector<std::string>{expected});
  EXPECT_EQ(Form().ConfigImage->Picture.Bitmap.Width(), 0);
}

// More logos than the dialog has entries: the first ten logo numbers are read, and no count
// from the content reaches past the entries.
TEST_F(ConfigDialog, LogoCountsAreHeldToTheTenEntries) {
  struct Case {
    const char* what;
    DialogPackage package;
    int logoCount;
    int selectorMax;
  };
  DialogPackage twelve;
  // The speed is 100 plus the logo's number, so each stored value tells which logo it came from.
  for (int i = 0; i < 12; ++i) twelve.Logo(i, 1, 100 + i, 2, 3);
  // A count above ten is cut to ten and a negative one becomes 0. With a count of 0 the selector
  // keeps its design maximum of 9, otherwise it is the count less one. The number named is used
  // even when logos are switched off: 3 gives three entries.
  const Case cases[] = {
      {"twelve logos with pictures", twelve, 10, 9},
      {"logos off, 2147483647 named", DialogPackage().Set("NumberOfLogos", "2147483647"), 10, 9},
      {"logos on, -3 named", DialogPackage().Logo(0, 1, 1, 1, 1).Set("NumberOfLogos", "-3"), 0, 9},
      {"logos off, 3 named", DialogPackage().Set("NumberOfLogos", "3"), 3, 2},
  };
  for (const Case& c : cases) {
    ForgetPreferences();
    Show(c.package, [](TConfigForm& form) {
      // Goes for the last entry there could be; the selector holds this to its own maximum, which
      // is 2 in the last case.
      form.LogoNrBar->SetPosition(9);
      form.BtnOk->Click();
    });
    EXPECT_TRUE(Errors().empty()) << c.what;
    EXPECT_EQ(Form().LogoCount, c.logoCount) << c.what;
    EXPECT_EQ(Form().LogoNrBar->Max(), c.selectorMax) << c.what;
    const Prefs stored = Stored().value();
    // Two values for the saver and three for each counted logo: ten logos make 32, none makes 2.
    EXPECT_EQ(stored.size(), 2u + 3u * unsigned(c.logoCount)) << c.what;
    EXPECT_EQ(stored.count("Option8Logo10"), 0u) << c.what;
  }
  // Ten logos shown and stored with their own values.
  ForgetPreferences();
  Show(twelve, kPressOk);
  // Logo 9 was given 100 + 9, so the last entry was filled and stored under its own number.
  EXPECT_EQ(Stored()->at("Option8Logo9"), 109);
}

// Only logos with pictures are counted, yet each fills the entry at its own number, so a logo
// without pictures before others shifts what the dialog edits and stores.
TEST_F(ConfigDialog, EntriesStayAtTheLogosOwnNumbersWhileTheCountShrinks) {
  // Logo 0 has no picture and logo 1 has one, so the count is 1 while the filled entry is number
  // 1.
  Show(DialogPackage().Logo(0, 1, 100, 2, 3, false).Logo(1, 1, 300, 4, 5), kPressOk);
  EXPECT_EQ(Form().LogoCount, 1);
  EXPECT_EQ(Form().LogoSpeed[1], 300);
  EXPECT_EQ(ShownOptions(Form()), "BgFull") << "entry 0 is the empty one";
  // A count of one stores entry 0, which was never filled, hence the zeros; the 300 in entry 1 is
  // not written.
  EXPECT_EQ(Stored(), (Prefs{{"BgFullScreen", 0},
                             {"AudioMute", 0},
                             {"Option8Logo0", 0},
                             {"Option3Logo0", 0},
                             {"Option4Logo0", 0}}));
}

#ifndef _WIN32  // The failures are made in the Linux store's files.
// The key's file taken by a folder of the same name, or a subkey in the key's place: the first
// makes creating the key fail, the second makes every read and write fail; OK says so either way.
TEST_F(ConfigDialog, StoreFailuresCloseTheDialogAllTheSame) {
  const std::string keyFile = platform::RegKeyFileName(kTestKey);
  // A folder under the name of the key's file: the key does not count as existing, so the set-up
  // reports nothing and the first error comes when OK tries to write.
  std::filesystem::create_directories(keyFile);
  EXPECT_EQ(Show(DialogPackage().Background(), kPressOk), TModalResult::mrOk);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Failed to set data for 'BgFullScreen'"}));

  // Cutting the last four characters removes the file name's ending and leaves the folder that
  // holds the key's subkeys. With a subkey in it the key exists, so the set-up now tries to read
  // it.
  std::filesystem::create_directories(keyFile.substr(0, keyFile.size() - 4) + "/Sub");
  EXPECT_EQ(Show(DialogPackage().Background(), kPressOk), TModalResult::mrOk);
  // The first entry is left from the run above. The second run adds two: the failed read during
  // the set-up and the failed write on OK.
  EXPECT_EQ(Errors(), (std::vector<std::string>{"Failed to set data for 'BgFullScreen'",
                                                "Failed to get data for 'BgFullScreen'",
                                                "Failed to set data for 'BgFullScreen'"}));
}
#endif

// The whole run: the dispatcher shows the dialog for "/c", the user ticks full-screen
// backgrounds and moves the speed, and the saver made from the same package starts with them.
TEST_F(ConfigDialog, TheSaverStartsWithWhatTheDialogStored) {
  const DialogPackage package = DialogPackage().Background().Logo(0, 1, 100, 2, 3);
  const std::string path = package.WriteTo(dirs_.Path("Test.scr"));
  platform::SetModuleFileName(path);
  {
    // The dispatcher is started in configuration mode; it is gone again before the saver below is
    // created.
    framework::TScrForms forms({'c', std::nullopt});
    // Nothing here calls ShowModal. The dialog is handed to the dispatcher as its owner, and the
    // dispatcher shows it.
    auto* dialog = new TConfigForm(&forms);
    app_.OnModal = [dialog](components::TForm&) {
      dialog->BgFull->Click();
      dialog->Speed->SetPosition(400);
      dialog->BtnOk->Click();
    };
    // Lets the work due at time 0 run, in which the dialog is shown, used through the handler
    // above and closed.
    app_.Clock().AdvanceTo(0);
    EXPECT_EQ(dialog->Form->ModalResult(), TModalResult::mrOk);
    dialog->Destroy();
  }
  // Asserted first, since the saver's values below mean little if the dialog already failed.
  ASSERT_TRUE(Errors().empty());

  saver::TSaverForm saverForm(nullptr);
  saverForm.Show();
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(saverForm.PrefsKeyExists);
  EXPECT_TRUE(saverForm.BgFullScreen);
  // Asserted, because the first logo is used through its pointer next.
  ASSERT_EQ(saverForm.NumberOfLogos, 1);
  const overlays::TLogo& logo = *saverForm.Logos[0];
  // The content says 100, so 400 can only come from the store. The steps were stored too, as
  // moving a bar copies all three positions, and equal the content's 2 and 3.
  EXPECT_EQ(logo.Option8Logo, 400);
  EXPECT_EQ(logo.Option3Logo, 2);
  EXPECT_EQ(logo.Option4Logo, 3);
  saverForm.Destroy();
}

}  // namespace
