# Cross-compiles for 64-bit Windows with Debian's mingw-w64, posix threads model: the standard
# library's threads and Asio stand on it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_ASM_COMPILER x86_64-w64-mingw32-gcc-posix)

# The libraries tools/windows/build-deps.sh built (which also builds GoogleTest with this file,
# before it has written deps.cmake), and nothing of the Linux system.
if(NOT DEFINED DRAVINE_WINDOWS_DEPS)
  if(DEFINED ENV{DRAVINE_WINDOWS_DEPS})
    set(DRAVINE_WINDOWS_DEPS "$ENV{DRAVINE_WINDOWS_DEPS}")
  else()
    set(DRAVINE_WINDOWS_DEPS "$ENV{HOME}/.cache/dravine/windows")
  endif()
endif()
include(${DRAVINE_WINDOWS_DEPS}/deps.cmake OPTIONAL)
set(CMAKE_FIND_ROOT_PATH ${DRAVINE_WINDOWS_OPENSSL} ${DRAVINE_WINDOWS_SODIUM}
  ${DRAVINE_WINDOWS_GTEST} /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Release is optimized as the Linux build (-O2) but without debug information: the program
# shrinks from 178 MB to 25 MB and the build takes 40 % less time.
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "")

# One executable with everything in it: no mingw runtime DLLs to ship beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
