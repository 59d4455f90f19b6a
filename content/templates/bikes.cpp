/*
 * Builds one complete bike template per garage entry: physics body, engine sound, model, effects,
 * dashboard and first-person camera, all wired to the rider component. The root carries physics
 * and control, while the visible parts hang from a back anchor so that they can tilt without
 * turning the collider. Shared values come from the tuning constants and the ones that differ
 * between bikes from the kBikes table. The rider is added early but filled in last, once the
 * transforms it refers to exist.
 */
#include "content/templates/bikes.h"

#include "content/materials/world_materials.h"
#include "content/meshes/bikes.h"
#include "content/meshes/dashboard.h"
#include "content/meshes/effects.h"
#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_source.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "game/presentation/gauges/rev_needle.h"
#include "game/presentation/gauges/speedometer.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/ride/rider.h"

namespace nwc {
namespace {

// The text is turned by the dashboard's own text angle, so it faces the way the mesh code expects.
// The small character size scales down the font size, which differs between the speed and gear
// readouts.
nw::Text3D& dash_text(nw::World& w, nw::SceneObject& dash, const char* name, const glm::vec3& pos, int size,
                      const glm::vec4& color) {
  nw::SceneObject& o = w.create(name, &dash);
  o.transform().set_local_position(pos);
  o.transform().set_local_rotation(nw::euler(meshes::kDashTextEuler));
  auto& t = o.add<nw::Text3D>();
  t.character_size = 0.012f;
  t.set_font_size(size);
  t.set_alignment(nw::TextAlign::MiddleCenter);
  t.set_color(color);
  return t;
}

// Dials and needles share the dial plane; the needles' own rotation is
// rewritten every frame by their behaviours.
void dashboard(RideKit& kit, nw::SceneObject& body, const glm::vec3& at) {
  // The parts are children of the cowl, so the positions below are offsets from it and the whole
  // dashboard moves with the body. The speed needle's behaviour also drives the two digital texts,
  // which is why it is kept in a variable until they have been created.
  nw::World& w = kit.world;
  const nw::MaterialRef& mat = kit.mats.solid;
  nw::SceneObject& dash = add_part(w, body, "Dashboard", meshes::dash_cowl_mesh(w), mat, at);
  const glm::quat plane = nw::euler(meshes::kDialPlaneEuler);
  const glm::vec3 speed_at(0.12f, 0.05f, 0), rev_at(-0.42f, 0.02f, 0);
  add_part(w, dash, "Speed Dial", meshes::dial_mesh(w, false), mat, speed_at, plane);
  nw::SceneObject& needle = add_part(w, dash, "Speed Needle", meshes::needle_mesh(w, false), mat, speed_at, plane);
  auto& speedo = needle.add<NeedleRotationSpeed>();
  add_part(w, dash, "Rev Dial", meshes::dial_mesh(w, true), mat, rev_at, plane);
  add_part(w, dash, "Rev Needle", meshes::needle_mesh(w, true), mat, rev_at, plane).add<NeedleRotation>();
  speedo.meterDigiSpeed = dash_text(w, dash, "Speed Text", {0.55f, 0.06f, -0.02f}, 20, {0.55f, 0.95f, 1.0f, 1});
  speedo.meterDigiGear = dash_text(w, dash, "Gear Text", {0.55f, -0.1f, -0.16f}, 16, {1.0f, 0.75f, 0.2f, 1});
}

}  // namespace

nw::SceneObject& make_bike_template(RideKit& kit, int garage_index, nw::SceneObject& explosion) {
  nw::World& w = kit.world;
  // The index is used unchecked, so it must lie between 0 and kBikeCount - 1.
  const tuning::BikeType& look = tuning::kBikes[size_t(garage_index)];
  const float hz = look.wheelbase * 0.5f, u = tuning::kUnitsPerMetre;

  nw::SceneObject& root = w.create(std::string(look.name) + " Bike", &kit.holder);
  root.tag = "Player";
  root.layer = UIControl::kIgnoreRayLayer;  // the HUD's pointer rays pass through the bike
  auto& rb = root.add<nw::Rigidbody>();
  rb.use_gravity = tuning::kBikeUsesGravity;
  rb.mass = tuning::kBikeMass;
  rb.constraints = tuning::kBikeFreezesRotation ? nw::FreezeRotation : nw::FreezeNone;
  auto& box = root.add<nw::BoxCollider>();
  box.set_size(tuning::kBikeColliderSize);
  box.set_center(tuning::kBikeColliderCentre);
  auto& engine = root.add<nw::AudioSource>();
  engine.set_clip(sound_bank().engine_loop);
  engine.set_loop(true);
  engine.set_play_on_enable(true);
  engine.set_volume(tuning::kEngineVolume);
  auto& rider = root.add<playerBIKEControl>();

  // The anchors sit half a wheelbase ahead of and behind the root: a wheelbase of 4 puts them at z
  // = 2 and z = -2.
  nw::SceneObject& front = add_part(w, root, "Front Anchor", nullptr, nullptr, {0, 0, hz});
  nw::SceneObject& back = add_part(w, root, "Back Anchor", nullptr, nullptr, {0, 0, -hz});
  // The offset cancels the back anchor's own (-hz + hz = 0), so at rest the body's origin matches
  // the root's, yet turning the anchor swings the body about the rear. Anything placed directly
  // under the anchor from body coordinates needs the same hz added, as the camera position below
  // does.
  nw::SceneObject& body = add_part(w, back, "Body", nullptr, nullptr, {0, 0, hz});
  const meshes::BikeModel m = meshes::build_bike_model(w, body, garage_index, u, kit.mats.solid);
  const meshes::BikeAnchors& at = m.anchors;
  add_part(w, body, "Nitrous Effect", meshes::nitrous_flame_mesh(w), kit.mats.glow, at.exhaust)
      .transform()
      .set_local_scale(glm::vec3(u));
  // Placed at the rear axle's z but at height 0, so the smoke starts at the level of the body's
  // origin. Like the flame, it is scaled by the units per metre to match the model.
  add_part(w, body, "Smoke Trail", meshes::brake_smoke_mesh(w), materials::smoke(w), {0, 0, at.rear_axle.z})
      .transform()
      .set_local_scale(glm::vec3(u));
  dashboard(kit, body, at.dashboard);

  // The first-person eye: the rider's helmet, under the back anchor so the
  // nitrous tilt lifts the view while the dashboard leans below it.
  nw::SceneObject& eye = add_part(w, back, "FPS Camera", nullptr, nullptr, at.head + glm::vec3(0, 0.05f, hz + 0.2f),
                                  nw::euler(tuning::kFpsPitch, 0, 0));
  eye.tag = "FPS";
  auto& cam = eye.add<nw::Camera>();
  cam.field_of_view = tuning::kFieldOfView;
  cam.near_clip = tuning::kNearClipFps;
  cam.far_clip = tuning::kFarClip;
  cam.depth = 1;  // over the chase camera if both happen to be on

  rider.turnSpeed = tuning::kBikeTurnSpeed;
  rider.bikeSpeedMax = look.speedMax;
  rider.brakeMax = look.brakeMax;
  rider.tilt = look.tilt;
  rider.limits = {tuning::kBikeLimitLow, tuning::kBikeLimitHigh};
  rider.carBody = body.transform();
  // The front wheel comes first, then the rear; both belong to the model built above.
  rider.wheelObjs = {m.front_wheel->transform(), m.rear_wheel->transform()};
  rider.wheelSpeed = look.wheelSpeed;
  rider.currentGear = tuning::kBikeGear;
  // The same explosion object is given to all the templates, so it is not a child of any one bike.
  rider.explosionParticle = explosion;
  rider.frontAnchor = front.transform();
  rider.backAnchor = back.transform();
  // A negative pitch about x lifts the +z end, so the nose rises: a wheelie of 10 gives a target
  // of -10 degrees for the back anchor.
  rider.Back_RotationTarget = nw::euler(-look.wheelie, 0, 0);
  return root;
}

// The position in the result equals the garage index. The pointers do not own the bikes, which
// live in the world under the kit's holder.
std::vector<nw::SceneObject*> make_bike_templates(RideKit& kit, nw::SceneObject& explosion) {
  std::vector<nw::SceneObject*> out;
  for (int i = 0; i < tuning::kBikeCount; ++i) out.push_back(&make_bike_template(kit, i, explosion));
  return out;
}

}  // namespace nwc
