#pragma once
#include <string>

namespace nw {

// Where the desktop game keeps its files: $XDG_DATA_HOME/nitroway when that
// is set to an absolute path, otherwise ~/.local/share/nitroway (home from
// $HOME, else the password database). Not created here.
std::string default_data_dir();

}  // namespace nw
