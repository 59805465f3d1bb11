# Facts about Node.js and Debian's emscripten on these machines, kept here rather than in
# anyone's memory.
#
# - A Node.js from another source (NodeSource's 20, say) shadows Debian's and does not look in
#   /usr/share/nodejs, where Debian keeps the acorn modules that emscripten's JavaScript
#   optimiser needs at link time: links run with NODE_PATH naming that folder.
# - Node 20 has fetch(), and emscripten 3.1.6's generated loader then tries to fetch() its
#   .wasm from a file path and fails: Node runs it with --no-experimental-fetch, so that the
#   loader reads the file instead.
#
# MOJIMORI_NODE_COMMAND is how to run an emscripten program under Node.js (empty when no node
# is found); MOJIMORI_EMCMAKE is emcmake for a native build that builds the WebAssembly side.
if(EMSCRIPTEN)
  set(_mojimori_node_path /usr/share/nodejs)
  if(DEFINED ENV{NODE_PATH} AND NOT "$ENV{NODE_PATH}" STREQUAL "")
    set(_mojimori_node_path "${_mojimori_node_path}:$ENV{NODE_PATH}")
  endif()
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${_mojimori_node_path})
endif()

find_program(MOJIMORI_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH)
set(MOJIMORI_NODE_COMMAND)
if(MOJIMORI_NODE)
  execute_process(COMMAND ${MOJIMORI_NODE} --no-experimental-fetch -e 0
                  RESULT_VARIABLE _mojimori_node_flag OUTPUT_QUIET ERROR_QUIET)
  if(_mojimori_node_flag EQUAL 0)
    set(MOJIMORI_NODE_COMMAND ${MOJIMORI_NODE} --no-experimental-fetch)
  else()
    set(MOJIMORI_NODE_COMMAND ${MOJIMORI_NODE})  # a Node.js without fetch() needs no flag
  endif()
endif()
if(NOT EMSCRIPTEN)
  find_program(MOJIMORI_EMCMAKE emcmake)
endif()
