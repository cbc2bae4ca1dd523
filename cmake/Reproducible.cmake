# SPDX-License-Identifier: GPL-3.0-or-later
# The one time that goes into what the build makes (the help file's header, the times of
# the embedded resources), so that the same sources give the same files wherever and
# whenever they are built: SOURCE_DATE_EPOCH where the build sets it (dpkg-buildpackage
# takes it from debian/changelog), else the time of the last commit, else the date of
# debian/changelog's latest entry.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(TSIF_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE TSIF_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                        ERROR_QUIET)
    endif()
    if(NOT TSIF_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
        file(STRINGS ${PROJECT_SOURCE_DIR}/debian/changelog _tsif_trailer REGEX "^ -- " LIMIT_COUNT 1)
        string(REGEX REPLACE "^ -- [^>]*>  " "" _tsif_trailer "${_tsif_trailer}")
        execute_process(COMMAND date -u -d "${_tsif_trailer}" +%s
                        OUTPUT_VARIABLE TSIF_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
endif()
if(NOT TSIF_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "No build time: SOURCE_DATE_EPOCH is \"${TSIF_SOURCE_DATE_EPOCH}\"")
endif()
message(STATUS "Build time (SOURCE_DATE_EPOCH): ${TSIF_SOURCE_DATE_EPOCH}")
# Rewritten only when the time changes: whatever carries the time depends on it, so a build
# after a new commit stamps the new time instead of keeping files with the old one.
set(TSIF_SOURCE_DATE_EPOCH_FILE ${CMAKE_BINARY_DIR}/source_date_epoch.txt)
file(CONFIGURE OUTPUT ${TSIF_SOURCE_DATE_EPOCH_FILE} CONTENT "${TSIF_SOURCE_DATE_EPOCH}\n")

# The build's folder stays out of the binaries (debug information, and with it the build
# id, file names in macros), whatever its name: dpkg-buildflags maps it only where the
# path has no blank, and a plain build not at all.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${PROJECT_BINARY_DIR}" _tsif_binary_inside)
    if(NOT _tsif_binary_inside)
        add_compile_options("-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
    endif()
endif()

# MinGW's linker writes the time of the link into each PE header and a DLL's export
# table; strip puts SOURCE_DATE_EPOCH into the header later (cmake/windows/Package.cmake).
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_link_options(LINKER:--no-insert-timestamp)
endif()
