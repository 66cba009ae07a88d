# The Linux install rules and the Debian package.
#
# Everything the desktop needs is named after the application id: the
# desktop entry (menus), the icons in the hicolor theme (menus, docks, task
# bars) and the AppStream file (software centres). The program's window
# carries the same id as its class, so a dock matches the running game to
# its entry.
include(GNUInstallDirs)

set(id ${KRAMPLIKI_APP_ID})
set(here ${CMAKE_CURRENT_LIST_DIR})
set(made ${CMAKE_CURRENT_BINARY_DIR}/linux)

# Debian keeps games in their own folder, which is on every user's PATH
# (though not on root's).
install(TARGETS krampliki RUNTIME DESTINATION games)

configure_file(${here}/krampliki.desktop.in ${made}/${id}.desktop @ONLY)
install(FILES ${made}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${here}/krampliki.metainfo.xml.in ${made}/${id}.metainfo.xml @ONLY)
install(FILES ${made}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Made by tools/assets/generate.sh from the same drawing as the Windows icon.
foreach(size IN ITEMS 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/krampliki-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${id}.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/krampliki.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${id}.svg)

# The copyright file carries the licence of the fonts built into the program
# in full, as that licence asks: its text, indented the way the machine-
# readable format wants it (an empty line becomes " .").
file(READ ${PROJECT_SOURCE_DIR}/assets/fonts/LICENSE-ParaType.txt font_license)
string(REGEX REPLACE "^.*License: ParaType-Free-Font-License\n" "" font_license "${font_license}")
string(REGEX REPLACE "[ \t]+\n" "\n" font_license "${font_license}")
string(STRIP "${font_license}" font_license)
string(REGEX REPLACE "\n\n" "\n.\n" font_license "${font_license}")
string(REPLACE "\n" "\n " font_license "${font_license}")
set(FONT_LICENSE_TEXT " ${font_license}")
set(KRAMPLIKI_CONTACT ${CPACK_PACKAGE_CONTACT})
configure_file(${here}/copyright.in ${made}/copyright @ONLY)

# The change log and the manual page, compressed the way Debian keeps them:
# gzip -9 without a name or time stamp, so the same sources give the same bytes.
configure_file(${here}/changelog.in ${made}/changelog @ONLY)
configure_file(${here}/krampliki.6.in ${made}/krampliki.6 @ONLY)
foreach(file IN ITEMS changelog krampliki.6)
  execute_process(COMMAND gzip -9nkf ${made}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${made}/${file}")
  endif()
endforeach()
install(FILES ${made}/copyright ${made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${made}/krampliki.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends from the libraries the program really links, by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program without its debugging symbols.
set(CPACK_STRIP_FILES ON)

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
