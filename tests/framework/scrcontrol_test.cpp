/*
 * Drives the saver's command line from its words to the form that ends up on screen, on the
 * simulated platform. The parser cases work on plain word lists. The ScrControlTest cases create
 * the application first, then a Forms fixture whose root holds the parsed command, and then move
 * the virtual clock to 0, which is when the control picks a form. Terminate calls are counted, so
 * a run that ends itself can be told from one that goes on showing a form.
 */
#include "framework/scrcontrol.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "backends/sim/sim_application.h"
#include "backends/sim/sim_window.h"
#include "framework/scrdialog.h"
#include "framework/scrform.h"
#include "framework/scrinput.h"
#include "helpers/temp_dirs.h"

namespace {

using framework::ParseScrCommand;
using framework::TScrMode;

// "p /p 77" -> {"/p", "77"}: the words after the program's.
std::vector<std::string> ArgumentsOf(const std::string& line) {
  std::istringstream words(line);
  std::string word;
  // Drops the program's name. On an empty line this read already fails, so the loop below adds
  // nothing and the result is empty.
  words >> word;
  std::vector<std::string> arguments;
  while (words >> word) arguments.push_back(word);
  return arguments;
}

TEST(ParseScrCommandTest, ReadsTheModeLetterAndWindowNumber) {
  struct Case {
    std::vector<std::string> arguments;
    char letter;
    std::optional<std::int64_t> number;
  };
  // At most one '-' and then one '/' go before the letter: "-/s" gives 's', but "//s" gives '/'
  // and "--s" gives '-'. Numbers follow C's prefixes: "0x1a" is 16 + 10 = 26 and "017" is 8 + 7 =
  // 15. A word that is no number leaves the letter valid and the number unset.
  const Case cases[] = {
      {{"/s"}, 's', std::nullopt},
      {{}, 0, std::nullopt},
      {{"   "}, 0, std::nullopt},
      {{"/S"}, 's', std::nullopt},
      {{"-s"}, 's', std::nullopt},
      {{"-/s"}, 's', std::nullopt},
      {{"s"}, 's', std::nullopt},
      {{" /s"}, 's', std::nullopt},
      {{"/p", "1234"}, 'p', 1234},
      {{"/p:1234"}, 'p', 1234},
      {{"/P", ":", "0x1a"}, 'p', 26},
      {{"/P  :  0x1a"}, 'p', 26},
      {{"/l", "017"}, 'l', 15},
      {{"/p"}, 'p', std::nullopt},
      {{"/p", "window"}, 'p', std::nullopt},
      {{"/c:42"}, 'c', 42},
      {{"/C"}, 'c', std::nullopt},
      {{"/a"}, 'a', std::nullopt},
      {{"/screensaver"}, 's', std::nullopt},
      {{"//s"}, '/', std::nullopt},
      {{"--s"}, '-', std::nullopt},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The brackets show in a failure where each word starts and ends, so " /s" and "/s" look
    // different.
    for (const std::string& argument : c.arguments) shown += "[" + argument + "]";
    framework::TScrCommand command = ParseScrCommand(c.arguments);
    EXPECT_EQ(command.Letter, c.letter) << shown;
    EXPECT_EQ(command.WindowNumber, c.number) << shown;
  }
}

// Windows' double-click passes "/S"; the other spellings the parser takes for 's' stay the
// dialog's business, as before.
TEST(ParseScrCommandTest, FullScreenSwitchIsSlashSInEitherCase) {
  struct Case {
    const char* argument;
    bool fullScreen;
  };
  // Only the exact two characters count. "-s" and "s" parse to the letter 's' above and are still
  // refused here.
  const Case cases[] = {{"/s", true},   {"/S", true},  {"-s", false}, {"s", false},
                        {"/s:1", false}, {"/sa", false}, {"/", false}, {"", false}};
  for (const Case& c : cases)
    EXPECT_EQ(framework::IsFullScreenSwitch(c.argument), c.fullScreen) << "[" << c.argument << "]";
}

TEST(MouseMoveWatchTest, EndsOnlyBeyondTheThresholdFromTheFirstPosition) {
  // Distance is measured in a straight line from the first position, not summed over the steps:
  // the moves below add up to about 16 px before the last one. That last one, (95, 96), lies 6.4
  // px from (100, 100) and is the first beyond 6.
  framework::TMouseMoveWatch watch(6);
  EXPECT_FALSE(watch.Moved(100, 100)) << "the first position only sets the origin";
  EXPECT_FALSE(watch.Moved(104, 104)) << "5.7 px away";
  EXPECT_FALSE(watch.Moved(100, 106)) << "exactly at the threshold";
  EXPECT_FALSE(watch.Moved(100, 100)) << "coming back does not add up";
  EXPECT_TRUE(watch.Moved(95, 96));

  // A negative threshold switches the watch off, however far the mouse goes.
  framework::TMouseMoveWatch never(-1);
  never.Moved(0, 0);
  EXPECT_FALSE(never.Moved(5000, 5000));
}

// The saver's start reads the user's general settings: every run gets a store of its own.
class RecordingApp : public platform::sim::SimApplication {
public:
  testhelpers::TempDirs dirs;
  void Terminate() override {
    // A count rather than a flag, since InputEndsTheSaver expects a second ending input to call
    // this again.
    ++terminations;
    SimApplication::Terminate();
  }
  int terminations = 0;
};

class Dialog : public framework::TScrDialog {
public:
  using TScrDialog::TScrDialog;
  // Returns at once without the base class's work, so no modal loop runs and the count is the only
  // trace that the dialog was asked for.
  framework::TModalResult ShowModal() override {
    ++shownModal;
    return framework::TModalResult::mrOk;
  }
  int shownModal = 0;
};

struct Forms {
  explicit Forms(const std::string& commandLine, bool withSaver = true, bool withFull = false)
      : root(ParseScrCommand(ArgumentsOf(commandLine))) {
    config = new Dialog(&root, "Dialog", 10, 10);
    config->Purpose = TScrMode::smConfig;
    // The control exists before the preview and saver forms do. That works because it looks for a
    // form only once the loop runs, when the constructor is long done.
    new framework::TScrControl(config);
    preview = new framework::TScrForm(&root);
    preview->Purpose = TScrMode::smSPreview;
    if (withSaver) {
      saver = new framework::TScrForm(&root);
      saver->Purpose = TScrMode::smSaver;
    }
    if (withFull) {
      full = new framework::TScrForm(&root);
      full->Purpose = TScrMode::smSFull;
    }
  }
  framework::TScrForms root;
  Dialog* config = nullptr;
  framework::TScrForm* preview = nullptr;
  // Stays null without withSaver, so a test that may leave it out has to check before using it.
  framework::TScrForm* saver = nullptr;
  framework::TScrForm* full = nullptr;
};

TEST(ScrControlTest, DispatchesOnceTheLoopRuns) {
  struct Case {
    const char* line;
    bool withSaver;
    const char* shown;  // "saver", "full", "preview", "config" or "" for nothing
    bool terminated;
  };
  // A preview needs a window number other than 0, so "/p" and "/p 0" both end the program with
  // nothing shown. The dialog is the one case that is both shown and terminated: the program ends
  // when ShowModal returns. A number after "/c" changes nothing.
  const Case cases[] = {
      {"p /s", true, "saver", false},
      {"p /S", false, "", true},  // the entry made no saver form for anything but "/s"
      {"p -s", true, "saver", false},
      {"p /p 77", true, "preview", false},
      {"p /l:77", true, "preview", false},
      {"p /p", true, "", true},
      {"p /p 0", true, "", true},
      {"p", true, "config", true},
      {"p /c", true, "config", true},
      {"p /c:5", true, "config", true},
      {"p /x", true, "", true},
      {"p /a", true, "", true},
  };
  for (const Case& c : cases) {
    RecordingApp app;
    Forms forms(c.line, c.withSaver);
    EXPECT_FALSE(forms.preview->Showing()) << "nothing before the loop runs: " << c.line;
    // Runs what is due at time 0, the dispatch included, without letting any time pass.
    app.Clock().AdvanceTo(0);
    // The first match wins, so a second form shown by mistake would not appear in the result. The
    // full-screen form is not asked about because no case here creates one.
    std::string shown = forms.saver && forms.saver->Showing() ? "saver"
                        : forms.preview->Showing()            ? "preview"
                        : forms.config->shownModal            ? "config"
                                                              : "";
    EXPECT_EQ(shown, c.shown) << c.line;
    EXPECT_EQ(app.terminations > 0, c.terminated) << c.line;
  }
}

TEST(ScrControlTest, FullScreenFormIsPreferredAndHidesTheCursor) {
  RecordingApp app;
  // Both a saver and a full-screen form exist, so the choice between them is visible.
  Forms forms("p /s", true, true);
  app.Clock().AdvanceTo(0);
  EXPECT_TRUE(forms.full->Showing());
  EXPECT_FALSE(forms.saver->Showing());
  auto& window = dynamic_cast<platform::sim::SimWindow&>(forms.full->Window());
  EXPECT_TRUE(window.CursorHidden());
  EXPECT_EQ(forms.full->ClientWidth(), app.Screen().Width);
}

TEST(ScrControlTest, InputEndsTheSaver) {
  RecordingApp app;
  Forms forms("p /s");
  app.Clock().AdvanceTo(0);
  platform::Window& window = forms.saver->Window();
  // The first move sets the origin. (13, 12) is 3.6 px from it, within the 6 px of the default
  // sensitivity, while (40, 10) is 30 px away.
  window.OnMouseMove(10, 10);
  window.OnMouseMove(13, 12);
  EXPECT_EQ(app.terminations, 0) << "a few pixels do not end it";
  window.OnMouseMove(40, 10);
  EXPECT_EQ(app.terminations, 1);
  // This input ends the saver by itself, with no distance to pass.
  window.OnEndInput();
  EXPECT_EQ(app.terminations, 2);
}

TEST(ScrControlTest, PasswordChangeSaysItIsUnavailable) {
  RecordingApp app;
  Forms forms("p /a");
  app.Clock().AdvanceTo(0);
  // Stops the test here if the list is empty, since the next line reads its first entry.
  ASSERT_EQ(app.ShownErrors().size(), 1u);
  EXPECT_NE(app.ShownErrors()[0].find("not available"), std::string::npos);
}

TEST(ScrControlTest, NoDispatchWhenDestroyedBeforeTheLoopRuns) {
  RecordingApp app;
  {
    // The inner scope destroys the forms while their dispatch is still waiting. It has to be
    // dropped with them, or advancing the clock would run it on objects that are gone.
    Forms forms("p /s");
  }
  app.Clock().AdvanceTo(0);
  EXPECT_EQ(app.terminations, 0);
}

}  // namespace
