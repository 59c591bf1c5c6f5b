# Builds the DOS programs with Debian's clang as 16-bit code for a 386 or later: the C++
# standard library's freestanding parts and DOS's own calls, nothing else. GNU ld links
# each program to ELF by the project's linker script, which lays out a small-model MZ .EXE;
# objcopy takes the file from it. The headers of the standard library are Debian's 32-bit
# ones: apt-get install lib32stdc++-12-dev libc6-dev-i386 gcc-multilib.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
# Nothing links at configure time: no C library stands behind the compiler's checks.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

# No exceptions, no RTTI, no unwind tables, no stack protector and no position-independent
# code: none has a runtime on DOS. The core is built for size: code and data each fit one
# segment of 64 KiB: the preset builds for size (-Os).
set(asc2grp_dos_flags "-m16 -march=i386 -ffreestanding -fno-pic -fno-exceptions -fno-rtti")
string(APPEND asc2grp_dos_flags " -fno-asynchronous-unwind-tables -fno-unwind-tables")
string(APPEND asc2grp_dos_flags " -fno-stack-protector -fno-threadsafe-statics")
string(APPEND asc2grp_dos_flags " -ffunction-sections -fdata-sections")
set(CMAKE_CXX_FLAGS_INIT "${asc2grp_dos_flags}")
set(CMAKE_ASM_FLAGS_INIT "-m16 -march=i386")

# The whole project knows it builds for DOS: no host hardening, the DOS platform and mains.
set(ASC2GRP_DOS ON)
