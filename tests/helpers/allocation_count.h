#pragma once
// Counts the program's operator new calls, for tests of code that must allocate nothing. A
// test program that calls Allocations() gets counting replacements of the global operator new
// and delete; other programs linking the helpers keep the standard ones.
namespace testhelpers {

long Allocations();

}  // namespace testhelpers
