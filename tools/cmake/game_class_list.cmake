# The start-up registration of the game's classes, generated from the headers
# under game/ (see game_classes.cmake). Include after the `game` target exists.
file(GLOB_RECURSE NW_GAME_HEADERS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/game/*.h")
set(NW_GAME_CLASSES_SOURCE "${CMAKE_BINARY_DIR}/generated/game_classes.cpp")
add_custom_command(
  OUTPUT "${NW_GAME_CLASSES_SOURCE}"
  COMMAND "${CMAKE_COMMAND}" -DSRC=${CMAKE_SOURCE_DIR} -DOUT=${NW_GAME_CLASSES_SOURCE}
          -P "${CMAKE_CURRENT_LIST_DIR}/game_classes.cmake"
  DEPENDS ${NW_GAME_HEADERS} "${CMAKE_CURRENT_LIST_DIR}/game_classes.cmake"
  COMMENT "Listing the game's classes"
  VERBATIM)
target_sources(game PRIVATE "${NW_GAME_CLASSES_SOURCE}")
