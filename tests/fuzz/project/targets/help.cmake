# SPDX-License-Identifier: GPL-3.0-or-later
# What the help window reads from a help file: header record, sitemaps, pages, search.
tsif_add_fuzzer(NAME fuzz_help_content
    SOURCES tests/fuzz/help/help_content_fuzzer.cpp help/help_content.cpp)
set_target_properties(fuzz_help_content PROPERTIES AUTOMOC OFF)
