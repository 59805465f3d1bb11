# The Qt-free game core: its sources and what it links, in one place for the main build, the
# WebAssembly build and the fuzz build (fuzz/CMakeLists.txt), so that a new core file or library
# reaches all of them. It needs a C++20 compiler, SimpleIni's header and, on the desktop, ICU.
#
# Two things come from outside the core and have one portable implementation per platform,
# picked here and nowhere else:
#   - character clusters and Japanese collation (CharacterBreaks.h, Collation.h): ICU on the
#     desktop (src/platform/icu), the browser's Intl.Segmenter and Intl.Collator under
#     emscripten (src/platform/intl);
#   - code page 932: tables written at build time from the host's iconv by tools/cp932table,
#     the same tables on every platform, so the core needs no converter at run time.
get_filename_component(MOJIMORI_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/MojimoriVersion.cmake)
file(GLOB MOJIMORI_CORE_SOURCES CONFIGURE_DEPENDS
  ${MOJIMORI_ROOT}/src/model/*.cpp ${MOJIMORI_ROOT}/src/media/*.cpp
  ${MOJIMORI_ROOT}/src/board/*.cpp ${MOJIMORI_ROOT}/src/play/*.cpp
  ${MOJIMORI_ROOT}/src/demo/*.cpp ${MOJIMORI_ROOT}/src/persist/*.cpp
  ${MOJIMORI_ROOT}/src/platform/*.cpp
  ${MOJIMORI_ROOT}/src/notebook/*.cpp ${MOJIMORI_ROOT}/src/shell/*.cpp)
if(EMSCRIPTEN)
  file(GLOB MOJIMORI_CORE_TEXT_SOURCES CONFIGURE_DEPENDS ${MOJIMORI_ROOT}/src/platform/intl/*.cpp)
  # Where the desktop's notebook window may wrap a meaning (ICU's phrase breaking); the page
  # wraps its own text.
  list(FILTER MOJIMORI_CORE_SOURCES EXCLUDE REGEX "/notebook/LineBreaks\\.cpp$")
else()
  file(GLOB MOJIMORI_CORE_TEXT_SOURCES CONFIGURE_DEPENDS ${MOJIMORI_ROOT}/src/platform/icu/*.cpp)
  # Grapheme clusters (what a reader counts as one character of an idiom) and the notebook's
  # あいうえお順 (ICU's Japanese collation).
  find_package(ICU REQUIRED COMPONENTS uc i18n)
endif()
# SimpleIni is used header-only (no conversion library needed), so only its header is looked
# for. The WebAssembly build takes the same header from the host, copied alone into the build:
# the host's /usr/include on the include path would shadow emscripten's own C library.
find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(NOT SIMPLEINI_INCLUDE_DIR)
  message(FATAL_ERROR "SimpleIni.h not found: install libsimpleini-dev (bash scripts/install-deps.sh)")
endif()
if(NOT TARGET mojimori_simpleini)
  set(_mojimori_simpleini_dir ${SIMPLEINI_INCLUDE_DIR})
  if(CMAKE_CROSSCOMPILING)
    set(_mojimori_simpleini_dir ${CMAKE_BINARY_DIR}/simpleini)
    configure_file(${SIMPLEINI_INCLUDE_DIR}/SimpleIni.h ${_mojimori_simpleini_dir}/SimpleIni.h COPYONLY)
  endif()
  add_library(mojimori_simpleini INTERFACE)
  target_include_directories(mojimori_simpleini SYSTEM INTERFACE ${_mojimori_simpleini_dir})
endif()

# ---- the code page 932 tables, from the host's converter ----
set(MOJIMORI_CP932_TABLE ${CMAKE_BINARY_DIR}/generated/Cp932Table.inc)
set(_mojimori_cp932_source ${MOJIMORI_ROOT}/tools/cp932table/main.cpp)
if(NOT CMAKE_CROSSCOMPILING)
  if(NOT TARGET mojimori_cp932table)
    add_executable(mojimori_cp932table ${_mojimori_cp932_source})
    set(_mojimori_cp932_tool $<TARGET_FILE:mojimori_cp932table>)
    set(_mojimori_cp932_depends mojimori_cp932table)
  endif()
else()
  # Cross-compiling (emscripten): the generator must run here, so the host's compiler builds it.
  find_program(MOJIMORI_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH)
  if(NOT MOJIMORI_HOST_CXX)
    message(FATAL_ERROR "No host C++ compiler to build tools/cp932table (build-essential)")
  endif()
  set(_mojimori_cp932_tool ${CMAKE_BINARY_DIR}/generated/cp932table)
  add_custom_command(OUTPUT ${_mojimori_cp932_tool}
    COMMAND ${MOJIMORI_HOST_CXX} -std=c++17 -O1 -o ${_mojimori_cp932_tool} ${_mojimori_cp932_source}
    DEPENDS ${_mojimori_cp932_source}
    COMMENT "Building the code page 932 table generator with the host's compiler"
    VERBATIM)
  set(_mojimori_cp932_depends ${_mojimori_cp932_tool})
endif()
if(NOT TARGET mojimori_cp932_tables)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)
  add_custom_command(OUTPUT ${MOJIMORI_CP932_TABLE}
    COMMAND ${_mojimori_cp932_tool} ${MOJIMORI_CP932_TABLE}
    DEPENDS ${_mojimori_cp932_depends}
    COMMENT "Writing the code page 932 tables from the host's iconv"
    VERBATIM)
  add_custom_target(mojimori_cp932_tables DEPENDS ${MOJIMORI_CP932_TABLE})
endif()

# Adds the core as the static library `name`.
function(mojimori_add_core name)
  add_library(${name} STATIC ${MOJIMORI_CORE_SOURCES} ${MOJIMORI_CORE_TEXT_SOURCES} ${MOJIMORI_CP932_TABLE})
  target_include_directories(${name} PUBLIC ${MOJIMORI_ROOT}/src PRIVATE ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PRIVATE mojimori_simpleini)
  if(NOT EMSCRIPTEN)
    target_link_libraries(${name} PUBLIC ICU::uc PRIVATE ICU::i18n)
  endif()
  add_dependencies(${name} mojimori_cp932_tables)
  # The about box shows it.
  target_compile_definitions(${name} PRIVATE MOJIMORI_VERSION="${MOJIMORI_VERSION}")
endfunction()
