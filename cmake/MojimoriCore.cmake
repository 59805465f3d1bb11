# The Qt-free game core: its sources and what it links, in one place for the main build and
# the fuzz build (fuzz/CMakeLists.txt), so that a new core file or library reaches both.
get_filename_component(MOJIMORI_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
file(GLOB MOJIMORI_CORE_SOURCES CONFIGURE_DEPENDS
  ${MOJIMORI_ROOT}/src/model/*.cpp ${MOJIMORI_ROOT}/src/media/*.cpp
  ${MOJIMORI_ROOT}/src/board/*.cpp ${MOJIMORI_ROOT}/src/play/*.cpp
  ${MOJIMORI_ROOT}/src/demo/*.cpp ${MOJIMORI_ROOT}/src/persist/*.cpp
  ${MOJIMORI_ROOT}/src/platform/*.cpp)
find_package(Iconv REQUIRED)

# Adds the core as the static library `name`.
function(mojimori_add_core name)
  add_library(${name} STATIC ${MOJIMORI_CORE_SOURCES})
  target_include_directories(${name} PUBLIC ${MOJIMORI_ROOT}/src)
  target_link_libraries(${name} PUBLIC Iconv::Iconv)
endfunction()
