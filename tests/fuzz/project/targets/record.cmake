# SPDX-License-Identifier: GPL-3.0-or-later
# The record file's text: bytes in, record out, and back.
tsif_add_fuzzer(NAME fuzz_game_record
    SOURCES tests/fuzz/fuzz_game_record.cpp settings/game_record_format.cpp)
set_target_properties(fuzz_game_record PROPERTIES AUTOMOC OFF)
