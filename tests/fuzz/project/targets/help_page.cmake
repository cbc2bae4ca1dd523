# SPDX-License-Identifier: GPL-3.0-or-later
# A help page's bounds against the text engine's real work on the page.
find_package(Qt6 REQUIRED COMPONENTS Gui)
tsif_add_fuzzer(NAME fuzz_help_page
    SOURCES tests/fuzz/help/help_page_fuzzer.cpp help/page_bounds.cpp help/help_content.cpp
    LIBS Qt6::Gui)
set_target_properties(fuzz_help_page PROPERTIES AUTOMOC OFF)
