# Writes the text INPUT as DOS text to OUTPUT: every line ended by CR LF, as a DOS editor,
# TYPE and MORE want it, and Windows' Notepad of before 2018 (the Windows package's texts
# are made so too). A man page set by mandoc for a terminal (-T ascii) loses the
# backspaces by which it overstrikes letters in bold or underlined; where VERSION is
# given it stands for @VERSION@, and where APPEND names a file, that file follows. Fails on
# a byte that is no character of a plain text: the package's texts are code page 437, of
# which plain ASCII is part.
#   cmake -DINPUT=... -DOUTPUT=... [-DVERSION=...] [-DAPPEND=...] -P dos_text.cmake
cmake_policy(VERSION 3.25)
file(READ "${INPUT}" text)
if(DEFINED APPEND)
  file(READ "${APPEND}" appended)
  string(APPEND text "${appended}")
endif()
if(DEFINED VERSION)
  string(REPLACE "@VERSION@" "${VERSION}" text "${text}")
endif()
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" text "${text}")
string(REGEX MATCH "[^\t\n -~]" wrong "${text}")
if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "${INPUT} holds a byte that is no character of a plain text")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}" "${text}")
