# The browser build with Debian's emscripten (3.1.6: clang 14, libc++ 14).
# Included by CMakeLists.txt when the toolchain is emscripten's (the `web`
# preset); fills `platform_libs` and defines nw_web_bundle().
#
# Known facts about this toolchain:
# - its JavaScript optimiser needs node-acorn: NODE_PATH=/usr/share/nodejs
#   (the Makefile's `web` target sets it);
# - its HTML output step fails, so the build emits only the loader .js and the
#   .wasm and ships our own page (app/web/index.html);
# - WebGL 2 and OpenAL come with it; header-only libraries are taken from a
#   folder that holds only them, never from all of /usr/include.
# The `web` preset builds for size (-Os): the bundle must stay under 1 MB
# compressed for a phone on a mobile network, and -Os takes a fifth off
# -O3's bundle for about a tenth more frame time under SwiftShader.

set(NW_WEB_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${NW_WEB_INCLUDE}")
foreach(lib glm stb toml++)
  if(NOT EXISTS "/usr/include/${lib}")
    continue()  # the build says which header it misses, should one be needed
  endif()
  if(NOT EXISTS "${NW_WEB_INCLUDE}/${lib}")
    file(CREATE_LINK "/usr/include/${lib}" "${NW_WEB_INCLUDE}/${lib}" SYMBOLIC)
  endif()
endforeach()

target_include_directories(platform_libs SYSTEM INTERFACE "${NW_WEB_INCLUDE}" "${NW_WEB_INCLUDE}/stb")
# libc++ 14 has coroutines only under std::experimental (engine/core/coroutine_compat.h).
target_compile_options(platform_libs INTERFACE -Wno-deprecated-experimental-coroutine)
target_link_options(
  platform_libs
  INTERFACE
  -lopenal
  "SHELL:-s MIN_WEBGL_VERSION=2"
  "SHELL:-s MAX_WEBGL_VERSION=2"
  "SHELL:-s ENVIRONMENT=web"
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s INITIAL_MEMORY=64MB"
  # The page calls the automation console and reads the loader's progress.
  "SHELL:-s EXPORTED_FUNCTIONS=_main,_nw_console,_free"
  "SHELL:-s EXPORTED_RUNTIME_METHODS=ccall,UTF8ToString"
  # Errors on the page rather than a silent stop.
  "SHELL:-s ABORTING_MALLOC=1")

set(NW_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/app/web/page")

# Puts the loader, the module and the page into <build>/dist.
function(nw_web_bundle target)
  set(dist "${CMAKE_BINARY_DIR}/dist")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${dist}" SUFFIX ".js")
  file(GLOB page_files CONFIGURE_DEPENDS "${NW_WEB_PAGE_DIR}/*")
  list(APPEND page_files "${CMAKE_SOURCE_DIR}/app/icon/nitroway.svg")
  set(copied "")
  foreach(f ${page_files})
    get_filename_component(name "${f}" NAME)
    add_custom_command(
      OUTPUT "${dist}/${name}"
      COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${f}" "${dist}/${name}"
      DEPENDS "${f}"
      VERBATIM)
    list(APPEND copied "${dist}/${name}")
  endforeach()
  add_custom_target(${target}_page ALL DEPENDS ${copied})
  add_dependencies(${target} ${target}_page)
endfunction()
