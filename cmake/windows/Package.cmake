# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build's two forms, from the target windows_package:
#   tsifrolov-<version>-windows-x64.zip    a portable folder: settings beside the exe,
#                                           as a copied folder keeps them on Linux;
#   tsifrolov-<version>-windows-x64-setup.exe  an NSIS installer: Start-menu entry,
#                                           uninstaller, per-user settings.
# The folder holds the game, its network DLL and help file, the four Qt DLLs with the
# two plugins the game loads (qtbase 6.4 has no windeployqt), and MinGW's runtime.

set(TSIF_WIN_NAME tsifrolov-${PROJECT_VERSION}-windows-x64)
set(TSIF_WIN_FOLDER ${CMAKE_BINARY_DIR}/${TSIF_WIN_NAME})
set(TSIF_WIN_ZIP ${CMAKE_BINARY_DIR}/${TSIF_WIN_NAME}.zip)
set(TSIF_WIN_SETUP ${CMAKE_BINARY_DIR}/${TSIF_WIN_NAME}-setup.exe)

# The installer puts this file beside the executable; a portable folder has none. An
# installed copy keeps its settings in %LOCALAPPDATA%\Цифролов, not under Program Files.
target_compile_definitions(tsif_base PRIVATE TSIF_INSTALL_MARKER="installed")

# MinGW's runtime, where its compiler keeps it.
set(TSIF_WIN_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        foreach(dir /usr/${CMAKE_LIBRARY_ARCHITECTURE}/lib /usr/x86_64-w64-mingw32/lib)
            if(EXISTS ${dir}/${dll})
                set(path ${dir}/${dll})
            endif()
        endforeach()
    endif()
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "MinGW runtime ${dll} not found")
    endif()
    list(APPEND TSIF_WIN_RUNTIME ${path})
endforeach()

set(_help)
if(TARGET tsif_help)
    set(_help ${TSIF_RUNTIME_DIR}/Tsifrolov.chm)
endif()
set(_binary_names tsifrolov.exe tsifrolov-net.dll Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll
    libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll
    platforms/qwindows.dll styles/qwindowsvistastyle.dll)
list(TRANSFORM _binary_names PREPEND ${TSIF_WIN_FOLDER}/ OUTPUT_VARIABLE _binaries)
# The ZIP's members named one by one, in this order: a folder read from the disk comes
# in whatever order the file system keeps.
set(_members ${_binary_names} LICENSE)
if(_help)
    list(APPEND _members Tsifrolov.chm)
endif()
list(TRANSFORM _members PREPEND ${TSIF_WIN_NAME}/)
# Info-ZIP's zip, for -X: no extra fields with the files' access and change times and
# owners (what cmake -E tar writes), only the modification time, which is set below.
find_program(TSIF_ZIP zip REQUIRED)
add_custom_command(OUTPUT ${TSIF_WIN_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TSIF_WIN_FOLDER}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TSIF_WIN_FOLDER}/platforms ${TSIF_WIN_FOLDER}/styles
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:tsifrolov> $<TARGET_FILE:tsifrolov-net> ${_help}
            $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::Network>
            ${TSIF_WIN_RUNTIME} ${PROJECT_SOURCE_DIR}/LICENSE ${TSIF_WIN_FOLDER}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${TSIF_WIN_FOLDER}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${TSIF_WIN_FOLDER}/styles
    # Debug information stays in the build: the folder is about 60 MB with it, 27 MB without.
    # strip rewrites each PE header's time stamp: the build's one time goes there, so
    # that two builds of one commit give the same files.
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TSIF_SOURCE_DATE_EPOCH}
            ${CMAKE_STRIP} --strip-unneeded ${_binaries}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${TSIF_WIN_ZIP}
    # Every member with the build's one time, in UTC (a ZIP keeps local DOS times).
    COMMAND touch -d @${TSIF_SOURCE_DATE_EPOCH} ${_members}
    COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${TSIF_ZIP} -q -X ${TSIF_WIN_ZIP} ${_members}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS tsifrolov tsifrolov-net ${_help} ${PROJECT_SOURCE_DIR}/LICENSE ${TSIF_SOURCE_DATE_EPOCH_FILE}
    COMMENT "The portable folder ${TSIF_WIN_NAME} and its ZIP"
    VERBATIM)
set(_outputs ${TSIF_WIN_ZIP})

find_program(TSIF_MAKENSIS makensis)
if(TSIF_MAKENSIS)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/installer.nsi.in ${CMAKE_BINARY_DIR}/installer.nsi @ONLY)
    add_custom_command(OUTPUT ${TSIF_WIN_SETUP}
        COMMAND ${TSIF_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${CMAKE_BINARY_DIR}/installer.nsi
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
        DEPENDS ${TSIF_WIN_ZIP} ${CMAKE_BINARY_DIR}/installer.nsi
        COMMENT "The installer ${TSIF_WIN_NAME}-setup.exe"
        VERBATIM)
    list(APPEND _outputs ${TSIF_WIN_SETUP})
else()
    message(WARNING "makensis (Debian package nsis) not found: no installer, the ZIP only")
endif()
add_custom_target(windows_package ALL DEPENDS ${_outputs})
