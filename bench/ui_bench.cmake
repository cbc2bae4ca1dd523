# SPDX-License-Identifier: GPL-3.0-or-later
# The window's own costs: move-log lines at any length of the log.
add_executable(log_line_bench log_line_bench.cpp)
target_link_libraries(log_line_bench PRIVATE tsif_ui tsif_net_linked)
tsif_add_benchmark(log_line_bench)
