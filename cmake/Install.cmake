# SPDX-License-Identifier: GPL-3.0-or-later
# Installed layout on Linux (Windows has cmake/windows/Package.cmake): Debian's layout
# for games, the command in games/, data under share/games/. The program looks for its
# help file beside itself, so the executable proper lives in a private directory that
# also holds a link to the help file, and games/ holds the command that starts it. An
# installed copy keeps its settings in the per-user directory. The Debian package
# (debian/) is built from this install.
include(GNUInstallDirs)

# Relative to the prefix.
set(TSIF_INSTALL_GAMESDIR games CACHE STRING "Directory of the command that starts the executable")
set(TSIF_INSTALL_PRIVATEDIR lib/games/tsifrolov CACHE STRING "Directory of the executable itself")
set(TSIF_INSTALL_DATADIR share/games/tsifrolov CACHE STRING "Directory of the help file")
set(TSIF_MAINTAINER_NAME "Tsifrolov team" CACHE STRING "Name of the package's maintainer")
# Empty, the metainfo names no web page and no screenshots (they would be under it).
set(TSIF_HOMEPAGE "" CACHE STRING "The game's web page (empty: none)")
set(TSIF_PACKAGE_DATE "2026-12-22" CACHE STRING "Release date of this version (YYYY-MM-DD)")

# A relative link from directory FROM_DIR (relative to the prefix) to TARGET (same).
function(tsif_relative_link out from_dir target)
    file(RELATIVE_PATH rel /prefix/${from_dir} /prefix/${target})
    set(${out} ${rel} PARENT_SCOPE)
endfunction()

# Links are made in the build tree and installed as files, so the install manifest
# lists them with everything else.
set(links ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${links}/private)
tsif_relative_link(to_help ${TSIF_INSTALL_PRIVATEDIR} ${TSIF_INSTALL_DATADIR}/Tsifrolov.chm)
file(CREATE_LINK ${to_help} ${links}/private/Tsifrolov.chm SYMBOLIC)
# The command starts the executable through authbind; it finds it relative to itself,
# which holds for any prefix and DESTDIR.
tsif_relative_link(TSIF_LAUNCH_TARGET ${TSIF_INSTALL_GAMESDIR} ${TSIF_INSTALL_PRIVATEDIR}/tsifrolov)
configure_file(${PROJECT_SOURCE_DIR}/cmake/tsifrolov.launcher.in ${links}/games/tsifrolov @ONLY)

install(TARGETS tsifrolov RUNTIME DESTINATION ${TSIF_INSTALL_PRIVATEDIR})
# The network module is loaded only from beside the executable; a library, not a program.
install(TARGETS tsifrolov-net LIBRARY DESTINATION ${TSIF_INSTALL_PRIVATEDIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The help file's reader, run by the executable from beside itself.
install(TARGETS tsifrolov-help RUNTIME DESTINATION ${TSIF_INSTALL_PRIVATEDIR})
install(PROGRAMS ${links}/games/tsifrolov DESTINATION ${TSIF_INSTALL_GAMESDIR})
if(TARGET tsif_help)
    install(FILES ${TSIF_RUNTIME_DIR}/Tsifrolov.chm DESTINATION ${TSIF_INSTALL_DATADIR})
    install(FILES ${links}/private/Tsifrolov.chm DESTINATION ${TSIF_INSTALL_PRIVATEDIR})
endif()

# An installed copy knows itself by this file and keeps its settings only in the per-user
# directory, so that root's copy writes nothing under the prefix. The program looks for it
# by a path relative to its own directory, which holds for any prefix and DESTDIR.
cmake_path(ABSOLUTE_PATH TSIF_INSTALL_PRIVATEDIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE _tsif_exe_dir)
cmake_path(ABSOLUTE_PATH TSIF_INSTALL_DATADIR BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE _tsif_marker_dir)
file(RELATIVE_PATH _tsif_marker ${_tsif_exe_dir} ${_tsif_marker_dir}/installed)
target_compile_definitions(tsif_base PRIVATE TSIF_INSTALL_MARKER="${_tsif_marker}")
install(FILES ${PROJECT_SOURCE_DIR}/cmake/installed DESTINATION ${TSIF_INSTALL_DATADIR})

# The desktop entry and the metainfo carry the application's id as their names. The web
# page and the screenshots published under it (the images of docs/) only where there is one.
set(TSIF_METAINFO_WEB "")
if(TSIF_HOMEPAGE)
    string(CONFIGURE [[
  <url type="homepage">@TSIF_HOMEPAGE@</url>
  <screenshots>
    <screenshot type="default">
      <caption>A game against the computer</caption>
      <caption xml:lang="ru">Игра с компьютером</caption>
      <image>@TSIF_HOMEPAGE@/screenshots/screenshot-game.png</image>
    </screenshot>
    <screenshot>
      <caption>Two copies after a network game, with the chat</caption>
      <caption xml:lang="ru">Две копии после игры по сети, с чатом</caption>
      <image>@TSIF_HOMEPAGE@/screenshots/screenshot-network.png</image>
    </screenshot>
  </screenshots>
]] TSIF_METAINFO_WEB @ONLY)
endif()
if(NOT TSIF_APP_ID STREQUAL TSIF_DEFAULT_APP_ID)
    string(APPEND TSIF_METAINFO_WEB "  <replaces>\n    <id>${TSIF_DEFAULT_APP_ID}</id>\n  </replaces>\n")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/tsifrolov.desktop.in ${CMAKE_BINARY_DIR}/${TSIF_APP_ID}.desktop COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/tsifrolov.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${TSIF_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TSIF_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${TSIF_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${PROJECT_SOURCE_DIR}/ui/icons/tsifrolov.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS TSIF_ICON_SIZES)
    install(FILES ${TSIF_ICON_DIR}/tsifrolov-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME tsifrolov.png)
endforeach()

# Manual pages are installed compressed, as Debian wants them; -n keeps the name and
# time out, so the same sources give the same package.
set(gz_outputs)
foreach(page tsifrolov tsifrolov.ru)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/man/${page}.6.in ${CMAKE_BINARY_DIR}/man/${page}.6 @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.6.gz
        COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${CMAKE_BINARY_DIR}/man/${page}.6 ${CMAKE_BINARY_DIR}/man/${page}.6.gz
        DEPENDS ${CMAKE_BINARY_DIR}/man/${page}.6 VERBATIM)
    list(APPEND gz_outputs ${CMAKE_BINARY_DIR}/man/${page}.6.gz)
endforeach()
add_custom_target(tsif_package_docs ALL DEPENDS ${gz_outputs})
install(FILES ${CMAKE_BINARY_DIR}/man/tsifrolov.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/man/tsifrolov.ru.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man6
        RENAME tsifrolov.6.gz)
