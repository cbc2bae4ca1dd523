# Installed layout. On Windows the executable and its help file go to bin/ together;
# elsewhere they share a private directory, as the program looks for the help file
# beside itself, and bin/ holds a link to it. An installed copy keeps its settings in the
# per-user directory.
include(GNUInstallDirs)

if(WIN32)
    install(TARGETS tsifrolov RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${TSIF_RUNTIME_DIR}/Tsifrolov.chm DESTINATION ${CMAKE_INSTALL_BINDIR} OPTIONAL)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_NAME tsifrolov)
    include(CPack)
    return()
endif()

set(TSIF_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/tsifrolov)
# Where the executable goes; the installed-copy marker below is found from there.
set(TSIF_EXE_DESTINATION ${TSIF_PRIVATE_DIR})
install(TARGETS tsifrolov RUNTIME DESTINATION ${TSIF_EXE_DESTINATION})
install(FILES ${TSIF_RUNTIME_DIR}/Tsifrolov.chm DESTINATION ${TSIF_PRIVATE_DIR} OPTIONAL)
install(CODE "
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(CREATE_LINK ../${TSIF_PRIVATE_DIR}/tsifrolov
         \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tsifrolov\" SYMBOLIC)")

# An installed copy knows itself by this file and keeps its settings only in the per-user
# directory, so that root's copy writes nothing under the prefix. The program looks for it
# by a path relative to its own directory, which holds for any prefix and DESTDIR.
set(TSIF_INSTALL_MARKER_DIR ${CMAKE_INSTALL_DATADIR}/tsifrolov)
cmake_path(ABSOLUTE_PATH TSIF_EXE_DESTINATION BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE _tsif_exe_dir)
cmake_path(ABSOLUTE_PATH TSIF_INSTALL_MARKER_DIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE _tsif_marker_dir)
file(RELATIVE_PATH _tsif_marker ${_tsif_exe_dir} ${_tsif_marker_dir}/installed)
target_compile_definitions(tsif_support PRIVATE TSIF_INSTALL_MARKER="${_tsif_marker}")
install(FILES ${PROJECT_SOURCE_DIR}/cmake/installed DESTINATION ${TSIF_INSTALL_MARKER_DIR})

configure_file(${PROJECT_SOURCE_DIR}/cmake/tsifrolov.desktop.in ${CMAKE_BINARY_DIR}/tsifrolov.desktop COPYONLY)
install(FILES ${CMAKE_BINARY_DIR}/tsifrolov.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/tsifrolov.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/tsifrolov.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tsifrolov)
set(CPACK_PACKAGE_VENDOR "Tsifrolov team")
set(CPACK_PACKAGE_CONTACT "${TSIF_CONTACT_EMAIL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Number-guessing duel against the computer or over the network (Russian)")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tsifrolov)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-open starts the mail program for the About box's link; Qt's own translations
# localise its dialogs. The help needs neither: the program shows it itself (libchm1
# comes in through the shared-library dependencies).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n")
# Distributions ship stripped binaries; the debug build stays in the build tree.
set(CPACK_STRIP_FILES ON)
set(TSIF_PACKAGE_PRIVATE_DIR ${CPACK_PACKAGING_INSTALL_PREFIX}/${TSIF_PRIVATE_DIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/postrm.in ${CMAKE_BINARY_DIR}/debian/postrm @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_BINARY_DIR}/debian/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
