# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the help pages into Tsifrolov.chm beside the executable. chmcmd comes with
# Debian's fp-utils; without it the program builds all the same, with no help file.
find_program(TSIF_CHMCMD chmcmd)
find_program(TSIF_ICONV iconv)
find_program(TSIF_PERL perl)

set(_help_src ${CMAKE_CURRENT_LIST_DIR}/pages)
set(_help_stage ${CMAKE_CURRENT_BINARY_DIR}/help)
set(TSIF_HELP_FILE ${TSIF_RUNTIME_DIR}/Tsifrolov.chm)

# The pages are those of the project's [FILES] section, taken from this folder or, for
# the program's icon, from the icons made at build time.
file(STRINGS ${_help_src}/Tsifrolov.hhp _help_lines)
set(_help_pages)
set(_in_files FALSE)
foreach(_line IN LISTS _help_lines)
    if(_line MATCHES "^\\[")
        string(COMPARE EQUAL "${_line}" "[FILES]" _in_files)
    elseif(_in_files AND NOT _line STREQUAL "")
        list(APPEND _help_pages ${_line})
    endif()
endforeach()
set(_help_sitemaps Tsifrolov.hhp Tsifrolov.hhc Tsifrolov.hhk)

if(NOT TSIF_CHMCMD OR NOT TSIF_ICONV OR NOT TSIF_PERL)
    message(WARNING "chmcmd (Debian package fp-utils), iconv or perl not found: building without the help file Tsifrolov.chm")
    return()
endif()

# Text goes in as Windows-1251 (help_recode.cmake says why); images and style sheets as
# they stand.
file(MAKE_DIRECTORY ${_help_stage})
set(_help_commands)
set(_help_deps ${CMAKE_CURRENT_LIST_DIR}/help_recode.cmake)
foreach(_f IN LISTS _help_pages _help_sitemaps)
    if(EXISTS ${_help_src}/${_f})
        set(_from ${_help_src}/${_f})
    elseif(_f MATCHES "^tsifrolov(-[0-9]+)?\\.png$")
        set(_from ${TSIF_ICON_DIR}/${_f})
    else()
        message(FATAL_ERROR "Help file ${_f} is listed in Tsifrolov.hhp but found neither in ${_help_src} nor among the icons")
    endif()
    if(_f MATCHES "\\.(html?|hhc|hhk|hhp)$")
        list(APPEND _help_commands COMMAND ${CMAKE_COMMAND} -DIN=${_from} -DOUT=${_help_stage}/${_f}
             -DICONV=${TSIF_ICONV} -P ${CMAKE_CURRENT_LIST_DIR}/help_recode.cmake)
    else()
        list(APPEND _help_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_from} ${_help_stage}/${_f})
    endif()
    list(APPEND _help_deps ${_from})
endforeach()

# chmcmd's own full-text index holds only ASCII words. Where CHMLib is at hand, the first
# compile numbers the topics, tsif_help_index writes the index with every word in the
# file's code page and names it in the staged project, the second compile packs it, and
# chmcmd's own index, packed again beside it, is renamed out of the way.
set(_help_index_commands)
set(_help_index_finish)
set(_help_index_deps)
set(_help_index_tool)
if(NOT WIN32 AND TSIF_CHM_LIBRARY)
    include(${CMAKE_CURRENT_LIST_DIR}/help_index_tool.cmake)
    tsif_add_help_index_tool(${PROJECT_SOURCE_DIR})
    # A build step, not part of the program: no sanitizer run here.
    target_compile_options(tsif_help_index PRIVATE -fno-sanitize=all)
    target_link_options(tsif_help_index PRIVATE -fno-sanitize=all)
    set_target_properties(tsif_help_index PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set(_help_index_tool tsif_help_index)
    set(_help_index_deps tsif_help_index)
elseif(WIN32)
    # The compiler of this build makes Windows programs: the tool is built for this
    # machine by a project of its own, with the host's compiler, Qt and CHMLib.
    include(ExternalProject)
    set(_help_host ${CMAKE_CURRENT_BINARY_DIR}/help-host)
    ExternalProject_Add(tsif_help_index_host
        SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/host
        BINARY_DIR ${_help_host}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS ${_help_host}/tsif_help_index
        # Its own build knows what is out of date: asked every time, it relinks only
        # when a source changed, and only then is the help file compiled again.
        BUILD_ALWAYS ON)
    set(_help_index_tool ${_help_host}/tsif_help_index)
    set(_help_index_deps tsif_help_index_host ${_help_host}/tsif_help_index)
endif()
if(_help_index_tool)
    set(_help_index_commands
        COMMAND ${TSIF_CHMCMD} --verbosity 1 Tsifrolov.hhp
        COMMAND ${_help_index_tool} ${_help_stage})
    set(_help_index_finish COMMAND ${_help_index_tool} --finish ${_help_stage})
endif()

add_custom_command(OUTPUT ${TSIF_HELP_FILE}
    ${_help_commands}
    ${_help_index_commands}
    COMMAND ${TSIF_CHMCMD} --verbosity 1 Tsifrolov.hhp
    ${_help_index_finish}
    # chmcmd stamps the compile's time into the file; the build's own time replaces it.
    COMMAND ${TSIF_PERL} ${PROJECT_SOURCE_DIR}/cmake/chm_pin_time.pl Tsifrolov.chm ${TSIF_SOURCE_DATE_EPOCH}
    COMMAND ${CMAKE_COMMAND} -E copy ${_help_stage}/Tsifrolov.chm ${TSIF_HELP_FILE}
    WORKING_DIRECTORY ${_help_stage}
    DEPENDS ${_help_deps} ${_help_index_deps} ${CMAKE_CURRENT_LIST_FILE} ${PROJECT_SOURCE_DIR}/cmake/chm_pin_time.pl
            ${TSIF_SOURCE_DATE_EPOCH_FILE}
    COMMENT "Compiling the help file Tsifrolov.chm"
    VERBATIM)
add_custom_target(tsif_help ALL DEPENDS ${TSIF_HELP_FILE})
add_dependencies(tsif_help tsif_icons)
message(STATUS "Help file: ${TSIF_HELP_FILE} (chmcmd: ${TSIF_CHMCMD})")
