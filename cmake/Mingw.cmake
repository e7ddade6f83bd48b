# The part every mingw-w64 toolchain file shares (Debian's posix-thread compilers). The
# including file sets IX_MINGW_TRIPLET (i686-w64-mingw32, x86_64-w64-mingw32) and
# CMAKE_SYSTEM_PROCESSOR, then its own test-runner emulator.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${IX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${IX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${IX_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${IX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
