# The Debian package, from the install rules of linux.cmake, which also
# ships the change log in the package's documentation folder.

configure_file(${here}/changelog.in ${made}/changelog @ONLY)
krampliki_gzip(${made}/changelog)
install(FILES ${made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${here}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME krampliki)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the program really links, by dpkg-shlibdeps:
# only those both families ship under one name (shared_packages.toml; the
# rest are linked into the program, platform/CMakeLists.txt).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What SDL needs to draw natively on Wayland, which it loads itself when
# it starts there (so dpkg-shlibdeps never sees it): EGL with Mesa's driver
# and OpenGL; and a cursor theme, without which SDL 2.26 crashes when the
# pointer first enters the window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libegl1, libegl-mesa0, libgl1-mesa-dri, libgl1, adwaita-icon-theme")

# A cross build is packaged for the architecture it builds for: the package
# takes Debian's name for it, and dpkg-shlibdeps, run by cpack, reads that
# architecture's libraries (DEB_HOST_ARCH picks their multiarch folder and
# the cross objdump) instead of this machine's.
if(CMAKE_CROSSCOMPILING)
  execute_process(COMMAND dpkg-architecture -t ${CMAKE_LIBRARY_ARCHITECTURE} -q DEB_HOST_ARCH
    OUTPUT_VARIABLE deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
  file(CONFIGURE OUTPUT ${made}/cpack_host_arch.cmake
    CONTENT "set(ENV{DEB_HOST_ARCH} ${deb_arch})\n")
  set(CPACK_PROJECT_CONFIG_FILE ${made}/cpack_host_arch.cmake)
endif()
