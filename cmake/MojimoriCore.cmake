# The Qt-free game core: its sources and what it links, in one place for the main build and
# the fuzz build (fuzz/CMakeLists.txt), so that a new core file or library reaches both.
get_filename_component(MOJIMORI_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/MojimoriVersion.cmake)
file(GLOB MOJIMORI_CORE_SOURCES CONFIGURE_DEPENDS
  ${MOJIMORI_ROOT}/src/model/*.cpp ${MOJIMORI_ROOT}/src/media/*.cpp
  ${MOJIMORI_ROOT}/src/board/*.cpp ${MOJIMORI_ROOT}/src/play/*.cpp
  ${MOJIMORI_ROOT}/src/demo/*.cpp ${MOJIMORI_ROOT}/src/persist/*.cpp
  ${MOJIMORI_ROOT}/src/platform/*.cpp
  ${MOJIMORI_ROOT}/src/notebook/*.cpp ${MOJIMORI_ROOT}/src/settings/*.cpp)
find_package(Iconv REQUIRED)
# Grapheme clusters: what a reader counts as one character of an idiom; the notebook's
# あいうえお順 is ICU's Japanese collation.
find_package(ICU REQUIRED COMPONENTS uc i18n)
# SimpleIni is used header-only (no conversion library needed), so only its header is looked for.
find_path(SIMPLEINI_INCLUDE_DIR SimpleIni.h)
if(NOT SIMPLEINI_INCLUDE_DIR)
  message(FATAL_ERROR "SimpleIni.h not found: install libsimpleini-dev (bash scripts/install-deps.sh)")
endif()
if(NOT TARGET mojimori_simpleini)
  add_library(mojimori_simpleini INTERFACE)
  target_include_directories(mojimori_simpleini SYSTEM INTERFACE ${SIMPLEINI_INCLUDE_DIR})
endif()

# Adds the core as the static library `name`.
function(mojimori_add_core name)
  add_library(${name} STATIC ${MOJIMORI_CORE_SOURCES})
  target_include_directories(${name} PUBLIC ${MOJIMORI_ROOT}/src)
  target_link_libraries(${name} PUBLIC Iconv::Iconv ICU::uc PRIVATE mojimori_simpleini ICU::i18n)
  # The about box shows it.
  target_compile_definitions(${name} PRIVATE MOJIMORI_VERSION="${MOJIMORI_VERSION}")
endfunction()
