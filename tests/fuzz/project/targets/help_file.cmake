# SPDX-License-Identifier: GPL-3.0-or-later
# A help file's raw bytes through the reader process and its stream, as the help window
# reads them. The reader, under the sanitizers too, sits beside the target as it sits
# beside the game.
find_path(TSIF_CHM_INCLUDE_DIR chm_lib.h)
find_library(TSIF_CHM_LIBRARY chm)
find_path(TSIF_SECCOMP_INCLUDE_DIR seccomp.h)
find_library(TSIF_SECCOMP_LIBRARY seccomp)
add_executable(tsifrolov-help ${TSIF_ROOT}/help/chm_reader.cpp ${TSIF_ROOT}/help/reader_sandbox.cpp
    ${TSIF_ROOT}/help/reader_open.cpp)
target_include_directories(tsifrolov-help SYSTEM PRIVATE ${TSIF_CHM_INCLUDE_DIR} ${TSIF_SECCOMP_INCLUDE_DIR})
target_link_libraries(tsifrolov-help PRIVATE ${TSIF_CHM_LIBRARY} ${TSIF_SECCOMP_LIBRARY})
target_compile_options(tsifrolov-help PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=undefined)
target_link_options(tsifrolov-help PRIVATE -fsanitize=address,undefined)
set_target_properties(tsifrolov-help PROPERTIES AUTOMOC OFF)

tsif_add_fuzzer(NAME fuzz_help_file
    SOURCES tests/fuzz/help/help_file_fuzzer.cpp help/chm_archive.cpp help/chm_stream.cpp
            help/help_content.cpp)
set_target_properties(fuzz_help_file PROPERTIES AUTOMOC OFF)
add_dependencies(fuzz_help_file tsifrolov-help)
