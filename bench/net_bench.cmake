# SPDX-License-Identifier: GPL-3.0-or-later
# Benchmarks of the net part: add_executable(...) then tsif_add_benchmark(<target>).
add_executable(net_receipt_bench net_receipt_bench.cpp)
target_link_libraries(net_receipt_bench PRIVATE tsif_ui tsif_net_linked)
tsif_add_benchmark(net_receipt_bench ON_X)

# Three seconds by default; `net_chat_soak --full` for thirty.
add_executable(net_chat_soak net_chat_soak.cpp)
target_link_libraries(net_chat_soak PRIVATE tsif_ui tsif_net_linked)
tsif_add_benchmark(net_chat_soak)

# Floods from a raw peer: worst stall and handling time against a bare socket.
add_executable(net_flood_bench net_flood_bench.cpp)
target_link_libraries(net_flood_bench PRIVATE tsif_ui tsif_net_linked)
tsif_add_benchmark(net_flood_bench)

# An announcement flood: the window's CPU per datagram against a bare UDP reader.
add_executable(discovery_flood_bench discovery_flood_bench.cpp)
target_link_libraries(discovery_flood_bench PRIVATE tsif_ui tsif_net_linked)
tsif_add_benchmark(discovery_flood_bench ON_X)
