# The Linux install rules, and the package CPack makes from them: the Debian
# package (deb.cmake) or the RPM of Fedora, openSUSE and their relatives
# (rpm.cmake), as KRAMPLIKI_LINUX_PACKAGE says.
#
# Everything the desktop needs is named after the application id: the
# desktop entry (menus), the icons in the hicolor theme (menus, docks, task
# bars) and the AppStream file (software centres). The program's window
# carries the same id as its class, so a dock matches the running game to
# its entry.
include(GNUInstallDirs)

set(KRAMPLIKI_LINUX_PACKAGE DEB CACHE STRING
  "The family of Linux systems the files are laid out for, and the package made: DEB or RPM")
set_property(CACHE KRAMPLIKI_LINUX_PACKAGE PROPERTY STRINGS DEB RPM)
if(NOT KRAMPLIKI_LINUX_PACKAGE MATCHES "^(DEB|RPM)$")
  message(FATAL_ERROR "KRAMPLIKI_LINUX_PACKAGE is ${KRAMPLIKI_LINUX_PACKAGE}, not DEB or RPM")
endif()

set(id ${KRAMPLIKI_APP_ID})
set(here ${CMAKE_CURRENT_LIST_DIR})
set(made ${CMAKE_CURRENT_BINARY_DIR}/linux)

# The places the two families differ in. Debian keeps games in their own
# folder, which is on every user's PATH (though not on root's), and a
# package's copyright file and change log in its documentation folder;
# Fedora and openSUSE put games among the other programs, the licence in a
# folder of licences, and the change log into the package's own header.
if(KRAMPLIKI_LINUX_PACKAGE STREQUAL "DEB")
  set(program_dir games)
  set(copyright_dir ${CMAKE_INSTALL_DOCDIR})
else()
  set(program_dir ${CMAKE_INSTALL_BINDIR})
  set(copyright_dir ${CMAKE_INSTALL_DATADIR}/licenses/${CMAKE_PROJECT_NAME})
endif()

install(TARGETS krampliki RUNTIME DESTINATION ${program_dir})

# The packages install where `cmake --install` does (their presets say
# /usr). The entry names the program by its full path: some session
# managers leave Debian's games folder off the PATH their menus start
# programs with.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(KRAMPLIKI_INSTALLED_PROGRAM ${CMAKE_INSTALL_PREFIX}/${program_dir}/krampliki)
configure_file(${here}/krampliki.desktop.in ${made}/${id}.desktop @ONLY)
install(FILES ${made}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${here}/krampliki.metainfo.xml.in ${made}/${id}.metainfo.xml @ONLY)
install(FILES ${made}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Made by tools/assets/generate.sh from the same drawing as the Windows icon.
set(icon_sizes 48 64 128 256)
foreach(size IN LISTS icon_sizes)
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
install(FILES ${made}/copyright DESTINATION ${copyright_dir})

# The manual page, compressed the way both families keep them: gzip -9
# without a name or time stamp, so the same sources give the same bytes.
function(krampliki_gzip file)
  execute_process(COMMAND gzip -9nkf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip could not compress ${file}")
  endif()
endfunction()
configure_file(${here}/krampliki.6.in ${made}/krampliki.6 @ONLY)
krampliki_gzip(${made}/krampliki.6)
install(FILES ${made}/krampliki.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The program without its debugging symbols.
set(CPACK_STRIP_FILES ON)

if(KRAMPLIKI_LINUX_PACKAGE STREQUAL "DEB")
  include(${here}/deb.cmake)
else()
  include(${here}/rpm.cmake)
endif()
