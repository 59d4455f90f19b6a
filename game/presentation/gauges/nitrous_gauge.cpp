#include "game/presentation/gauges/nitrous_gauge.h"

#include <algorithm>

#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"
#include "game/ride/rider.h"

void NitrousIndicator::on_enable() {
  Static = nw::Ref<NitrousIndicator>(this);
  const bool vr = nw::PrefStore::current().get_int("VR", 0) == 1;
  // The headset has its own bar; nitrous there is driven by head tilt, so it starts off.
  if (vr) isNitrousOn = false;
  if (auto* s = VRNitroSlider.get()) s->object().set_active(vr);
}

void NitrousIndicator::update() {
  const float dt = nw::delta_time();  // scaled: a paused game neither burns nor refills
  const bool was = isNitrousOn;
  if (was) {
    playerBIKEControl::isDoubleSpeed = kBoost;
    NitrousCount = std::clamp(NitrousCount - nitrousDecrementSpeed * dt, 0.0f, kMeterMax);
  } else {
    NitrousCount += dt;  // one unit per second, no ceiling: pickups may push it past 100 too
    playerBIKEControl::isDoubleSpeed = 1.0f;
  }
  nitrowave(was);

  if (NitrousCount <= kMeterDry) {
    NitrousCount = kMeterDry;
    isNitrousOn = false;
    playerBIKEControl::isDoubleSpeed = 1.0f;
  }

  if (auto* t = txtNitro.get()) t->set_text(nw::int_text(nw::round_to_int(NitrousCount)));
  if (auto* s = nitroSlider.get()) s->set_value(NitrousCount);
  if (auto* s = VRNitroSlider.get()) s->set_value(NitrousCount);
}

void NitrousIndicator::nitrowave(bool on) {
  auto* wave = NosWaveScreen.get();
  if (!wave) return;
  if (on != wave->active_self()) wave->set_active(on);
}

void NitrousIndicator::Noslongpress(bool pressed) {
  // No meter check here: the next frame cuts a dry meter off again.
  if (pressed) isNitrousOn = true;
}

void NitrousIndicator::NoslongpressUp(bool pressed) {
  if (pressed) isNitrousOn = false;
}

void NitrousIndicator::destroyTimer(nw::Object*, const nw::EventArgs&) { nw::world().destroy(object()); }

std::vector<std::string> NitrousIndicator::missing_parts(const NitrousIndicator& g) {
  std::vector<std::string> out;
  if (!g.nitroSlider) out.push_back("NitrousIndicator: nitroSlider is not set");
  if (!g.VRNitroSlider) out.push_back("NitrousIndicator: VRNitroSlider is not set");
  if (!g.txtNitro) out.push_back("NitrousIndicator: txtNitro is not set");
  if (!g.NosWaveScreen) out.push_back("NitrousIndicator: NosWaveScreen is not set");
  return out;
}
