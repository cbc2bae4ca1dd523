# SPDX-License-Identifier: GPL-3.0-or-later
target_sources(tsif_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/app_identity.cpp
    ${CMAKE_CURRENT_LIST_DIR}/cp1251.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_record.cpp
    ${CMAKE_CURRENT_LIST_DIR}/game_record_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/replace_file.cpp)
