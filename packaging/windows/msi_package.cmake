# Run by CPack's External generator (the windows-msi package preset) once it
# has laid the installed files out in CPACK_TEMPORARY_DIRECTORY: builds the
# Windows Installer package from them (msi.cmake) and hands it back to CPack,
# which puts it beside the other packages.
set(msi ${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.msi)
execute_process(
  COMMAND ${CMAKE_COMMAND} -D MSI=${msi} -D VERSION=${CPACK_PACKAGE_VERSION}
    -D PROGRAM=${CPACK_TEMPORARY_DIRECTORY}/krampliki.exe -D ICON=${CPACK_KRAMPLIKI_MSI_ICON}
    -D WORK=${CPACK_TOPLEVEL_DIRECTORY}/wixl -P ${CMAKE_CURRENT_LIST_DIR}/msi.cmake
  COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_EXTERNAL_BUILT_PACKAGES ${msi})
