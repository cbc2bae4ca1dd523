# SPDX-License-Identifier: GPL-3.0-or-later
# What a home router answers: its outside address, a mapping entry's fields and its reason.
tsif_add_fuzzer(NAME fuzz_router_answer
    SOURCES tests/fuzz/net/router_answer_fuzzer.cpp net/router_answer.cpp
    LIBS Qt6::Core)
