#pragma once
// The run-mode dispatcher: once the main loop runs it shows the form whose Purpose matches the
// mode the command line asked for. It sits on the main form; the forms it looks at are those of
// the application (the components of the topmost owner, a TScrForms carrying the request).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/component.h"
#include "base/lifetoken.h"
#include "framework/scrmode.h"

namespace framework {

class TScrForm;
class TScrFormBase;

enum class TTraceLevel { tlAll, tlMsg, tlUsr, tlErr, tlNone };

// What the command line asks for: the mode letter in lower case (0 when there is none) and the
// window number that may follow it.
struct TScrCommand {
  char Letter = 0;
  std::optional<std::int64_t> WindowNumber;
};

// Reads the arguments after the program path as one line: blanks, an optional "-", an optional
// "/", then the mode letter; the window number follows after blanks or ":", in the same
// argument or the next, in the C "%i" form (decimal, 0x hexadecimal, 0 octal).
TScrCommand ParseScrCommand(const std::vector<std::string>& arguments);

// Whether the first argument asks for the full-screen saver: "/s" in either case, since
// Windows' own double-click and "Test" pass "/S".
bool IsFullScreenSwitch(const std::string& firstArgument);

// The application's forms: like every owner it runs each form's FormDestroy before any of them
// goes, and it carries the command line's request to the dispatcher.
class TScrForms : public base::TComponent {
public:
  explicit TScrForms(TScrCommand command) : base::TComponent(nullptr), Command(command) {}

  const TScrCommand Command;
};

class TScrControl : public base::TComponent {
public:
  // Posts the dispatch, which runs once the main loop runs and all forms exist.
  explicit TScrControl(base::TComponent* owner);
  ~TScrControl() override;

  bool AutoExecute = true;
  bool AllowMute = true;
  TTraceLevel TraceLevel = TTraceLevel::tlNone;
  bool IsDebug = false;
  std::string LogFile = "OutputDebugString";

  // Dispatches the mode of the application's command (none without a TScrForms: the dialog);
  // every mode but the running saver and preview ends the application when it is done.
  void Execute();

private:
  // The first of the application's forms with the purpose, if it is a T.
  template <class T>
  T* FindForm(TScrMode purpose) const {
    return dynamic_cast<T*>(FindAnyForm(purpose));
  }
  TScrFormBase* FindAnyForm(TScrMode purpose) const;
  const base::TComponent& Root() const;
  void RunSaver();
  void RunPreview(std::optional<std::int64_t> windowNumber);
  void RunConfig();
  void RunPasswordChange();

  base::TLifeToken life_;
};

}  // namespace framework
