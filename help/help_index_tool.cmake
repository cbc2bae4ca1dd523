# SPDX-License-Identifier: GPL-3.0-or-later
# tsif_help_index, the writer of the help file's full-text index, for the machine that
# builds: the Linux build's own target, and a project of its own in a Windows build.
# Needs Qt Core and CHMLib (TSIF_CHM_INCLUDE_DIR, TSIF_CHM_LIBRARY).
function(tsif_add_help_index_tool root)
    add_executable(tsif_help_index
        ${root}/help/help_index.cpp ${root}/help/help_index_format.cpp
        ${root}/help/help_content.cpp ${root}/base/cp1251.cpp)
    target_include_directories(tsif_help_index PRIVATE ${root})
    target_include_directories(tsif_help_index SYSTEM PRIVATE ${TSIF_CHM_INCLUDE_DIR})
    target_link_libraries(tsif_help_index PRIVATE Qt6::Core ${TSIF_CHM_LIBRARY})
    set_target_properties(tsif_help_index PROPERTIES AUTOMOC OFF)
endfunction()
