#pragma once
// The run-mode dispatcher: reads the command line once the main loop runs and shows the form
// whose Purpose matches the mode. It sits on the main form; the forms it looks at are those of
// the application (the components of the topmost owner).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/component.h"
#include "base/lifetoken.h"
#include "framework/scrmode.h"

namespace framework {

class TScrForm;

enum class TTraceLevel { tlAll, tlMsg, tlUsr, tlErr, tlNone };

// What the command line asks for: the mode letter in lower case (0 when there is none) and the
// window number that may follow it.
struct TScrCommand {
  char Letter = 0;
  std::optional<std::int64_t> WindowNumber;
};

// Reads a whole command line: the program path (quoted, or up to the first blank), blanks, an
// optional "-", an optional "/", then the mode letter; the window number follows after blanks
// or ":", in the C "%i" form (decimal, 0x hexadecimal, 0 octal).
TScrCommand ParseScrCommand(std::string_view commandLine);

// The command line the dispatcher reads; the entry sets it before the loop runs.
void SetCommandLine(std::string commandLine);
const std::string& CommandLine();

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

  // Dispatches the mode of the command line; every mode but the running saver and preview ends
  // the application when it is done.
  void Execute();

private:
  TScrForm* FindForm(TScrMode purpose) const;
  void RunSaver();
  void RunPreview(std::optional<std::int64_t> windowNumber);
  void RunConfig();
  void RunPasswordChange();

  base::TLifeToken life_;
};

}  // namespace framework
