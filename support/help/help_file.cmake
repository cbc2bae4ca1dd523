# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles the help pages into Tsifrolov.chm beside the executable. chmcmd comes with
# Debian's fp-utils; without it the program builds all the same, with no help file.
find_program(TSIF_CHMCMD chmcmd)
find_program(TSIF_ICONV iconv)

set(_help_src ${CMAKE_CURRENT_LIST_DIR})
set(_help_stage ${CMAKE_CURRENT_BINARY_DIR}/help)
set(TSIF_HELP_FILE ${TSIF_RUNTIME_DIR}/Tsifrolov.chm)

# The pages are those of the project's [FILES] section. They go in as they stand (each
# page names its own charset); the project, contents and index are read in the code page
# of the file's language, Russian: 1251.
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

if(NOT TSIF_CHMCMD)
    message(WARNING "chmcmd not found (Debian package fp-utils): building without the help file Tsifrolov.chm")
    return()
endif()

file(MAKE_DIRECTORY ${_help_stage})
set(_help_commands)
set(_help_deps)
foreach(_f IN LISTS _help_pages)
    list(APPEND _help_commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_help_src}/${_f} ${_help_stage}/${_f})
    list(APPEND _help_deps ${_help_src}/${_f})
endforeach()
foreach(_f IN LISTS _help_sitemaps)
    if(TSIF_ICONV)
        list(APPEND _help_commands
            COMMAND ${TSIF_ICONV} -f UTF-8 -t WINDOWS-1251 -o ${_help_stage}/${_f} ${_help_src}/${_f})
    else()
        list(APPEND _help_commands COMMAND ${CMAKE_COMMAND} -E copy ${_help_src}/${_f} ${_help_stage}/${_f})
    endif()
    list(APPEND _help_deps ${_help_src}/${_f})
endforeach()
if(NOT TSIF_ICONV)
    message(WARNING "iconv not found: the help file's contents and index keep UTF-8 and show garbled in viewers")
endif()

add_custom_command(OUTPUT ${TSIF_HELP_FILE}
    ${_help_commands}
    COMMAND ${TSIF_CHMCMD} --verbosity 1 Tsifrolov.hhp
    COMMAND ${CMAKE_COMMAND} -E copy ${_help_stage}/Tsifrolov.chm ${TSIF_HELP_FILE}
    WORKING_DIRECTORY ${_help_stage}
    DEPENDS ${_help_deps} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Compiling the help file Tsifrolov.chm"
    VERBATIM)
add_custom_target(tsif_help ALL DEPENDS ${TSIF_HELP_FILE})
message(STATUS "Help file: ${TSIF_HELP_FILE} (chmcmd: ${TSIF_CHMCMD})")
