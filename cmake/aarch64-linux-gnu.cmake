# Cross build of the Linux program for 64-bit ARM on Debian (package
# g++-aarch64-linux-gnu) against the arm64 libraries installed beside this
# machine's own (multiarch: libsdl2-dev:arm64 and the rest, see
# tools/install-deps.sh arm64).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(KRAMPLIKI_CROSS_TRIPLET aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${KRAMPLIKI_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${KRAMPLIKI_CROSS_TRIPLET}-g++)
# The multiarch folders (/usr/lib/aarch64-linux-gnu, its cmake/ and
# pkgconfig/) are where find_package and find_library look first.
set(CMAKE_LIBRARY_ARCHITECTURE ${KRAMPLIKI_CROSS_TRIPLET})

# Multiarch keeps both architectures under the one root, so the look-ups
# are not confined to a separate tree; pkg-config alone would answer with
# the host's libraries, so it reads the arm64 descriptions only.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${KRAMPLIKI_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# Programs built for ARM (tests run by CTest) run here through qemu's user
# mode; the arm64 dynamic loader and libraries are the multiarch ones.
find_program(KRAMPLIKI_QEMU qemu-aarch64-static)
if(KRAMPLIKI_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KRAMPLIKI_QEMU})
endif()
