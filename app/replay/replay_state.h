#pragma once
// The state a recorded run is checked by: the frame count and clocks, every
// process-wide value of the game (the ride's counters, the bike's position
// and fuel...), every live object's name, activity and world position, the
// random generator's next draw, and every stored preference. Two runs of the
// same recording must end with the same lines.
#include <string>
#include <utility>
#include <vector>

namespace nw {
class World;
class PrefStore;
}  // namespace nw

namespace nwa {

using StateLines = std::vector<std::pair<std::string, std::string>>;

StateLines capture_state(nw::World& world, const nw::PrefStore& store);

// The names whose values differ (or are missing on one side), in order.
std::vector<std::string> state_differences(const StateLines& recorded, const StateLines& replayed);

}  // namespace nwa
