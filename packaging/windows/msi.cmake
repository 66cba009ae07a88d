# Builds the Windows Installer package from krampliki.wxs with wixl and
# msibuild (msitools):
#   cmake -D MSI=out.msi -D VERSION=1.0.0 -D PROGRAM=krampliki.exe -D ICON=mainicon.ico
#         -D WORK=folder -P msi.cmake
# CPack runs it for the windows-msi preset (msi_package.cmake); the MSI's
# checks run it too, for a later version of the same package.
#
# wixl 0.101 (Debian 12's) writes the package's texts in the code page of
# its own language setting and marks the database as having none, and it
# knows no RemoveFile element. So it writes them in Windows' Cyrillic code
# page (libgsf's WINDOWS_LANGUAGE), and msibuild then marks the database as
# being in that code page, gives the summary the package's language, and
# adds the row that removes the game's sound file at the removal.
cmake_minimum_required(VERSION 3.25)

foreach(name IN ITEMS MSI VERSION PROGRAM ICON WORK)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "msi.cmake needs -D ${name}=...")
  endif()
endforeach()
set(here ${CMAKE_CURRENT_LIST_DIR})
set(cyrillic ${CMAKE_COMMAND} -E env WINDOWS_LANGUAGE=ru)

# The version after this one, which the upgrade rules of krampliki.wxs name.
if(NOT VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "the version ${VERSION} is not MAJOR.MINOR.PATCH")
endif()
math(EXPR next_patch "${CMAKE_MATCH_3} + 1")
set(next_version ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${next_patch})

# wixl finds the files it packs by their names in the folder it runs in.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${PROGRAM} ${WORK}/krampliki.exe)
file(COPY_FILE ${ICON} ${WORK}/mainicon.ico)
execute_process(
  COMMAND ${cyrillic} wixl --arch x64 --output package.msi
    -D Version=${VERSION} -D NextVersion=${next_version} -D Program=krampliki.exe -D Icon=mainicon.ico
    ${here}/krampliki.wxs
  WORKING_DIRECTORY ${WORK} COMMAND_ERROR_IS_FATAL ANY)

# The summary as wixl wrote it, but for its language ("x64;1033").
execute_process(COMMAND msiinfo suminfo ${WORK}/package.msi
  OUTPUT_VARIABLE summary COMMAND_ERROR_IS_FATAL ANY)
foreach(field IN ITEMS Subject Author "Revision number \\(UUID\\)")
  if(NOT summary MATCHES "\n?${field}: ([^\n]*)")
    message(FATAL_ERROR "msiinfo shows no ${field} of the package:\n${summary}")
  endif()
  list(APPEND summary_fields "${CMAKE_MATCH_1}")
endforeach()
list(GET summary_fields 0 subject)
list(GET summary_fields 1 author)
list(GET summary_fields 2 package_code)

execute_process(
  COMMAND ${cyrillic} msibuild ${WORK}/package.msi
    -i ${here}/_ForceCodepage.idt -i ${here}/RemoveFile.idt
    -s ${subject} ${author} "x64;1049" ${package_code}
  COMMAND_ERROR_IS_FATAL ANY)
file(COPY_FILE ${WORK}/package.msi ${MSI})
