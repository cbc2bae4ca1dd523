# SPDX-License-Identifier: GPL-3.0-or-later
# Every icon file is made from ui/icons/tsifrolov.svg at build time: the PNG of each size
# (rsvg-convert, Debian package librsvg2-bin; the digits are DejaVu Sans Bold from
# fonts-dejavu-core), the window icon's stored pixels at 32 and 64 and, for Windows, the
# executable's and the installer's .ico (cmake/icon_files.py). They land in
# ${TSIF_ICON_DIR}, the folder the resources, the help and the install take them from;
# the target tsif_icons makes them. The same SVG, renderer and font give the same bytes.
find_program(TSIF_RSVG_CONVERT rsvg-convert)
find_package(Python3 COMPONENTS Interpreter)
if(NOT TSIF_RSVG_CONVERT OR NOT Python3_Interpreter_FOUND)
    message(FATAL_ERROR "The icons are made at build time: install rsvg-convert (Debian package librsvg2-bin) and python3")
endif()

set(TSIF_ICON_DIR ${CMAKE_BINARY_DIR}/ui/icons)
set(TSIF_ICON_SIZES 16 22 24 32 48 64 128 256)
file(MAKE_DIRECTORY ${TSIF_ICON_DIR})
set(_svg ${PROJECT_SOURCE_DIR}/ui/icons/tsifrolov.svg)
set(_tool ${PROJECT_SOURCE_DIR}/cmake/icon_files.py)
set(_icons)
foreach(size IN LISTS TSIF_ICON_SIZES)
    add_custom_command(OUTPUT ${TSIF_ICON_DIR}/tsifrolov-${size}.png
        COMMAND ${TSIF_RSVG_CONVERT} --width ${size} --height ${size} --format png
                --output ${TSIF_ICON_DIR}/tsifrolov-${size}.png ${_svg}
        DEPENDS ${_svg} VERBATIM)
    list(APPEND _icons ${TSIF_ICON_DIR}/tsifrolov-${size}.png)
endforeach()
# The 32-pixel one is also the plain name that the help pages and the resources use.
add_custom_command(OUTPUT ${TSIF_ICON_DIR}/tsifrolov.png
    COMMAND ${CMAKE_COMMAND} -E copy ${TSIF_ICON_DIR}/tsifrolov-32.png ${TSIF_ICON_DIR}/tsifrolov.png
    DEPENDS ${TSIF_ICON_DIR}/tsifrolov-32.png VERBATIM)
list(APPEND _icons ${TSIF_ICON_DIR}/tsifrolov.png)
foreach(size 32 64)
    add_custom_command(OUTPUT ${TSIF_ICON_DIR}/tsifrolov-${size}.rgba
        COMMAND ${Python3_EXECUTABLE} ${_tool} rgba ${TSIF_ICON_DIR}/tsifrolov-${size}.png
                ${TSIF_ICON_DIR}/tsifrolov-${size}.rgba
        DEPENDS ${TSIF_ICON_DIR}/tsifrolov-${size}.png ${_tool} VERBATIM)
    list(APPEND _icons ${TSIF_ICON_DIR}/tsifrolov-${size}.rgba)
endforeach()
if(WIN32)
    set(_ico_pngs)
    foreach(size 16 32 48 256)
        list(APPEND _ico_pngs ${TSIF_ICON_DIR}/tsifrolov-${size}.png)
    endforeach()
    add_custom_command(OUTPUT ${TSIF_ICON_DIR}/tsifrolov.ico
        COMMAND ${Python3_EXECUTABLE} ${_tool} ico ${TSIF_ICON_DIR}/tsifrolov.ico ${_ico_pngs}
        DEPENDS ${_ico_pngs} ${_tool} VERBATIM)
    list(APPEND _icons ${TSIF_ICON_DIR}/tsifrolov.ico)
endif()
add_custom_target(tsif_icons ALL DEPENDS ${_icons})
