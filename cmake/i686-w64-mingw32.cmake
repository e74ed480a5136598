# Cross-compiles for 32-bit Windows with MinGW-w64 (posix thread model, for std::thread).
# SAVER_WIN32_PREFIX names the folder with the cross-built static libraries
# (scripts/build-windows-deps.sh makes it); programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_AR i686-w64-mingw32-gcc-ar-posix)
set(CMAKE_RANLIB i686-w64-mingw32-gcc-ranlib-posix)

set(SAVER_WIN32_PREFIX "" CACHE PATH "Prefix of the cross-built static libraries")
set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32 ${SAVER_WIN32_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)

# Floating point in SSE registers, rounded to its type at every step as on x86-64, so the motion
# arithmetic gives the same results on both systems.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# pkg-config looks only at the cross-built libraries. CMake reads this file more than once, not
# always with the cache at hand: the first prefix seen stays.
if(SAVER_WIN32_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${SAVER_WIN32_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
endif()

# Programs that carry their runtime: nothing beside the .exe is needed to run it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
