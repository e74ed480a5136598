#pragma once
// What saverpack asks of the system it runs on: where it is, how a path names its folder, how
// a saver file is marked as a program, and whether its messages go to a terminal.
#include <string>

namespace saverpack {

// The engine beside this program (saverengine; saverengine.exe on Windows). Raises EPackError
// when this program's own file cannot be found.
std::string DefaultEngine();

// The folder of a file's path: "." for a bare name.
std::string FolderOf(const std::string& path);

// A saver is a program: it keeps the engine's right to run.
void MarkExecutable(const std::string& path);

// Whether the standard error stream is a terminal, for progress lines that update themselves.
bool ErrorsGoToTerminal();

}  // namespace saverpack
