# SPDX-License-Identifier: GPL-3.0-or-later
# Help and About tests.
tsif_add_test(NAME support_help_launcher SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_launcher_test.cpp LIBS tsif_support UNIT)
tsif_add_test(NAME support_help_content SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_content_test.cpp LIBS tsif_support UNIT)
tsif_add_test(NAME support_about SOURCES ${CMAKE_CURRENT_LIST_DIR}/about_test.cpp LIBS tsif_support tsif_version UNIT)

# The compiled help file exists only where chmcmd was found; the help window and its
# reader only where the help is not the system's viewer.
if(TARGET tsif_help AND NOT WIN32)
    tsif_add_test(NAME support_help_file
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_file_test.cpp ${PROJECT_SOURCE_DIR}/support/help_index_format.cpp
        LIBS tsif_support UNIT)
    target_compile_definitions(support_help_file PRIVATE
        TSIF_HELP_FILE="${TSIF_RUNTIME_DIR}/Tsifrolov.chm"
        TSIF_HELP_SOURCES="${PROJECT_SOURCE_DIR}/support/help")
    add_dependencies(support_help_file tsif_help tsif_test_help_reader)

    # A second, small help file of its own for what the game's pages do not hold:
    # links out of the file, local and remote images, a page in a folder, pages in UTF-8.
    set(_fixture_src ${CMAKE_CURRENT_LIST_DIR}/help_fixture)
    set(_fixture_stage ${CMAKE_CURRENT_BINARY_DIR}/help_fixture)
    file(GLOB_RECURSE _fixture_files RELATIVE ${_fixture_src} CONFIGURE_DEPENDS ${_fixture_src}/*)
    set(_fixture_copies)
    set(_fixture_deps)
    foreach(_f IN LISTS _fixture_files)
        list(APPEND _fixture_copies COMMAND ${CMAKE_COMMAND} -E copy ${_fixture_src}/${_f} ${_fixture_stage}/${_f})
        list(APPEND _fixture_deps ${_fixture_src}/${_f})
    endforeach()
    file(MAKE_DIRECTORY ${_fixture_stage})
    add_custom_command(OUTPUT ${_fixture_stage}/fixture.chm
        ${_fixture_copies}
        COMMAND ${TSIF_CHMCMD} --verbosity 1 fixture.hhp
        WORKING_DIRECTORY ${_fixture_stage}
        DEPENDS ${_fixture_deps}
        COMMENT "Compiling the test help file fixture.chm"
        VERBATIM)
    add_custom_target(tsif_help_fixture DEPENDS ${_fixture_stage}/fixture.chm)

    # Damaged copies of the fixture, each with the one field that crashes or hangs CHMLib:
    # cases of the help window's test and seeds of the help file's fuzz target.
    set(TSIF_DAMAGED_HELP_DIR ${CMAKE_BINARY_DIR}/fuzz-seeds/fuzz_help_file)
    set(_damage
        whole.chm whole
        zero-window-size.chm zero_window
        zero-resets-per-window.chm zero_resets
        bad-lzx-version.chm lzx_version
        huge-reset-block-length.chm block_len=0xFFFFFFFFFFFFF000
        chunk-is-its-own-next.chm dir_loop
        empty-chunk-is-its-own-next.chm dir_loop_empty)
    set(_damage_commands)
    set(_damaged)
    while(_damage)
        list(POP_FRONT _damage _name _kind)
        list(APPEND _damage_commands COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_damaged_help.py
             ${_fixture_stage}/fixture.chm ${TSIF_DAMAGED_HELP_DIR}/${_name} ${_kind})
        list(APPEND _damaged ${TSIF_DAMAGED_HELP_DIR}/${_name})
    endwhile()
    file(MAKE_DIRECTORY ${TSIF_DAMAGED_HELP_DIR})
    add_custom_command(OUTPUT ${_damaged}
        ${_damage_commands}
        DEPENDS ${_fixture_stage}/fixture.chm ${CMAKE_CURRENT_LIST_DIR}/make_damaged_help.py
        COMMENT "Damaging copies of the test help file"
        VERBATIM)
    add_custom_target(tsif_damaged_help DEPENDS ${_damaged})
    # Both targets name fixture.chm; ordering them keeps a parallel make from running
    # chmcmd twice into the same file.
    add_dependencies(tsif_damaged_help tsif_help_fixture)

    tsif_add_test(NAME support_help_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_window_test.cpp LIBS tsif_support Qt6::GuiPrivate UNIT)
    target_compile_definitions(support_help_window PRIVATE
        TSIF_HELP_FILE="${TSIF_RUNTIME_DIR}/Tsifrolov.chm"
        TSIF_HELP_FIXTURE="${_fixture_stage}/fixture.chm"
        TSIF_DAMAGED_HELP="${TSIF_DAMAGED_HELP_DIR}")
    add_dependencies(support_help_window tsif_help tsif_help_fixture tsif_damaged_help tsif_test_help_reader)

    tsif_add_test(NAME support_help_page_bounds SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_page_bounds_test.cpp LIBS tsif_support)
    target_compile_definitions(support_help_page_bounds PRIVATE
        TSIF_HELP_FILE="${TSIF_RUNTIME_DIR}/Tsifrolov.chm"
        TSIF_HELP_SOURCES="${PROJECT_SOURCE_DIR}/support/help"
        TSIF_HELP_FIXTURE="${_fixture_stage}/fixture.chm")
    add_dependencies(support_help_page_bounds tsif_help tsif_help_fixture tsif_test_help_reader)
endif()

# The reader's sandbox, tried from inside the real reader by a probe loaded into it.
if(TARGET tsif_help AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_library(tsif_reader_probe MODULE ${CMAKE_CURRENT_LIST_DIR}/reader_probe.cpp)
    set_target_properties(tsif_reader_probe PROPERTIES AUTOMOC OFF PREFIX "")
    target_include_directories(tsif_reader_probe SYSTEM PRIVATE ${TSIF_CHM_INCLUDE_DIR})
    target_link_libraries(tsif_reader_probe PRIVATE ${CMAKE_DL_LIBS})
    tsif_add_test(NAME support_help_reader_sandbox
        SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_reader_sandbox_test.cpp LIBS tsif_support)
    target_compile_definitions(support_help_reader_sandbox PRIVATE
        TSIF_HELP_FILE="${TSIF_RUNTIME_DIR}/Tsifrolov.chm"
        TSIF_READER_PROBE="$<TARGET_FILE:tsif_reader_probe>")
    add_dependencies(support_help_reader_sandbox tsif_help tsif_test_help_reader tsif_reader_probe)
endif()
