# SPDX-License-Identifier: GPL-3.0-or-later
# tsif_add_test(NAME <name> SOURCES <files...> LIBS <targets...> [UNIT])
# A Qt Test executable registered with CTest, headless through the offscreen platform.
# UNIT marks a test that sends nothing over a network and needs no display or other
# process of its own (label "unit"): those are the ones a package build runs, where
# TSIF_UNIT_TESTS_ONLY builds no others. On
# Linux it runs in a network namespace of its own with only loopback (tsif_netns_run), where
# the test command may make one (as root), so nothing a test sends leaves the machine.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT TARGET tsif_netns_run)
    add_executable(tsif_netns_run ${PROJECT_SOURCE_DIR}/tests/netns/netns_run.cpp)
    set_target_properties(tsif_netns_run PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endif()
function(tsif_add_test)
    cmake_parse_arguments(T "UNIT" "NAME" "SOURCES;LIBS" ${ARGN})
    if(TSIF_UNIT_TESTS_ONLY AND NOT T_UNIT)
        # Still a target, for what the caller sets on it, but neither built nor run.
        add_executable(${T_NAME} EXCLUDE_FROM_ALL ${T_SOURCES})
        target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
        return()
    endif()
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    if(TARGET tsif_netns_run)
        add_test(NAME ${T_NAME} COMMAND tsif_netns_run $<TARGET_FILE:${T_NAME}>)
    else()
        add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    endif()
    set(env "QT_QPA_PLATFORM=offscreen;QT_QPA_PLATFORMTHEME=;LANG=C.UTF-8")
    if(TSIF_SANITIZE)
        list(APPEND env
            "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
            "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
    if(T_UNIT)
        set_tests_properties(${T_NAME} PROPERTIES LABELS unit)
    endif()
endfunction()
