// The standard library reports its own faults (an index past the end, a string too long, a
// thread that cannot start) through a handful of functions. Their library versions build the
// logic_error family, which brings a second string implementation and the error-category
// tables into the program: some 70 KB of the room the Windows engine has before its package.
// Here they throw the program's own exceptions, which its handlers already catch.
#include <new>
#include <string>

#include "base/exceptions.h"

namespace {

// "vector::_M_range_check: __n (which is %zu) >= ..." -> "vector::_M_range_check".
[[noreturn]] void Fail(const char* what) {
  const std::string text(what);
  throw base::ERangeError("Internal error in " + text.substr(0, text.find(':')));
}

}  // namespace

namespace std {

void __throw_bad_alloc() { throw std::bad_alloc(); }
void __throw_bad_array_new_length() { throw std::bad_array_new_length(); }
void __throw_length_error(const char* what) { Fail(what); }
void __throw_logic_error(const char* what) { Fail(what); }
void __throw_invalid_argument(const char* what) { Fail(what); }
void __throw_out_of_range(const char* what) { Fail(what); }
void __throw_out_of_range_fmt(const char* format, ...) { Fail(format); }
void __throw_system_error(int) { throw base::EOutOfResources("The system refused a thread or a lock"); }

}  // namespace std
