# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings and the source character set for every target of the project. The test command
# builds with TSIF_WERROR, so that a warning stops it.
option(TSIF_WERROR "Treat compiler warnings as errors" OFF)
if(MSVC)
    # The sources are UTF-8 without a byte-order mark; the Russian texts need /utf-8.
    add_compile_options(/W4 /permissive- /utf-8)
    if(TSIF_WERROR)
        add_compile_options(/WX)
    endif()
else()
    add_compile_options(-Wall -Wextra -Wpedantic -Wshadow)
    if(TSIF_WERROR)
        add_compile_options(-Werror)
    endif()
endif()

# The distribution's hardening for every build but the sanitizer one, which brings its
# own instrumentation: a position-independent executable, a stack protector, fortified
# libc calls (they need the optimiser, so not in Debug) and relocations made read-only
# once resolved at start-up (full RELRO).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT TSIF_SANITIZE)
    include(CheckPIESupported)
    check_pie_supported()
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()
