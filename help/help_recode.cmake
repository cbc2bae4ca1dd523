# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DIN=<UTF-8 source> -DOUT=<Windows-1251 copy> -DICONV=<iconv> -P help_recode.cmake
# The sources are UTF-8 and say so; the compiled file is Russian (LCID 0x419), whose
# viewers read titles, keywords and sitemaps in Windows-1251. So every page and sitemap
# is converted and its declaration rewritten to match, and one that declares nothing, or
# holds a character Windows-1251 lacks, stops the build instead of going in garbled.
file(READ "${IN}" text)
get_filename_component(ext "${IN}" LAST_EXT)
string(TOLOWER "${ext}" ext)
if(ext MATCHES "^\\.(html?|hhc|hhk)$")
    string(REGEX MATCH "charset=[Uu][Tt][Ff]-8" declared "${text}")
    if(NOT declared)
        message(FATAL_ERROR "${IN} must declare charset=utf-8 in a meta tag")
    endif()
    string(REGEX REPLACE "charset=[Uu][Tt][Ff]-8" "charset=windows-1251" text "${text}")
endif()
file(WRITE "${OUT}.utf8" "${text}")
execute_process(COMMAND "${ICONV}" -f UTF-8 -t WINDOWS-1251 -o "${OUT}" "${OUT}.utf8"
                RESULT_VARIABLE failed ERROR_VARIABLE why)
file(REMOVE "${OUT}.utf8")
if(failed)
    file(REMOVE "${OUT}")
    message(FATAL_ERROR "${IN}: not convertible to Windows-1251: ${why}")
endif()
