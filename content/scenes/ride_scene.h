#pragma once
// The ride scene, "highWayGameplay" (index 2 of the scene table):
//
//   Templates (inactive)   the six bikes, sixteen vehicles, coin groups,
//                          power-ups, dynamite, the fuel can, trees, the explosion
//   Gameplay Controller    GamePlayController with every template list and the lanes
//   Banner Controller      BannerConroller
//   Sound Controller       SoundController: three effect sources, boost,
//                          low-fuel beep, background sounds
//   Road                   the leapfrogging road blocks with their scenery
//   Main Camera            tagged "MainCamera" (the chase camera); the
//                          first-person camera, tagged "FPS", rides in each bike
//   Sky                    mountains and clouds following the main camera
//   Environments           GenerateRM showing one of five roadside
//                          environments and its sky (ride_environments.h)
//   Ride Interface         build_ride_interface (content/scenes/ride_interface.h)
//
// Building it also sets the process-wide sky, fog and sunlight, and writes
// one log line per missing template part or scene reference.
namespace nw {
class World;
}

namespace nwc {

inline constexpr const char* kRideSceneName = "highWayGameplay";

void build_ride_scene(nw::World& w);

}  // namespace nwc
