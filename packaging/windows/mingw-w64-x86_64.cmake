# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (POSIX thread model, which
# C++'s std::thread and std::mutex need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KS936_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KS936_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KS936_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KS936_MINGW_TRIPLET}-windres)

# Headers and libraries come from the MinGW sysroot and the prefixes given in
# CMAKE_PREFIX_PATH (the cross-built Qt); programs run at build time are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${KS936_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
