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

# Hosting behind a home router (namespaces of its own, root): the window's worst stall until
# the router answers, or for as long when it never does, against the forwarding off.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    add_executable(router_stall_bench router_stall_bench.cpp)
    target_link_libraries(router_stall_bench PRIVATE tsif_ui tsif_net_linked Qt6::Test)
    tsif_add_benchmark(router_stall_bench)
endif()
