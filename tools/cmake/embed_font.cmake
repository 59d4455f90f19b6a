# The interface font, compiled into the engine library (the browser build
# cannot read the system's font folder at run time). Include after the
# `engine` target exists:  include(tools/cmake/embed_font.cmake)
set(NW_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    CACHE FILEPATH "TrueType font embedded as the interface font (Debian: fonts-dejavu-core)")
if(NOT EXISTS "${NW_FONT_FILE}")
  message(FATAL_ERROR "Font ${NW_FONT_FILE} not found: install fonts-dejavu-core or set NW_FONT_FILE")
endif()
set(NW_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/embedded_font.cpp")
add_custom_command(
  OUTPUT "${NW_FONT_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -DINPUT=${NW_FONT_FILE} -DOUTPUT=${NW_FONT_SOURCE} -DSYMBOL=nw_embedded_font
          -P "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake"
  DEPENDS "${NW_FONT_FILE}" "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake"
  COMMENT "Embedding the interface font"
  VERBATIM)
target_sources(engine PRIVATE "${NW_FONT_SOURCE}")
target_compile_definitions(engine PRIVATE NW_EMBEDDED_FONT=1)
