# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(tsif_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_launcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_content.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_about.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mail_link.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physical_memory.cpp
    ${CMAKE_CURRENT_LIST_DIR}/spoken_notice.cpp)

# Windows opens the help in its own viewer; elsewhere the program shows it in a window
# of its own. The file is read through CHMLib (Debian's libchm-dev) by a small program
# beside the executable, without Qt, so that a damaged file costs only that process.
if(WIN32)
    target_sources(tsif_support PRIVATE ${CMAKE_CURRENT_LIST_DIR}/system_help_viewer.cpp)
else()
    find_path(TSIF_CHM_INCLUDE_DIR chm_lib.h)
    find_library(TSIF_CHM_LIBRARY chm)
    if(NOT TSIF_CHM_INCLUDE_DIR OR NOT TSIF_CHM_LIBRARY)
        message(FATAL_ERROR "CHMLib not found: install Debian's libchm-dev (./tsif does)")
    endif()
    # The reader's sandbox: a seccomp filter through libseccomp (Debian's libseccomp-dev).
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        find_path(TSIF_SECCOMP_INCLUDE_DIR seccomp.h)
        find_library(TSIF_SECCOMP_LIBRARY seccomp)
        if(NOT TSIF_SECCOMP_INCLUDE_DIR OR NOT TSIF_SECCOMP_LIBRARY)
            message(FATAL_ERROR "libseccomp not found: install Debian's libseccomp-dev (./tsif does)")
        endif()
    endif()
    target_sources(tsif_support PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/chm_archive.cpp
        ${CMAKE_CURRENT_LIST_DIR}/chm_stream.cpp
        ${CMAKE_CURRENT_LIST_DIR}/help_window.cpp
        ${CMAKE_CURRENT_LIST_DIR}/page_bounds.cpp
        ${CMAKE_CURRENT_LIST_DIR}/page_accessible.cpp)
    add_executable(tsifrolov-help ${CMAKE_CURRENT_LIST_DIR}/chm_reader.cpp
        ${CMAKE_CURRENT_LIST_DIR}/reader_sandbox.cpp ${CMAKE_CURRENT_LIST_DIR}/reader_open.cpp)
    set_target_properties(tsifrolov-help PROPERTIES AUTOMOC OFF)
    target_include_directories(tsifrolov-help SYSTEM PRIVATE ${TSIF_CHM_INCLUDE_DIR})
    target_link_libraries(tsifrolov-help PRIVATE ${TSIF_CHM_LIBRARY})
    if(TSIF_SECCOMP_LIBRARY)
        target_include_directories(tsifrolov-help SYSTEM PRIVATE ${TSIF_SECCOMP_INCLUDE_DIR})
        target_link_libraries(tsifrolov-help PRIVATE ${TSIF_SECCOMP_LIBRARY})
    endif()
endif()

# The help file, compiled beside the executable.
include(${CMAKE_CURRENT_LIST_DIR}/help/help_file.cmake)
