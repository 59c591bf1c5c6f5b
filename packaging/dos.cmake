# The DOS package, asc2grp-VERSION-dos.zip: ASC2GRP.EXE and GRPVIEW.EXE with README.TXT,
# what a DOS user needs (the licence at its end), and the man pages as text, ASC2GRP.TXT
# and GRPVIEW.TXT: 8.3 names, DOS text. Included from cmake/dos_programs.cmake.

find_program(MANDOC_PROGRAM mandoc)
if(NOT MANDOC_PROGRAM)
  message(FATAL_ERROR "mandoc not found: apt-get install mandoc (it writes the man pages of "
                      "the DOS package as text)")
endif()
set(packaging_folder "${PROJECT_BINARY_DIR}/packaging")
set(packaging_to_dos "${PROJECT_SOURCE_DIR}/packaging/dos_text.cmake")
set(packaging_texts "${packaging_folder}/README.TXT")
add_custom_command(OUTPUT "${packaging_folder}/README.TXT"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${packaging_folder}"
  COMMAND "${CMAKE_COMMAND}" "-DINPUT=${PROJECT_SOURCE_DIR}/packaging/dos_readme.txt"
          "-DAPPEND=${PROJECT_SOURCE_DIR}/LICENSE" "-DVERSION=${PROJECT_VERSION}"
          "-DOUTPUT=${packaging_folder}/README.TXT" -P "${packaging_to_dos}"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/dos_readme.txt" "${PROJECT_SOURCE_DIR}/LICENSE"
          "${packaging_to_dos}"
  VERBATIM)
foreach(packaging_page asc2grp grpview)
  string(TOUPPER "${packaging_page}" packaging_name)
  set(packaging_set "${packaging_folder}/${packaging_page}.ascii")
  add_custom_command(OUTPUT "${packaging_folder}/${packaging_name}.TXT"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${packaging_folder}"
    COMMAND "${MANDOC_PROGRAM}" -T ascii "${PROJECT_SOURCE_DIR}/man/${packaging_page}.1"
            > "${packaging_set}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${packaging_set}"
            "-DOUTPUT=${packaging_folder}/${packaging_name}.TXT" -P "${packaging_to_dos}"
    DEPENDS "${PROJECT_SOURCE_DIR}/man/${packaging_page}.1" "${packaging_to_dos}"
    VERBATIM)
  list(APPEND packaging_texts "${packaging_folder}/${packaging_name}.TXT")
endforeach()
add_custom_target(dos_texts ALL DEPENDS ${packaging_texts})

install(FILES "${PROJECT_BINARY_DIR}/ASC2GRP.EXE" "${PROJECT_BINARY_DIR}/GRPVIEW.EXE"
              ${packaging_texts}
        DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME asc2grp)
set(CPACK_SYSTEM_NAME dos)
set(CPACK_PACKAGE_FILE_NAME "asc2grp-${PROJECT_VERSION}-dos")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
