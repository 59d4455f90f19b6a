/*
 * Resolves the selected bike in awake, so that start can take the rider and rigid body from it,
 * then handles keys and refreshes the readout each frame. The speed shown is the rider class's
 * shared CurrentBikeSpeed, while the gear comes from the rider instance found in start. Switch
 * picks between two texture sets and returns to 2 on every update that has a target.
 */
#include "game/presentation/camera/selected_bike_view.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "game/common/settings.h"
#include "game/progression/garage.h"
#include "game/ride/rider.h"

void BikeCamera::reflect(nw::ClassBuilder<BikeCamera>& b) {
  b.field("target", &BikeCamera::target)
      .field("BikerMan", &BikeCamera::BikerMan)
      .field("smooth", &BikeCamera::smooth)
      .field("distance", &BikeCamera::distance)
      .field("height", &BikeCamera::height)
      .field("Angle", &BikeCamera::Angle)
      .field("cameraSwitchView", &BikeCamera::cameraSwitchView)
      .field("BikeUI", &BikeCamera::BikeUI)
      .field("lineOfSightMask", &BikeCamera::lineOfSightMask)
      .field("yVelocity", &BikeCamera::yVelocity)
      .field("xVelocity", &BikeCamera::xVelocity)
      .field("Switch", &BikeCamera::Switch)
      .field("bike", &BikeCamera::bike)
      .field("gearst", &BikeCamera::gearst)
      .field("thisAngle", &BikeCamera::thisAngle)
      .field("restTime", &BikeCamera::restTime)
      .field("myRigidbody", &BikeCamera::myRigidbody)
      .field("bikeScript", &BikeCamera::bikeScript)
      .field("bikes", &BikeCamera::bikes)
      .field("PLValue", &BikeCamera::PLValue);
  b.op("ShowBikeUI", &BikeCamera::ShowBikeUI)
      .op("SetriderTexture", &BikeCamera::SetriderTexture)
      .op("CameraSwitch", &BikeCamera::CameraSwitch)
      .op("RestBike", &BikeCamera::RestBike)
      .op("EnableBikeHandling", &BikeCamera::EnableBikeHandling)
      .op("DisableBikeHandling", &BikeCamera::DisableBikeHandling)
      .op("PoliceLightSwitch", &BikeCamera::PoliceLightSwitch)
      .op("BikeAccelForward", &BikeCamera::BikeAccelForward)
      .op("BikeAccelBack", &BikeCamera::BikeAccelBack)
      .op("BikeSteer", &BikeCamera::BikeSteer)
      .op("BikeHandBrake", &BikeCamera::BikeHandBrake)
      .op("BikeShift", &BikeCamera::BikeShift);
}

void BikeCamera::awake() {
  const int32_t i = BIKESelection::BIKEIndex;
  // An index outside bikes leaves the target that the scene assigned.
  if (i >= 0 && size_t(i) < bikes.size()) target = bikes[size_t(i)];
  SetriderTexture();
}

void BikeCamera::start() {
  if (nw::Transform* t = target.get()) {
    bikeScript = t->object().get<playerBIKEControl>();
    myRigidbody = t->object().get<nw::Rigidbody>();
  }
  Switch = 2;
}

void BikeCamera::update() {
  nw::Transform* t = target.get();
  // Without a target the keys, the reset pause and the readout all stand still.
  if (!t) return;
  // Fetched again each frame, so a target changed after start gets its own body; bikeScript is
  // looked up only in start.
  myRigidbody = t->object().get<nw::Rigidbody>();
  const nw::Input& in = nw::Input::current();
  if (in.key_down(nw::Key::G)) RestBike();
  // R reloads the ride at once, losing its coins and reward: a developer key,
  // since on a desktop keyboard it is an ordinary one.
  if (nwg::Settings::devKeys && in.key_down(nw::Key::R)) nw::world().load_scene(nw::world().current_scene());
  // The countdown has to land on exactly 0, because RestBike refuses any other value.
  if (restTime != 0) restTime = nw::move_toward(restTime, 0, nw::delta_time());
  ShowBikeUI();
  if (in.key_down(nw::Key::C)) Switch += 1;
  Switch = 2;  // whatever happened above: the rider keeps the headset look
}

void BikeCamera::SetriderTexture() {
  const bool vr = nw::PrefStore::current().get_int("VR", 0) == 1;
  const std::vector<nw::TextureRef>& tex = (Switch == 2 || vr) ? VRHelmetNRider : defaultHelmentNRider;
  if (matHelmet && tex.size() > 0) matHelmet->set_main_texture(tex[0]);
  if (matRider && tex.size() > 1) matRider->set_main_texture(tex[1]);
}

void BikeCamera::CameraSwitch() {
  // The textures follow the raised value before it wraps: called at 2, Switch becomes 3 and the
  // flat set is chosen unless VR is on.
  Switch += 1;
  SetriderTexture();
  if (Switch > int32_t(cameraSwitchView.size())) Switch = 0;
}

void BikeCamera::ShowBikeUI() {
  if (const playerBIKEControl* rider = bikeScript.get()) gearst = rider->currentGear;
  const float v = playerBIKEControl::CurrentBikeSpeed;
  if (auto* s = BikeUI.speedTextui.get()) s->set_text(nw::int_text(nw::truncate_to_int(double(v))));
  if (auto* g = BikeUI.GearTextui.get()) {
    // Speed is tested before gear: at 0.8 the label is N even in gear 3, while at 1.5 a gear of 0
    // shows R.
    if (v <= 1) {
      g->set_color({1, 1, 1, 1});
      g->set_text("N");
    } else if (gearst < 1) {
      g->set_color({1, 0, 0, 1});
      g->set_text("R");
    } else {
      g->set_color({0, 1, 0, 1});
      g->set_text(nw::int_text(gearst));
    }
  }
  // The angle is limited first and negated for the z rotation, so the default -150 turns the
  // needle to 150.
  thisAngle = std::clamp(thisAngle, -180.0f, 90.0f);
  if (auto* needle = BikeUI.tachometerNeedleUI.get()) needle->set_rotation(nw::euler(0, 0, -thisAngle));
}

void BikeCamera::RestBike() {
  if (restTime != 0) return;
  if (nw::Rigidbody* body = myRigidbody.get()) {
    body->add_force({0, kResetForce, 0});
    // Zeroing pitch and roll stands the bike up; the heading comes from this object's transform,
    // not from the body.
    body->set_rotation(nw::euler(0, transform().euler_angles().y, 0));
  }
  // The pause starts even when there was no body to reset.
  restTime = kResetPause;
}
