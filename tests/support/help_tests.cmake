# SPDX-License-Identifier: GPL-3.0-or-later
# Help and About tests.
tsif_add_test(NAME support_help_launcher SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_launcher_test.cpp LIBS tsif_support)
tsif_add_test(NAME support_about SOURCES ${CMAKE_CURRENT_LIST_DIR}/about_test.cpp LIBS tsif_support tsif_version)

# The compiled help file exists only where chmcmd was found.
if(TARGET tsif_help)
    tsif_add_test(NAME support_help_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/help_file_test.cpp LIBS Qt6::Core)
    target_compile_definitions(support_help_file PRIVATE
        TSIF_HELP_FILE="${TSIF_RUNTIME_DIR}/Tsifrolov.chm"
        TSIF_HELP_PROJECT="${PROJECT_SOURCE_DIR}/support/help/Tsifrolov.hhp")
    add_dependencies(support_help_file tsif_help)
endif()
