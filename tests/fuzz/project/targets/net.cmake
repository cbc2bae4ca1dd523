# SPDX-License-Identifier: GPL-3.0-or-later
# The receipt of the peer's bytes: boundary finder and dispatch, with the game session and a
# fake window.
tsif_add_fuzzer(NAME fuzz_net_receipt
    SOURCES tests/fuzz/net/net_receipt_fuzzer.cpp
            net/net_play.cpp net/peer_link.cpp net/net_turns.cpp net/net_chat.cpp net/net_set_up.cpp
            net/net_texts.cpp net/network_opponent.cpp net/whole_number.cpp net/router_port.cpp
            net/wire_receiver.cpp net/chat_run_reading.cpp net/wire_codec.cpp base/cp1251.cpp net/winsock.cpp net/net_module.cpp
            rules/game_session.cpp rules/scoring.cpp rules/computer_opponent.cpp rules/strong_opponent.cpp rules/master_opponent.cpp
            rules/consistent_numbers.cpp rules/digit_code.cpp
            base/app_identity.cpp
    LIBS Qt6::Network)
