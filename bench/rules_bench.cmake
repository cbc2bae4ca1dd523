# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks of the rules part: add_executable(...) then tsif_add_benchmark(<target>).
add_executable(rules_bench rules_bench.cpp)
target_link_libraries(rules_bench PRIVATE tsif_rules)
tsif_add_benchmark(rules_bench)
add_executable(strong_opponent_bench strong_opponent_bench.cpp)
target_link_libraries(strong_opponent_bench PRIVATE tsif_rules)
tsif_add_benchmark(strong_opponent_bench)
add_executable(master_opponent_bench master_opponent_bench.cpp)
target_link_libraries(master_opponent_bench PRIVATE tsif_rules)
tsif_add_benchmark(master_opponent_bench)
