# The Windows install rule and the two packages made from it.
#
# The installer parents run, made by CPack's NSIS generator with Debian's
# makensis from our own script template (NSIS.template.in, found through
# CMAKE_MODULE_PATH): 64-bit stubs, Russian pages, one shortcut straight in
# the Start menu, a desktop shortcut unless declined, and nothing of CMake's
# stock template's extras (PATH editing, component pages, a Start menu folder
# with an uninstall link).
#
# The Windows Installer package schools deploy, made by CPack's External
# generator (the windows-msi preset), which lays the installed files out and
# runs msi_package.cmake on them: wixl builds the package from krampliki.wxs.

# The one self-contained program, as it is, straight into the installation folder.
install(TARGETS krampliki RUNTIME DESTINATION .)

set(CPACK_GENERATOR NSIS)
# What people see: the folder under Program Files, the Start menu shortcut
# and the entry in the list of installed programs.
set(CPACK_NSIS_DISPLAY_NAME "Крамплики")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Крамплики")
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ${KRAMPLIKI_APP_ID})
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/assets/mainicon.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/assets/mainicon.ico)
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# The MSI, from the same installed files. CPack also leaves its description
# of them beside it (krampliki-VERSION-win64.json), which nothing here reads.
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_REQUESTED_VERSIONS 1.0)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/msi_package.cmake)
set(CPACK_KRAMPLIKI_MSI_ICON ${PROJECT_SOURCE_DIR}/assets/mainicon.ico)
