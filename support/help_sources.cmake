target_sources(tsif_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_launcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_about.cpp
    ${CMAKE_CURRENT_LIST_DIR}/mail_link.cpp
    ${CMAKE_CURRENT_LIST_DIR}/layout_font.cpp
    ${CMAKE_CURRENT_LIST_DIR}/physical_memory.cpp)
# The help file, compiled beside the executable.
include(${CMAKE_CURRENT_LIST_DIR}/help/help_file.cmake)
