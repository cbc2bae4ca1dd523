# SPDX-License-Identifier: GPL-3.0-or-later
# The first F1 against the same help window empty. The probe sits beside the help file and
# its reader, as the game does.
find_package(Qt6 REQUIRED COMPONENTS Test)   # the probe gives its window the key F1
if(TARGET tsifrolov-help AND TARGET tsif_help)
    add_executable(help_probe help_probe.cpp)
    target_link_libraries(help_probe PRIVATE tsif_help_view tsif_ui Qt6::Test)
    add_executable(help_bench help_bench.cpp)
    target_link_libraries(help_bench PRIVATE Qt6::Core)
    add_dependencies(help_bench help_probe tsifrolov-help tsif_help)
    tsif_add_benchmark(help_bench ON_X)
endif()

# Hostile help pages against a plain one: GUI time and peak memory, each in a fresh process.
if(TARGET tsifrolov-help)
    add_executable(help_pages_bench help_pages_bench.cpp)
    target_link_libraries(help_pages_bench PRIVATE tsif_help_view)
    tsif_add_benchmark(help_pages_bench)
endif()
