# What a package and an install hold besides the binaries, and the .deb that carries them.
# Included from the top CMakeLists.txt, after GNUInstallDirs.

set(ASC2GRP_MAINTAINER "asc2grp maintainers <maintainers@asc2grp.invalid>" CACHE STRING
    "The Maintainer field of the .deb: Name <address> of whoever builds and answers for it")

# Debian's machine-readable copyright file, made from LICENSE so that the two never part:
# the holder from its copyright line, the permission text indented as the format wants it.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" packaging_licence)
if(NOT packaging_licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.+)$")
  message(FATAL_ERROR "LICENSE has no line 'Copyright (c) YEAR HOLDER' followed by its text")
endif()
set(packaging_copyright_holder "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" packaging_licence_text)
string(REPLACE "\n\n" "\n.\n" packaging_licence_text "${packaging_licence_text}")
string(REPLACE "\n" "\n " packaging_licence_text " ${packaging_licence_text}")
configure_file(packaging/copyright.in packaging/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")

# Debian keeps man pages and changelogs compressed, with no name and no time in the gzip
# header, so that the same sources make the same package.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(packaging_compressed)
foreach(packaging_source man/asc2grp.1 man/grpview.1 packaging/changelog)
  get_filename_component(packaging_name "${packaging_source}" NAME)
  set(packaging_copy "${PROJECT_BINARY_DIR}/packaging/${packaging_name}")
  add_custom_command(OUTPUT "${packaging_copy}.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${PROJECT_SOURCE_DIR}/${packaging_source}"
            "${packaging_copy}"
    COMMAND "${GZIP_PROGRAM}" -9nf "${packaging_copy}"
    DEPENDS "${PROJECT_SOURCE_DIR}/${packaging_source}"
    VERBATIM)
  list(APPEND packaging_compressed "${packaging_copy}.gz")
endforeach()
add_custom_target(compressed_documents ALL DEPENDS ${packaging_compressed})

install(FILES "${PROJECT_BINARY_DIR}/packaging/asc2grp.1.gz"
              "${PROJECT_BINARY_DIR}/packaging/grpview.1.gz"
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${PROJECT_BINARY_DIR}/packaging/changelog.gz"
              "${PROJECT_BINARY_DIR}/packaging/copyright"
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME asc2grp)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Converts DOS text lists into group files, and shows them")
set(CPACK_PACKAGE_DESCRIPTION_FILE "${PROJECT_SOURCE_DIR}/packaging/description")
set(CPACK_PACKAGE_CONTACT "${ASC2GRP_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_STRIP_FILES TRUE)
# The C++ runtime is linked in; the C library is all the binaries need.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6 (>= 2.34)")
include(CPack)
