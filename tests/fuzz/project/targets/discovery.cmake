# SPDX-License-Identifier: GPL-3.0-or-later
# Announcements from the local network: the parser and the bounded table behind it.
tsif_add_fuzzer(NAME fuzz_discovery
    SOURCES tests/fuzz/net/discovery_fuzzer.cpp net/discovery_table.cpp
    LIBS Qt6::Network)
