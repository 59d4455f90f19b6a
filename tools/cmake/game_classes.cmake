# Writes the start-up registration of the game's classes from the headers
# under game/: every class declared there is listed with its header, and
# every component class is registered at boot, so the console knows each one
# (and each process-wide value it declares) before any scene has loaded.
#   cmake -DSRC=<source dir> -DOUT=<file.cpp> -P game_classes.cmake
if(NOT SRC OR NOT OUT)
  message(FATAL_ERROR "game_classes: SRC and OUT are required")
endif()
file(GLOB_RECURSE headers RELATIVE "${SRC}" "${SRC}/game/*.h")
list(REMOVE_ITEM headers "game/common/game_classes.h")
list(SORT headers)
set(includes "")
set(calls "")
set(rows "")
foreach(h IN LISTS headers)
  file(STRINGS "${SRC}/${h}" lines REGEX "^(class|struct) [A-Za-z_][A-Za-z_0-9]*( final)? *[:{]|NW_COMPONENT\\(")
  set(used FALSE)
  foreach(l IN LISTS lines)
    if(l MATCHES "NW_COMPONENT\\(([A-Za-z_][A-Za-z_0-9]*),")
      string(APPEND calls "  (void)${CMAKE_MATCH_1}::static_class();\n")
      string(APPEND rows "    {\"${CMAKE_MATCH_1}\", \"${h}\", true},\n")
      set(used TRUE)
    elseif(l MATCHES "^(class|struct) ([A-Za-z_][A-Za-z_0-9]*)")
      set(cls "${CMAKE_MATCH_2}")
      # A component's own line is listed by its NW_COMPONENT; other classes here.
      file(STRINGS "${SRC}/${h}" own REGEX "NW_COMPONENT\\(${cls},")
      if(NOT own)
        string(APPEND rows "    {\"${cls}\", \"${h}\", false},\n")
        set(used TRUE)
      endif()
    endif()
  endforeach()
  if(used)
    string(APPEND includes "#include \"${h}\"\n")
  endif()
endforeach()
set(text "// Generated from the headers under game/ by tools/cmake/game_classes.cmake; do not edit.
#include \"game/common/game_classes.h\"

${includes}
namespace nwg {

void register_game_classes() {
${calls}}

std::span<const GameClass> game_classes() {
  static const GameClass kClasses[] = {
${rows}  };
  return kClasses;
}

}  // namespace nwg
")
# Rewrite only on a change, so an unrelated header edit rebuilds nothing.
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
