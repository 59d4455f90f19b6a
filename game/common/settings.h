#pragma once
// Settings of the running game that are not part of its saved state.
#include <string>

namespace nwg {

struct Settings {
  // Developer keys that add coins or erase the store (G, D in the wallet; P, Q
  // in the garage) and reload the ride (R) only work when the game runs with --dev-keys or the setting
  // of that name: on a desktop keyboard they are ordinary keys.
  static inline bool devKeys = false;
  // The maker's store page, opened by the main menu's "more" (only http and
  // https addresses are opened). The settings file may set another.
  static inline std::string storePageAddress = "https://nitroway.example/more-games";
};

}  // namespace nwg
