target_sources(tsif_support PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/shell.cpp
    ${CMAKE_CURRENT_LIST_DIR}/help_launcher.cpp
    ${CMAKE_CURRENT_LIST_DIR}/form_about.cpp)
