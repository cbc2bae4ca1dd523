# The settings file's text: bytes in, record out, and back.
tsif_add_fuzzer(NAME fuzz_settings
    SOURCES tests/fuzz/fuzz_settings.cpp support/settings_format.cpp support/settings_cp1251.cpp)
