# Builds the page's WebAssembly with the emscripten found on PATH (Debian's: apt-get install
# emscripten), through the CMake rules that come with it. Its optimizer runs under node and
# looks for its modules where Debian keeps node's packages.
find_program(ASC2GRP_EMCC emcc)
if(NOT ASC2GRP_EMCC)
  message(FATAL_ERROR "emcc not found: apt-get install emscripten")
endif()
get_filename_component(asc2grp_emscripten_root "${ASC2GRP_EMCC}" REALPATH)
get_filename_component(asc2grp_emscripten_root "${asc2grp_emscripten_root}" DIRECTORY)
include("${asc2grp_emscripten_root}/cmake/Modules/Platform/Emscripten.cmake")
if(EXISTS /usr/share/nodejs)
  set(asc2grp_node_path "/usr/share/nodejs")
  if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
    string(APPEND asc2grp_node_path ":$ENV{NODE_PATH}")
  endif()
  set(CMAKE_CXX_COMPILER_LAUNCHER env "NODE_PATH=${asc2grp_node_path}")
  set(CMAKE_CXX_LINKER_LAUNCHER env "NODE_PATH=${asc2grp_node_path}")
endif()
