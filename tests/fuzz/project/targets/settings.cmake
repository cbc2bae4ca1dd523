# SPDX-License-Identifier: GPL-3.0-or-later
# The settings file's text: bytes in, record out, and back.
tsif_add_fuzzer(NAME fuzz_settings
    SOURCES tests/fuzz/fuzz_settings.cpp settings/settings_format.cpp base/cp1251.cpp)
# Nothing here needs moc; without it no fuzz_settings_autogen folder sits among the binaries.
set_target_properties(fuzz_settings PROPERTIES AUTOMOC OFF)
