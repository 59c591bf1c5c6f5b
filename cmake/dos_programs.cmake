# The DOS programs, build/dos/ASC2GRP.EXE and GRPVIEW.EXE: the unchanged core on the DOS
# platform, each linked by GNU ld to ELF by the project's linker script (cmake/dos.ld),
# which lays out a small-model MZ .EXE, and taken from the ELF file by objcopy. Included
# from the top CMakeLists.txt for the dos preset.
enable_language(ASM)

find_program(ASC2GRP_OBJCOPY objcopy)
if(NOT ASC2GRP_OBJCOPY)
  message(FATAL_ERROR "objcopy not found: apt-get install binutils")
endif()

# What every DOS program stands on: the startup code, DOS's calls, and the routines the
# compiler calls, which a C library would bring.
add_library(asc2grp_dos_runtime STATIC src/platform/dos_start.S src/platform/dos_calls.cpp
                                       src/platform/dos_exit.cpp src/platform/dos_runtime.cpp
                                       src/platform/dos_runtime_symbols.cpp)
target_include_directories(asc2grp_dos_runtime PUBLIC src)
target_compile_options(asc2grp_dos_runtime PRIVATE
                       $<$<COMPILE_LANGUAGE:CXX>:${ASC2GRP_PROGRAM_OPTIONS}>)

add_library(asc2grp_host STATIC src/platform/dos_platform.cpp)
target_include_directories(asc2grp_host PUBLIC src)
target_link_libraries(asc2grp_host PUBLIC asc2grp_core asc2grp_host_rules)
target_compile_options(asc2grp_host PRIVATE ${ASC2GRP_PROGRAM_OPTIONS})

# The stack the linker script leaves the programs is the one their limits header names, so
# that the size the stack test measures against is the size built.
set(dos_limits "${PROJECT_SOURCE_DIR}/src/platform/limits/${ASC2GRP_LIMITS}/platform_limits.h")
file(STRINGS "${dos_limits}" stack_size REGEX "^constexpr std::size_t StackSize = [0-9 *]+")
if(NOT stack_size MATCHES "= ([0-9 *]+)")
  message(FATAL_ERROR "${dos_limits} sets no StackSize for the DOS programs' stack")
endif()
math(EXPR ASC2GRP_STACK_SIZE "${CMAKE_MATCH_1}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${dos_limits}")

# The program `name` (NAME.EXE, upper case as DOS shows it) from `sources` and `libraries`,
# in a data segment of `data_segment` bytes of which the stack takes at least `stack`.
function(asc2grp_dos_program name data_segment stack)
  cmake_parse_arguments(PARSE_ARGV 3 program "" "" "SOURCES;LIBRARIES")
  add_executable(${name} ${program_SOURCES})
  set_target_properties(${name} PROPERTIES SUFFIX .elf)
  target_link_libraries(${name} PRIVATE ${program_LIBRARIES} asc2grp_dos_runtime)
  target_compile_options(${name} PRIVATE ${ASC2GRP_PROGRAM_OPTIONS})
  target_link_options(${name} PRIVATE
    -nostdlib -static -fuse-ld=bfd
    "LINKER:-T,${PROJECT_SOURCE_DIR}/cmake/dos.ld"
    "LINKER:--no-check-sections,--orphan-handling=error,--gc-sections,--build-id=none"
    "LINKER:--defsym=__data_segment_size=${data_segment},--defsym=__stack_size=${stack}"
    "LINKER:-Map=${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS
               "${PROJECT_SOURCE_DIR}/cmake/dos.ld" "${dos_limits}")
  string(TOUPPER "${name}" upper)
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${ASC2GRP_OBJCOPY}" -O binary "$<TARGET_FILE:${name}>"
            "${CMAKE_CURRENT_BINARY_DIR}/${upper}.EXE"
    VERBATIM)
endfunction()

asc2grp_dos_program(asc2grp 0x10000 ${ASC2GRP_STACK_SIZE}
  SOURCES src/dos_main.cpp LIBRARIES asc2grp_core asc2grp_host)
asc2grp_dos_program(grpview 0x10000 ${ASC2GRP_STACK_SIZE}
  SOURCES src/grpview/grpview_dos_main.cpp LIBRARIES grpview_core asc2grp_host)

# The same two programs for the stack test, STKASC.EXE and STKVIEW.EXE: their end reads
# back how deep the stack went, and says so on standard error.
asc2grp_dos_program(stkasc 0x10000 ${ASC2GRP_STACK_SIZE}
  SOURCES src/dos_main.cpp tests/dos_stack_report.cpp LIBRARIES asc2grp_core asc2grp_host)
asc2grp_dos_program(stkview 0x10000 ${ASC2GRP_STACK_SIZE}
  SOURCES src/grpview/grpview_dos_main.cpp tests/dos_stack_report.cpp
  LIBRARIES grpview_core asc2grp_host)

# The tests' runner, DOSRUN.EXE: it runs the programs with their standard streams in files
# and keeps their exit statuses, in a data segment of 16 KiB, so that DOS has the rest of
# its memory for the program it runs.
asc2grp_dos_program(dosrun 0x4000 0x2000 SOURCES tests/dos_runner.cpp)

include(packaging/dos.cmake)

if(ASC2GRP_TESTS)
  enable_testing()
  find_package(Python3 COMPONENTS Interpreter)
  if(NOT Python3_FOUND)
    message(FATAL_ERROR "Python 3 not found: apt-get install python3, or build the programs "
                        "alone with -DASC2GRP_TESTS=OFF")
  endif()
  # The end-to-end table on ASC2GRP.EXE in DOSBox, every case in one launch of it.
  add_test(NAME end_to_end
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/end_to_end_test.py
            --dos-runner ${CMAKE_CURRENT_BINARY_DIR}/DOSRUN.EXE
            ${CMAKE_CURRENT_BINARY_DIR}/ASC2GRP.EXE)
  # grpview's cases on GRPVIEW.EXE, and the round trip through ASC2GRP.EXE, in DOSBox: the
  # runs of all the cases gathered into a few launches of it.
  add_test(NAME grpview_end_to_end
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/grpview_end_to_end_test.py
            --dos-runner ${CMAKE_CURRENT_BINARY_DIR}/DOSRUN.EXE
            ${CMAKE_CURRENT_BINARY_DIR}/GRPVIEW.EXE ${CMAKE_CURRENT_BINARY_DIR}/ASC2GRP.EXE)
  # The programs at the DOS console: keys in the BIOS's keyboard buffer, the screen read back.
  add_test(NAME dos_console
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/dos_console_test.py
            ${CMAKE_CURRENT_BINARY_DIR})
  # The zip cpack makes: its names, its DOS texts, and its programs run.
  add_test(NAME dos_package
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/dos_package_test.py
            ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  # How deep the programs' stack goes in their deepest runs, with 8 KiB to spare.
  add_test(NAME dos_stack
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tests/dos_stack_test.py
            ${CMAKE_CURRENT_BINARY_DIR})
endif()
