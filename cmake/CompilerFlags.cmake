# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings and the source character set for every target of the project.
if(MSVC)
    # The sources are UTF-8 without a byte-order mark; the Russian texts need /utf-8.
    add_compile_options(/W4 /permissive- /utf-8)
else()
    add_compile_options(-Wall -Wextra -Wpedantic)
endif()
