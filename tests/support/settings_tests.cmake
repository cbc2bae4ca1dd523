# Settings file tests.
tsif_add_test(NAME support_settings_format SOURCES test_settings_format.cpp LIBS tsif_support)
tsif_add_test(NAME support_settings_file SOURCES test_settings_file.cpp LIBS tsif_support)
