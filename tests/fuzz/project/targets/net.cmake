# SPDX-License-Identifier: GPL-3.0-or-later
# The receipt of the peer's bytes: boundary finder and dispatch, with the rules and a fake window.
tsif_add_fuzzer(NAME fuzz_net_receipt
    SOURCES tests/fuzz/net/net_receipt_fuzzer.cpp
            net/net_play.cpp net/wire_receiver.cpp net/wire_codec.cpp support/cp1251.cpp net/winsock.cpp net/net_module.cpp
            rules/game_rules.cpp rules/scoring.cpp rules/computer_opponent.cpp rules/strong_opponent.cpp
            support/app_identity.cpp
    LIBS Qt6::Network)
