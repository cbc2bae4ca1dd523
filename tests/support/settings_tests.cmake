# SPDX-License-Identifier: GPL-3.0-or-later
# Settings file tests.
tsif_add_test(NAME support_settings_format SOURCES settings_format_test.cpp LIBS tsif_support UNIT)
tsif_add_test(NAME support_settings_file SOURCES settings_file_test.cpp LIBS tsif_support UNIT)
tsif_add_test(NAME support_game_record SOURCES game_record_test.cpp LIBS tsif_support UNIT)
