#pragma once
// The game's classes, found in the headers under game/ when the game is built
// (the list is generated, so it cannot miss a class or drift from the code).
#include <span>

namespace nwg {

struct GameClass {
  const char* name;    // the class name, as the console knows it
  const char* header;  // where it is declared, from the source root
  bool component;      // a behaviour or other component (registered at boot)
};

// Registers every component class of the game with the class registry, and
// with it every process-wide value the classes declare. Called once at boot.
void register_game_classes();

std::span<const GameClass> game_classes();

}  // namespace nwg
