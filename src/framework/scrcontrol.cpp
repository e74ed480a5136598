/*
 * Turns a screen saver's command line into a mode letter with an optional window number, and runs
 * that mode. A control posts its start to the application's loop, then reads the parsed command
 * from the root of its owner tree. The saver and the preview hand a prepared window to a form, and
 * that window's callbacks end the application; the other modes end it themselves.
 */
#include "framework/scrcontrol.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>

#include "base/exceptions.h"
#include "framework/scrdialog.h"
#include "framework/scrform.h"
#include "framework/scrinput.h"
#include "framework/scrsettings.h"
#include "platform/application.h"

namespace framework {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Skips blanks and colons first, so the tails ":1234" and " 1234" both give 1234.
std::optional<std::int64_t> WindowNumberAt(std::string_view line, std::size_t i) {
  while (i < line.size() && (IsBlank(line[i]) || line[i] == ':')) ++i;
  std::string rest(line.substr(i));
  if (rest.empty()) return std::nullopt;
  // strtoll leaves errno alone on success, so an earlier ERANGE would otherwise reject a good
  // number.
  errno = 0;
  char* end = nullptr;
  // Base 0 also reads prefixes: "0x1F" gives 31 and "010" gives 8. Text after the digits is
  // ignored.
  long long number = std::strtoll(rest.c_str(), &end, 0);
  if (end == rest.c_str() || errno == ERANGE) return std::nullopt;
  return number;
}

void Terminate() { platform::App().Terminate(); }

}  // namespace

TScrCommand ParseScrCommand(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) line += " " + argument;
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  // One dash, then one slash may precede the letter: "-/s" gives 's', but "/-s" gives '-', which
  // Execute treats as unknown.
  if (i < line.size() && line[i] == '-') ++i;
  if (i < line.size() && line[i] == '/') ++i;
  TScrCommand command;
  if (i >= line.size()) return command;
  command.Letter = char(std::tolower(static_cast<unsigned char>(line[i])));
  command.WindowNumber = WindowNumberAt(line, i + 1);
  return command;
}

// Stricter than ParseScrCommand: "/S" passes, while "-s" and "/s:1" do not.
bool IsFullScreenSwitch(const std::string& firstArgument) {
  return firstArgument.size() == 2 && firstArgument[0] == '/' &&
         std::tolower(static_cast<unsigned char>(firstArgument[1])) == 's';
}

TScrControl::TScrControl(base::TComponent* owner) : base::TComponent(owner) {
  platform::App().Loop().Post([this, watch = life_.Watch()] {
    // The control may be gone when the loop gets here, so the watch is tested before any member is
    // read.
    if (watch.Alive() && AutoExecute) Execute();
  });
}

TScrControl::~TScrControl() = default;

void TScrControl::Execute() {
  const auto* forms = dynamic_cast<const TScrForms*>(&Root());
  const TScrCommand command = forms ? forms->Command : TScrCommand{};
  try {
    switch (command.Letter) {
      case 's': RunSaver(); break;
      case 'p':
      case 'l': RunPreview(command.WindowNumber); break;
      case 'c':
      case 0: RunConfig(); break;
      case 'a': RunPasswordChange(); break;
      default: Terminate(); break;  // an unknown mode shows nothing
    }
  } catch (const base::Exception& e) {
    // A mode whose window cannot be made has nothing left to run.
    if (!platform::EndRequested()) platform::App().ShowStartFailure(e);
    Terminate();
  }
}

const base::TComponent& TScrControl::Root() const {
  const base::TComponent* root = this;
  while (root->Owner()) root = root->Owner();
  return *root;
}

// Looks only at the root's direct components and returns the first match, or null.
TScrFormBase* TScrControl::FindAnyForm(TScrMode purpose) const {
  const base::TComponent& root = Root();
  for (int i = 0; i < root.ComponentCount(); ++i) {
    auto* form = dynamic_cast<TScrFormBase*>(root.Components(i));
    if (form && form->Purpose == purpose) return form;
  }
  return nullptr;
}

void TScrControl::RunSaver() {
  TScrForm* form = FindForm<TScrForm>(TScrMode::smSFull);
  if (!form) form = FindForm<TScrForm>(TScrMode::smSaver);
  if (!form) {
    Terminate();
    return;
  }
  std::unique_ptr<platform::Window> window = platform::App().CreateSaverWindow();
  TScrSettings settings(nullptr);
  settings.Load();
  // Shared with the callback, because mouse moves arrive after this method's locals are gone.
  auto watch = std::make_shared<TMouseMoveWatch>(settings.MovementThreshold());
  window->OnEndInput = Terminate;
  // A host daemon that destroys the window it lent is done with the saver.
  window->OnHostGone = Terminate;
  window->OnMouseMove = [watch](int x, int y) {
    if (watch->Moved(x, y)) Terminate();
  };
  window->SetCursorHidden(true);
  // The move leaves window null, so callbacks and cursor must be set before it.
  form->SetWindow(std::move(window));
  form->Show();
}

void TScrControl::RunPreview(std::optional<std::int64_t> windowNumber) {
  TScrForm* form = FindForm<TScrForm>(TScrMode::smSPreview);
  // Checked before the unsigned cast below, which would turn -1 into a huge window number.
  if (!form || !windowNumber || *windowNumber <= 0) {
    Terminate();
    return;
  }
  std::unique_ptr<platform::Window> window =
      platform::App().CreatePreviewWindow(std::uint64_t(*windowNumber));
  // The control panel closes its preview by destroying the window it lent.
  window->OnHostGone = Terminate;
  form->SetWindow(std::move(window));
  form->Show();
}

void TScrControl::RunConfig() {
  // ShowModal returns once the dialog closes, so Terminate follows it; with no dialog the
  // application just ends.
  if (auto* dialog = FindForm<TScrDialog>(TScrMode::smConfig)) dialog->ShowModal();
  Terminate();
}

void TScrControl::RunPasswordChange() {
  platform::App().ShowPasswordChangeNotice();
  Terminate();
}

}  // namespace framework
