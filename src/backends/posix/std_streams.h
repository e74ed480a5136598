#pragma once
// Standard input, output and error as the program may rely on them.

namespace platform::posix {

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no file or
// connection opened later takes its number and receives what is meant for standard error; and
// ignores SIGPIPE, so a write to a closed pipe fails instead of ending the program. Called first
// thing in main.
void SecureStandardStreams();

}  // namespace platform::posix
