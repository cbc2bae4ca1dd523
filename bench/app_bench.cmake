# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and memory of the shipped executable against a bare Qt window.
add_executable(startup_probe_bare startup_probe_bare.cpp)
target_link_libraries(startup_probe_bare PRIVATE Qt6::Widgets)
add_executable(startup_bench startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE Qt6::Core)
target_compile_definitions(startup_bench PRIVATE TSIF_SHIPPED_DIR="$<TARGET_FILE_DIR:tsifrolov>")
foreach(t startup_probe_bare startup_bench)
    set_target_properties(${t} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endforeach()
add_dependencies(startup_bench startup_probe_bare tsifrolov)
tsif_add_benchmark(startup_bench)
