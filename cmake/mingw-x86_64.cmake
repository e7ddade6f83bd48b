# Cross-compiling for 64-bit Windows with mingw-w64 (Debian's g++-mingw-w64-x86-64). This
# build exists for testing on machines that cannot run 32-bit programs: the same plug-in
# and Windows test executables, run under wine64. The product stays the 32-bit DLL.
set(IX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/Mingw.cmake)
# Windows test executables run under wine64 when it is installed. /usr/bin/wine prefers
# wine32 whenever that is installed, so a wrapper runs wine64 itself in a prefix of its own.
if(EXISTS /usr/lib/wine/wine64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/lib/wine64)
endif()
