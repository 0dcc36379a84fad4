# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for 64-bit Windows with Debian's mingw-w64, posix threads (std::thread needs them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ZIBALDO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZIBALDO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZIBALDO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${ZIBALDO_MINGW}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${ZIBALDO_MINGW})
# Programs come from the build machine; headers and libraries never do.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
