# The Windows package: a zip of the two programs with the README, the licence and the man
# pages as HTML, to unpack anywhere and run from a console window. Included from the top
# CMakeLists.txt for the Windows build.

find_program(MANDOC_PROGRAM mandoc)
if(NOT MANDOC_PROGRAM)
  message(FATAL_ERROR "mandoc not found: apt-get install mandoc (it writes the man pages of "
                      "the Windows package as HTML)")
endif()
set(packaging_pages)
foreach(packaging_page asc2grp grpview)
  set(packaging_html "${PROJECT_BINARY_DIR}/packaging/${packaging_page}.html")
  add_custom_command(OUTPUT "${packaging_html}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/packaging"
    COMMAND "${MANDOC_PROGRAM}" -T html -O "man=%N.html"
            "${PROJECT_SOURCE_DIR}/man/${packaging_page}.1" > "${packaging_html}"
    DEPENDS "${PROJECT_SOURCE_DIR}/man/${packaging_page}.1"
    VERBATIM)
  list(APPEND packaging_pages "${packaging_html}")
endforeach()
add_custom_target(html_man_pages ALL DEPENDS ${packaging_pages})

install(TARGETS asc2grp grpview RUNTIME DESTINATION .)
install(FILES ${packaging_pages} "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/LICENSE"
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME asc2grp)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME "asc2grp-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
