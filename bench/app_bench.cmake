# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and memory of the shipped executable against a bare Qt window.
add_executable(startup_probe_bare startup_probe_bare.cpp)
target_link_libraries(startup_probe_bare PRIVATE Qt6::Widgets)
# The end point, loaded into both programs: neither carries a hook of its own.
add_library(first_paint_preload MODULE first_paint_preload.cpp)
target_link_libraries(first_paint_preload PRIVATE Qt6::Widgets)
add_executable(startup_bench startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE Qt6::Core)
target_compile_definitions(startup_bench PRIVATE TSIF_SHIPPED_DIR="$<TARGET_FILE_DIR:tsifrolov>"
                           TSIF_FIRST_PAINT_PRELOAD="$<TARGET_FILE:first_paint_preload>")
foreach(t startup_probe_bare startup_bench first_paint_preload)
    set_target_properties(${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench
                                         LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()
add_dependencies(startup_bench startup_probe_bare first_paint_preload tsifrolov)
if(TARGET tsif_help)
    add_dependencies(startup_bench tsif_help)
endif()
tsif_add_benchmark(startup_bench ON_X)
