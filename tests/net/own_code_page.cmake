# SPDX-License-Identifier: GPL-3.0-or-later
cmake_minimum_required(VERSION 3.25)
# cmake -DROOT=<source root> -P own_code_page.cmake
# Fails when the wire or the settings file reach for the system's Windows-1251 converter:
# Qt has it only when built with ICU, and a Windows build of Qt is not, so such text would
# go out as "?". Both use base/cp1251. The help viewer outside Windows reads the code
# page its file declares and is not looked at.
file(GLOB sources RELATIVE "${ROOT}" "${ROOT}/net/*.cpp" "${ROOT}/net/*.h" "${ROOT}/base/*.cpp" "${ROOT}/base/*.h"
     "${ROOT}/settings/*.cpp" "${ROOT}/settings/*.h")
set(faults "")
foreach(file IN LISTS sources)
    file(STRINGS "${ROOT}/${file}" lines REGEX "QString(De|En)coder[ \t]*[({][ \t]*\"|QTextCodec|[Ww]indows-1251\"|[Cc][Pp]1251\"")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        list(APPEND faults "${file}: ${line}")
    endforeach()
endforeach()
if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "A named system converter where our own table must serve:\n  ${text}")
endif()
