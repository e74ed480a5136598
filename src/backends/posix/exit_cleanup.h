#pragma once
// What a run made, removed when the process ends past the run's own clean-up: the toolkit calls
// exit() when its display goes away, with the forms and their files still open.

#include <string>

namespace platform::posix {

// Deletes this run's temporary files at once, held open or not: the run's own folder while one
// lives, else, while this process holds a single-instance lock (the runtime folder is then
// the run's alone), the runtime folder's files whose names start with the prefix.
void DeleteRunFilesNow(const std::string& prefix);

// Whether this process holds one of its named mutexes.
bool HoldsANamedMutex();

}  // namespace platform::posix
