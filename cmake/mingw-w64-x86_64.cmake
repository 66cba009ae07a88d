# Cross build of the 64-bit Windows program on Debian with mingw-w64
# (packages g++-mingw-w64-x86-64 and binutils-mingw-w64-x86-64).
# The program starts no threads, so the compiler's default thread model
# serves; the runtime is linked in statically so that the .exe needs no DLL
# beside it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KRAMPLIKI_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KRAMPLIKI_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${KRAMPLIKI_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${KRAMPLIKI_MINGW_PREFIX}-windres)

# Libraries and headers come from the target's tree only; programs (the
# build's own tools) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${KRAMPLIKI_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into the .exe itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# The header-only libraries (toml++, stb_truetype) are the host's, since
# Debian packages them for the host only. Adding /usr/include to the cross
# compiler's search path would put glibc's C headers in front of mingw's, so
# just those headers are copied into the build tree and the look-ups of
# widgets/ are pointed at the copy. A try_compile project needs none of this.
if(NOT CMAKE_IN_TRY_COMPILE)
  set(host_headers "${CMAKE_BINARY_DIR}/host_headers")
  foreach(header IN ITEMS /usr/include/toml++ /usr/include/stb/stb_truetype.h)
    if(NOT EXISTS ${header})
      message(FATAL_ERROR "${header} is missing: run tools/install-deps.sh windows")
    endif()
  endforeach()
  file(COPY /usr/include/toml++ DESTINATION ${host_headers})
  file(COPY /usr/include/stb/stb_truetype.h DESTINATION ${host_headers}/stb)
  set(TOMLPLUSPLUS_INCLUDE_DIR ${host_headers} CACHE PATH "toml++, copied from the host" FORCE)
  set(STB_INCLUDE_DIR ${host_headers}/stb CACHE PATH "stb_truetype, copied from the host" FORCE)
  unset(host_headers)
endif()
