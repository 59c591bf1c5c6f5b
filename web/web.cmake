# The page, build/web/asc2grp.html: asc2grp and grpview compiled unchanged to one
# WebAssembly module on the browser's platform, and the page's HTML, CSS and scripts
# around it, all in one file. Included from the top CMakeLists.txt for the web build.

add_library(asc2grp_host STATIC src/platform/web_platform.cpp)
target_include_directories(asc2grp_host PUBLIC src)
target_link_libraries(asc2grp_host PUBLIC asc2grp_core asc2grp_host_rules)
target_compile_options(asc2grp_host PRIVATE ${ASC2GRP_PROGRAM_OPTIONS})

# The stack the module sets aside is the one its limits header names, so that the size the
# stack test measures against is the size built.
set(web_limits "${PROJECT_SOURCE_DIR}/src/platform/limits/${ASC2GRP_LIMITS}/platform_limits.h")
file(STRINGS "${web_limits}" stack_size REGEX "^constexpr std::size_t StackSize = [0-9 *]+")
if(NOT stack_size MATCHES "= ([0-9 *]+)")
  message(FATAL_ERROR "${web_limits} sets no StackSize for the page's stack")
endif()
math(EXPR ASC2GRP_STACK_SIZE "${CMAKE_MATCH_1}")

# A module with no script of emscripten's around it: its imports are the host's calls
# (web/host_imports.js names them) and the command line, so the page's own host is all
# it needs. The memory grows with what the programs ask of it.
add_executable(asc2grp_programs src/web_main.cpp)
set_target_properties(asc2grp_programs PROPERTIES OUTPUT_NAME programs SUFFIX .wasm)
target_link_libraries(asc2grp_programs PRIVATE grpview_core asc2grp_host asc2grp_core
                                               asc2grp_host_rules)
target_compile_options(asc2grp_programs PRIVATE ${ASC2GRP_PROGRAM_OPTIONS})
target_link_options(asc2grp_programs PRIVATE
  ${ASC2GRP_PROGRAM_OPTIONS} -sSTANDALONE_WASM -sALLOW_MEMORY_GROWTH
  -sTOTAL_STACK=${ASC2GRP_STACK_SIZE}
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/host_imports.js")
set_property(TARGET asc2grp_programs APPEND PROPERTY LINK_DEPENDS
             "${PROJECT_SOURCE_DIR}/web/host_imports.js" "${web_limits}")

# The page: one file that needs nothing beside it.
find_program(ASC2GRP_NODE node)
if(NOT ASC2GRP_NODE)
  message(FATAL_ERROR "node not found: apt-get install nodejs")
endif()

# The tables the page shares with the programs (what a run's end means, code page 437),
# written as a module from the programs' own C++ by a program built here and run under
# node, so that the page holds no copy of its own.
add_executable(make_program_tables web/make_program_tables.cpp)
target_link_libraries(make_program_tables PRIVATE asc2grp_core)
target_compile_options(make_program_tables PRIVATE ${ASC2GRP_PROGRAM_OPTIONS})
# It writes its file into the build folder through node's own file calls, and compiles its
# WebAssembly at once: emscripten's loader would hand the file's path to node's fetch,
# which takes none.
target_link_options(make_program_tables PRIVATE -sNODERAWFS -sWASM_ASYNC_COMPILATION=0)
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/program_tables.js"
  COMMAND "${ASC2GRP_NODE}" "$<TARGET_FILE:make_program_tables>"
          "${PROJECT_BINARY_DIR}/program_tables.js"
  DEPENDS make_program_tables
  VERBATIM)

# Every script of web/ may be one the page or its workers import: the page is made anew
# when any changes, or one is added.
file(GLOB web_page_scripts CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*.js")
set(web_page_sources index.html style.css build_page.mjs)
list(TRANSFORM web_page_sources PREPEND "${PROJECT_SOURCE_DIR}/web/")
list(APPEND web_page_sources ${web_page_scripts} "${PROJECT_SOURCE_DIR}/examples/phone.txt"
                             "${PROJECT_BINARY_DIR}/program_tables.js")
add_custom_command(OUTPUT "${PROJECT_BINARY_DIR}/asc2grp.html"
  COMMAND "${ASC2GRP_NODE}" "${PROJECT_SOURCE_DIR}/web/build_page.mjs"
          "$<TARGET_FILE:asc2grp_programs>" "${PROJECT_BINARY_DIR}/program_tables.js"
          "${PROJECT_BINARY_DIR}/asc2grp.html"
  DEPENDS asc2grp_programs ${web_page_sources}
  VERBATIM)
# The page's modules beside the tables the build writes, in one folder, as the modules
# import one another: where their tests run under node.
set(web_modules "${PROJECT_BINARY_DIR}/modules")
file(GLOB web_module_tests CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/web/*_test.mjs")
add_custom_command(OUTPUT "${web_modules}/copied"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${web_modules}"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${web_page_scripts} ${web_module_tests}
          "${PROJECT_BINARY_DIR}/program_tables.js" "${web_modules}"
  COMMAND ${CMAKE_COMMAND} -E touch "${web_modules}/copied"
  DEPENDS ${web_page_scripts} ${web_module_tests} "${PROJECT_BINARY_DIR}/program_tables.js"
  VERBATIM)
add_custom_target(asc2grp_page ALL DEPENDS "${PROJECT_BINARY_DIR}/asc2grp.html"
                                           "${web_modules}/copied")

if(ASC2GRP_TESTS)
  enable_testing()
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_FOUND)
    message(FATAL_ERROR "Python 3 not found: apt-get install python3, or build the page "
                        "alone with -DASC2GRP_TESTS=OFF")
  endif()
  # The native programs' end-to-end cases, run on the page's WebAssembly under node with
  # the folder in memory, as the page keeps it.
  set(web_runner --web-runner ${PROJECT_SOURCE_DIR}/web/node_runner.mjs)
  add_test(NAME end_to_end
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/end_to_end_test.py
            ${web_runner} ${PROJECT_BINARY_DIR}/asc2grp)
  add_test(NAME grpview_end_to_end
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/grpview_end_to_end_test.py
            ${web_runner} ${PROJECT_BINARY_DIR}/grpview ${PROJECT_BINARY_DIR}/asc2grp)

  # The native programs the browser suites compare the page with: built here, in native/,
  # from the same source with the host's compiler as the release preset builds them, at
  # every build of the page, so that the page is never compared with programs of another
  # source. CMake and the compiler rebuild only what changed.
  include(ExternalProject)
  ExternalProject_Add(native_programs
    SOURCE_DIR "${PROJECT_SOURCE_DIR}"
    BINARY_DIR "${PROJECT_BINARY_DIR}/native"
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
               -DASC2GRP_TESTS=OFF -DASC2GRP_WERROR=${ASC2GRP_WERROR}
    BUILD_ALWAYS ON
    INSTALL_COMMAND "")

  # The page as a person uses it, in Debian's chromium and (a smoke run) firefox-esr,
  # headless, through the npm driver pinned in web/package-lock.json; what it makes is
  # compared with what those native programs make of the same list.
  set(web_suite_environment
      "ASC2GRP_PAGE=${PROJECT_BINARY_DIR}/asc2grp.html"
      "ASC2GRP_NATIVE=${PROJECT_BINARY_DIR}/native/asc2grp"
      "ASC2GRP_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output")
  # The modules with no page in them, each on its own under node: the host's folder, the
  # .zip writer, code page 437 and its escapes, the folder's names, the page's wording, the
  # run's end, the console's screen, the folder's grid, and the questions asked of the
  # page's state.
  foreach(module host zip cp437 folder_names wording run_end console_screen grid state)
    add_test(NAME web_${module}
      COMMAND ${ASC2GRP_NODE} --test ${web_modules}/${module}_test.mjs)
  endforeach()
  # How deep the programs' stack goes in their deepest runs, against the stack built.
  add_test(NAME web_stack COMMAND ${ASC2GRP_NODE} --test ${web_modules}/stack_test.mjs)
  set_tests_properties(web_stack PROPERTIES ENVIRONMENT
    "ASC2GRP_WASM=$<TARGET_FILE:asc2grp_programs>;ASC2GRP_STACK_SIZE=${ASC2GRP_STACK_SIZE}")
  add_test(NAME page_chromium
    COMMAND ${ASC2GRP_NODE} --test ${PROJECT_SOURCE_DIR}/web/tests/page_test.mjs)
  add_test(NAME page_firefox
    COMMAND ${ASC2GRP_NODE} --test ${PROJECT_SOURCE_DIR}/web/tests/firefox_test.mjs)
  set_tests_properties(page_chromium page_firefox PROPERTIES
    ENVIRONMENT "${web_suite_environment}" TIMEOUT 600)
endif()
