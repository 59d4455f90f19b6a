#pragma once
// Every value of the ride scene that the game's rules leave to its content,
// in one place, each with the reason it has that value. The rules fix the
// speeds: 22 units/s coasting, about 160 at full throttle, about 225 with
// nitrous; the odometer counts 10 units to a metre. Visually one unit is
// about 0.4 m, so a car is 11 units long and a lane 9 units wide.
//
// Lists whose last entry the spawners never draw (trafficPositions,
// coinsParent, powerPickups, Dynamites, sideTres) repeat an earlier entry at
// the end, so every real entry can come up.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>

namespace nwc::tuning {

// Models and props are built in metres (content/meshes) and scaled by this.
inline constexpr float kUnitsPerMetre = 2.5f;

// ------------------------------------------------------------------ road
inline constexpr float kLaneX[] = {-13.5f, -4.5f, 4.5f,
                                   13.5f};   // four 9-unit lanes (3.6 m); 0 and 1 (x < 0) the oncoming side
inline constexpr float kRoadHalfWidth = 18;  // four lanes of 9
inline constexpr float kBikeLimitLow = -16;  // bike x bounds: past the outer lanes' centres, inside the edge lines
inline constexpr float kBikeLimitHigh = 16;
inline constexpr float kRailX = 19.5f;          // guard rails just outside the asphalt
inline constexpr float kRoadBlockLength = 250;  // one block; 6 of them cover 1500 units
inline constexpr int kRoadBlockCount = 6;       // ahead of the bike never less than 4.5 blocks (1125) > the far clip
inline constexpr float kBlockDistance =
    kRoadBlockLength * kRoadBlockCount;  // a passed block jumps to the front of the chain
// Each block's trigger is a thin slab at its centre, so the block behind is
// moved only when the bike is half a block (125 units) past it: the camera,
// a few units behind the bike, never sees the road end behind it.
inline constexpr float kBlockTriggerDepth =
    8;  // > one physics step at nitrous speed (4.5); the sweep catches it anyway
inline constexpr glm::vec3 kBlockTriggerSize{40, 20,
                                             kBlockTriggerDepth};  // wider and taller than anything tagged "Player"
inline constexpr float kStartZ = -1000;                            // where the gameplay controller puts the bike
// Block 0's centre a quarter block behind the start: the bike starts past its
// trigger, so the first move is block 0 itself when the bike reaches block 1.
inline constexpr float kFirstBlockCentreZ = kStartZ - kRoadBlockLength / 4;
inline constexpr float kGroundHalfWidth = 420;  // grass out to where fog and the mountain ring take over
// Where each environment's own ground begins (past the canal, x 55..95); the
// road blocks' grass reaches only that far, a unit under each neighbour.
inline constexpr float kStripInner = 96;

// ------------------------------------------------------------------ view
inline constexpr float kFarClip = 1000;       // spawns appear at 380-490 ahead; the mountain ring stands at 850
inline constexpr float kNearClipMain = 0.5f;  // the chase camera never comes closer than a few units
inline constexpr float kNearClipFps = 0.1f;   // the first-person eye sits inside the helmet, the dashboard just below
inline constexpr float kFieldOfView = 60;     // vertical degrees, both ride cameras
inline constexpr glm::vec3 kMainCameraStart{0, 11, kStartZ - 28};  // behind and above the start line
inline constexpr float kMainCameraPitch = 12;                      // degrees down, the road ahead fills the lower half
inline constexpr float kFpsPitch = 13;         // degrees down: the dashboard shows at the bottom edge
inline constexpr float kFogDensity = 0.0011f;  // squared-exponential: 60 % haze at the mountain ring
// Flat meshes (road, grass, water) come in cells no larger than this: the
// renderer fogs per vertex, and across up to 1 / (8 kFogDensity) = 114 units
// that stays within one colour step of fogging each pixel.
inline constexpr float kFlatCell = 100;
static_assert(kFlatCell * kFogDensity * 8 <= 1);
// Degrees: lower than this every ride camera sees ground (within 300 units),
// then the backdrop ring, so the sky is drawn only above it.
inline constexpr float kSkyFloor = -5;
inline constexpr float kSkyRingRadius = 850;               // inside the far clip from anywhere on the road
inline constexpr glm::vec3 kSkyOffset{0, 0, 0};            // the ring stays centred on the camera, at ground level
inline constexpr glm::vec2 kCloudScroll{0.004f, 0};        // clouds drift a full turn in about four minutes
inline constexpr glm::vec2 kWaterScroll{0.03f, 0.06f};     // canal ripples, first layer
inline constexpr glm::vec2 kWaterScroll2{-0.05f, 0.035f};  // second layer crosses the first

// ------------------------------------------------------------------ bikes
inline constexpr float kBikeTurnSpeed = 22;  // handling before configuration (the lowest table value)
inline constexpr glm::vec3 kBikeColliderSize{
    1.8f, 4.4f, 5.4f};  // handlebar width, rider height (reaches the coins at 3), tyre to tyre
inline constexpr glm::vec3 kBikeColliderCentre{0, 2.2f, 0};
inline constexpr float kEngineVolume = 0.7f;        // under the effects, over the ambience
inline constexpr float kBikeMass = 1;               // nothing pushes the bike but contacts it is stopped by
inline constexpr bool kBikeUsesGravity = false;     // the rider puts the bike at height 0 every frame anyway
inline constexpr bool kBikeFreezesRotation = true;  // contacts never spin it; the lean is the body node's
inline constexpr int32_t kBikeGear = 1;  // never changes in a ride; below 1 the HUD readout would say reverse
// The first-person eye sits in the rider's helmet (each bike's pose puts it).

struct BikeType {
  const char* name;  // template name (garage order); the look is the garage bike's model
  float wheelbase;   // axle to axle: the anchors the nitrous wheelie turns about
  float tilt;        // lean factor before the enable step doubles it: 2x8x tilt degrees at full steer
  float wheelSpeed;  // degrees per second: fast enough to read as spinning, slow enough not to strobe
  float wheelie;     // nitrous pitch of the back anchor, degrees nose up
  float speedMax;    // top-speed figure before configuration (bike 5 has no upgrade figures)
  float brakeMax;    // brake figure before configuration
};
inline constexpr BikeType kBikes[] = {
    {"Streak", 3.5f, 1.5f, 1500, 7, 5.0f, 2.0f},  {"Roadster", 3.4f, 1.6f, 1500, 6, 5.0f, 2.0f},
    {"Cruiser", 4.0f, 1.3f, 1400, 5, 5.0f, 2.0f}, {"Scrambler", 3.5f, 1.7f, 1400, 9, 5.0f, 2.0f},
    {"Tourer", 3.8f, 1.4f, 1400, 5, 5.0f, 2.0f},  {"Hyperion", 3.7f, 1.5f, 1600, 8, 5.0f, 2.0f},
};
inline constexpr int kBikeCount = int(std::size(kBikes));

// ------------------------------------------------------------------ traffic
struct VehicleType {
  const char* name;
  int model;       // the traffic model it looks like (content/meshes/vehicles.h), stretched to `size`
  glm::vec3 size;  // width, height, length; widths stay <= 5.2, so a bike on the centre line (x = 0) clears the two
                   // middle lanes by 1
  float speed;     // units per second along the vehicle's own z: all slower than the bike at full throttle
  float wheelTurnSpeed;  // the wheels turn 2x this many degrees per second: a little under rolling speed, so the spokes
                         // never strobe
  bool heavy;            // buses and trucks: at most one on the road
};
inline constexpr VehicleType kVehicles[] = {
    {"Sedan", 3, {4.4f, 3.4f, 11}, 32, 700, false},         {"Hatchback", 1, {4.2f, 3.5f, 9}, 28, 650, false},
    {"Coupe", 12, {4.4f, 3.0f, 10.5f}, 40, 800, false},     {"SUV", 8, {4.8f, 4.4f, 11.5f}, 30, 600, false},
    {"Taxi", 6, {4.4f, 3.4f, 11}, 26, 600, false},          {"Sports Car", 13, {4.6f, 2.8f, 11}, 45, 900, false},
    {"Pickup", 10, {4.8f, 4.2f, 12.5f}, 27, 550, false},    {"Compact", 0, {4.0f, 3.4f, 8.5f}, 24, 600, false},
    {"Estate", 5, {4.5f, 3.6f, 12}, 30, 650, false},        {"Van", 14, {4.8f, 5.4f, 12.5f}, 22, 450, false},
    {"Delivery Van", 15, {5.0f, 6.0f, 14}, 20, 400, false}, {"Minibus", 14, {5.0f, 6.2f, 15}, 24, 450, false},
    {"City Bus", 16, {5.2f, 8.0f, 30}, 16, 250, true},      {"Coach", 17, {5.2f, 8.4f, 32}, 20, 300, true},
    {"Box Truck", 18, {5.2f, 9.0f, 28}, 15, 250, true},     {"Tanker", 19, {5.2f, 8.6f, 30}, 13, 220, true},
};
inline constexpr int kVehicleCount = int(std::size(kVehicles));  // the spawner draws 0..15
inline constexpr float kCloseCallSideMargin =
    4.5f;  // a near miss: within 4.5 units (about 1.8 m) of the vehicle's side
inline constexpr float kCloseCallExtraLength =
    20;  // volume = vehicle length + 20: > 20 units ridden past an oncoming car too, at twice its speed
inline constexpr float kCloseCallHeight = 6;  // covers the bike's collider
inline constexpr float kTrafficViewHalfWidth =
    40;  // view bounds of a vehicle span the road, so it leaves the view only behind the bike

// ------------------------------------------------------------------ pickups
inline constexpr glm::vec3 kCoinBox{3, 3, 3};      // coin trigger as designed; the magnet makes it 9
inline constexpr float kCoinSpacing = 7;           // along a group: a coin every 44 ms at full throttle
inline constexpr glm::vec3 kPowerUpBox{5, 12, 5};  // spawned at height 5: reaches down to the road
inline constexpr float kPowerUpFloat = 2.5f;       // the visual hovers 2.5 units below the spawn height
inline constexpr glm::vec3 kGroundPickupBox{3.5f, 4,
                                            3.5f};  // dynamite and fuel, spawned at height 1: from the road up to 4
inline constexpr glm::vec3 kCrateBox{4, 5, 3.5f};   // the large dynamite is a crate with sticks on top
// How tall each pickup's model stands, filling its trigger's height or less.
inline constexpr float kCoinSize = 2.2f;     // across: inside the coin trigger
inline constexpr float kPowerUpLift = 0.3f;  // power-ups float this far above their visual's origin
inline constexpr float kMagnetHeight = 2.7f;
inline constexpr float kNitrousBottleHeight = 3.5f;
inline constexpr float kDynamiteHeight = 2.9f;       // stick and fuse
inline constexpr float kDynamiteCrateHeight = 4.1f;  // crate, sticks and fuses
inline constexpr float kFuelCanHeight = 2.2f;
inline constexpr float kNitrousDecrementSpeed = 20;  // meter units per second: a full meter burns for 5 s

// ------------------------------------------------------------------ sound
inline constexpr float kEffectsVolume = 1.0f;    // the three one-shot sources
inline constexpr float kBoostVolume = 0.8f;      // the nitrous whoosh over the engine
inline constexpr float kBeepVolume = 0.8f;       // the low-fuel beep must cut through the engine
inline constexpr float kAmbienceVolume = 0.35f;  // wind and road rumble stay in the background

// ------------------------------------------------------------------ effects
inline constexpr float kExplosionTime = 1.2f;  // seconds of game time the fireball grows and fades
inline constexpr float kExplosionGrow = 9;     // final fireball scale

}  // namespace nwc::tuning
