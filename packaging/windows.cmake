# The Windows package: a zip of the two programs with README.txt, written for Windows users
# from packaging/windows_readme.txt and the programs' own tables, LICENSE.txt, and the man
# pages as HTML under names of their own (asc2grp-manual.html, grpview-manual.html: the
# page in a browser is asc2grp.html), to unpack anywhere and run from a console window.
# The texts are Windows text, each line ended by CR LF. Included from the top CMakeLists.txt
# for the Windows build.

find_program(MANDOC_PROGRAM mandoc)
if(NOT MANDOC_PROGRAM)
  message(FATAL_ERROR "mandoc not found: apt-get install mandoc (it writes the man pages of "
                      "the Windows package as HTML)")
endif()
# README.txt's tables are written by a small program built with the build host's own
# compiler, from the same source as the programs' tables: the cross compiler's programs
# would not run here.
find_program(ASC2GRP_HOST_CXX NAMES c++ g++ clang++)
if(NOT ASC2GRP_HOST_CXX)
  message(FATAL_ERROR "no C++ compiler for the build host found: apt-get install g++ (it "
                      "writes the Windows package's README.txt)")
endif()
set(packaging_folder "${PROJECT_BINARY_DIR}/packaging")
set(packaging_to_crlf "${PROJECT_SOURCE_DIR}/packaging/dos_text.cmake")
set(packaging_pages)
foreach(packaging_page asc2grp grpview)
  set(packaging_html "${packaging_folder}/${packaging_page}-manual.html")
  add_custom_command(OUTPUT "${packaging_html}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${packaging_folder}"
    COMMAND "${MANDOC_PROGRAM}" -T html -O "man=%N-manual.html"
            "${PROJECT_SOURCE_DIR}/man/${packaging_page}.1" > "${packaging_html}"
    DEPENDS "${PROJECT_SOURCE_DIR}/man/${packaging_page}.1"
    VERBATIM)
  list(APPEND packaging_pages "${packaging_html}")
endforeach()

set(packaging_readme_maker "${packaging_folder}/make_windows_readme")
set(packaging_readme_sources "${PROJECT_SOURCE_DIR}/packaging/make_windows_readme.cpp"
                             "${PROJECT_SOURCE_DIR}/src/conversion/printed_messages.cpp"
                             "${PROJECT_SOURCE_DIR}/src/conversion/run_end_codes.cpp"
                             "${PROJECT_SOURCE_DIR}/src/conversion/run_end_meanings.cpp")
add_custom_command(OUTPUT "${packaging_readme_maker}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${packaging_folder}"
  COMMAND "${ASC2GRP_HOST_CXX}" -std=c++20 -O1 -Wall -Wextra -Werror
          "-I${PROJECT_SOURCE_DIR}/src" "-I${PROJECT_SOURCE_DIR}/src/platform/limits/hosted"
          ${packaging_readme_sources} -o "${packaging_readme_maker}"
  DEPENDS ${packaging_readme_sources} "${PROJECT_SOURCE_DIR}/src/conversion/printed_messages.h"
          "${PROJECT_SOURCE_DIR}/src/conversion/run_end_meanings.h"
  VERBATIM)
add_custom_command(OUTPUT "${packaging_folder}/README.txt"
  COMMAND "${packaging_readme_maker}" "${PROJECT_SOURCE_DIR}/packaging/windows_readme.txt"
          "${PROJECT_VERSION}" "${packaging_folder}/README.lf"
  COMMAND "${CMAKE_COMMAND}" "-DINPUT=${packaging_folder}/README.lf"
          "-DOUTPUT=${packaging_folder}/README.txt" -P "${packaging_to_crlf}"
  DEPENDS "${packaging_readme_maker}" "${PROJECT_SOURCE_DIR}/packaging/windows_readme.txt"
          "${packaging_to_crlf}"
  VERBATIM)
add_custom_command(OUTPUT "${packaging_folder}/LICENSE.txt"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${packaging_folder}"
  COMMAND "${CMAKE_COMMAND}" "-DINPUT=${PROJECT_SOURCE_DIR}/LICENSE"
          "-DOUTPUT=${packaging_folder}/LICENSE.txt" -P "${packaging_to_crlf}"
  DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE" "${packaging_to_crlf}"
  VERBATIM)
set(packaging_texts "${packaging_folder}/README.txt" "${packaging_folder}/LICENSE.txt")
add_custom_target(windows_texts ALL DEPENDS ${packaging_pages} ${packaging_texts})

install(TARGETS asc2grp grpview RUNTIME DESTINATION .)
install(FILES ${packaging_pages} ${packaging_texts} DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME asc2grp)
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME "asc2grp-${PROJECT_VERSION}-win64")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
