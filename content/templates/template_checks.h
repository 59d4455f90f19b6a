#pragma once
// Checks of the ride scene's templates and scene references, run when the
// scene is built. Each problem is one readable line naming the template (or
// scene object) and the part it lacks, so a broken template shows up in the
// log at load time instead of misbehaving in some later frame. The owners'
// own validators (missing_parts of the rider, vehicles, gameplay
// controller, gauge, ride camera and headset set-up) are part of it.
#include <string>
#include <vector>

#include "engine/core/world.h"

class GamePlayController;
class SoundController;

namespace nwc {

// The templates the gameplay controller spawns from, its lanes and scene
// references. Empty when the ride can run.
std::vector<std::string> ride_template_problems(const GamePlayController& c);
// The sound controller's sources and clips.
std::vector<std::string> sound_controller_problems(const SoundController& s);
// Everything above plus the gauge, ride camera and headset set-up found in the world.
std::vector<std::string> ride_scene_problems(const nw::World& w, const GamePlayController& c, const SoundController* s);

// Writes each problem to the log as "ride scene: <problem>"; returns how many.
size_t report_ride_problems(const std::vector<std::string>& problems);

}  // namespace nwc
