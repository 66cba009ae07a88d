# The RPM of Fedora, openSUSE and their relatives, from the install rules of
# linux.cmake, made by CPack's RPM generator with rpmbuild.

set(CPACK_GENERATOR RPM)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_SUMMARY "Mouse game for young children: ladybirds onto petals")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
# The game's own terms and the fonts' licence, by their SPDX names.
set(CPACK_RPM_PACKAGE_LICENSE "LicenseRef-proprietary AND ParaType-Free-Font-1.3")
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Games")
# Who made the package; rpmbuild fills the Packager tag from this macro.
set(CPACK_RPM_SPEC_MORE_DEFINE "%define packager ${CPACK_PACKAGE_CONTACT}")

configure_file(${here}/rpm-changelog.in ${made}/rpm-changelog @ONLY)
set(CPACK_RPM_CHANGELOG_FILE ${made}/rpm-changelog)

# Requires from the libraries the program links, by rpmbuild's own
# dependency generator, which reads them from the program.
set(CPACK_RPM_PACKAGE_AUTOREQ yes)

# Installed where the desktop looks for its entry and icons, and the
# program where the entry's Exec line names it (linux.cmake): not relocatable.
set(CPACK_PACKAGE_RELOCATABLE OFF)
set(share ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR})

# The licence is marked as one, so that a system installing without
# documentation keeps it.
set(CPACK_RPM_USER_FILELIST "%license ${CPACK_PACKAGING_INSTALL_PREFIX}/${copyright_dir}/copyright")

# The package owns its own files and its licence folder; the folders it puts
# them in belong to the system (the filesystem and hicolor-icon-theme packages).
list(TRANSFORM icon_sizes REPLACE "^[0-9]+$" "\\0x\\0" OUTPUT_VARIABLE icon_folders)
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
  ${share}/applications ${share}/metainfo ${share}/licenses ${share}/man ${share}/man/man6
  ${share}/icons ${share}/icons/hicolor)
foreach(folder IN LISTS icon_folders ITEMS scalable)
  list(APPEND CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    ${share}/icons/hicolor/${folder} ${share}/icons/hicolor/${folder}/apps)
endforeach()
