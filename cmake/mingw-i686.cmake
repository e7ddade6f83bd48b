# Cross-compiling the 32-bit Windows plug-in with mingw-w64 (Debian's g++-mingw-w64-i686).
set(IX_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/Mingw.cmake)
# Windows test executables run under wine when it is installed.
find_program(IX_WINE wine)
if(IX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${IX_WINE})
endif()
