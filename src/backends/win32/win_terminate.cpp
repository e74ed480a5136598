#include <cstdlib>

// The runtime's default handler of an exception that nobody catches prints its demangled type
// to a console this program does not have, and its demangler would take a tenth of the room
// the engine has before its package. The program ends as abort() ends it.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
