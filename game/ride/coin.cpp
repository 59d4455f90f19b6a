#include "game/ride/coin.h"

#include "engine/math/math.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/ride_sounds.h"
#include "game/ride/rider.h"

void coinControl::reflect(nw::ClassBuilder<coinControl>& b) {
  b.process_value("isONMagetPower", &coinControl::isONMagetPower).process_value("turnCount", &coinControl::turnCount);
  b.field("coinSpeed", &coinControl::coinSpeed)
      .field("coinTrans", &coinControl::coinTrans)
      .field("box", &coinControl::box)
      .field("originalScale", &coinControl::originalScale)
      .field("moveToPlayer", &coinControl::moveToPlayer)
      .field("moveToCoinTarget", &coinControl::moveToCoinTarget)
      .field("thisTrans", &coinControl::thisTrans)
      .field("isAwaredNitrous", &coinControl::isAwaredNitrous)
      .field("reduceTozero", &coinControl::reduceTozero);
  b.op("resetSize", &coinControl::resetSize);
}

void coinControl::on_enable() {
  thisTrans = transform();
  box = object().get<nw::BoxCollider>();
  // Without a box the magnet cannot enlarge this coin; it is still collected.
  if (auto* b = box.get()) originalScale = b->size();
  playerBIKEControl::switchOnMagnetPower.subscribe(*this, &coinControl::onMagenetPower);
  playerBIKEControl::switchOFFMagnetPower.subscribe(*this, &coinControl::offMagenetPower);
  playerBIKEControl::gameEnded.subscribe(*this, &coinControl::onGameEnd);
  // Coins spawned while the magnet is on start with the large box.
  if (isONMagetPower) onMagenetPower(nullptr, nw::EventArgs::empty());
}

void coinControl::on_disable() {
  playerBIKEControl::switchOnMagnetPower.unsubscribe(*this, &coinControl::onMagenetPower);
  playerBIKEControl::switchOFFMagnetPower.unsubscribe(*this, &coinControl::offMagenetPower);
  playerBIKEControl::gameEnded.unsubscribe(*this, &coinControl::onGameEnd);
  resetSize();
}

void coinControl::start() {
  coinTrans = transform();
  turnCount += 4;
  // Thousands of untouched coins sit on a long road: an idle coin leaves the
  // per-frame list until it is touched (follow_player()).
  set_frame_updates(moveToPlayer);
}

void coinControl::follow_player() {
  moveToPlayer = true;
  set_frame_updates(true);
}

void coinControl::update() {
  if (moveToPlayer) fly();
  else set_frame_updates(false);
}

void coinControl::fly() {
  nw::Transform& t = coinTrans ? *coinTrans.get() : transform();
  const glm::vec3& bike = playerBIKEControl::thisPosition;
  // A fixed step per frame, not per second: the coin catches up with the bike
  // whatever the frame rate, faster while nitrous burns.
  const glm::vec3 pos = nw::move_toward(t.position(), bike, 2.0f * playerBIKEControl::isDoubleSpeed);
  t.set_position(pos);
  if (pos.z > bike.z) return;  // still ahead of the bike

  moveToPlayer = false;
  if (NitrousIndicator::NitrousCount < 100) NitrousIndicator::NitrousCount += 0.3f;
  if (auto* gauge = NitrousIndicator::Static.get()) gauge->UpdateNitrousDisplay();
  if (auto* sound = SoundController::Static.get()) sound->playCoinHit();
  nw::world().destroy(object());
}

bool coinControl::left_behind() const {
  if (moveToPlayer) return false;  // flying: it reaches the bike's z on its own
  const nw::Transform& t = thisTrans ? *thisTrans.get() : transform();
  return t.position().z + kLeftBehind < playerBIKEControl::thisPosition.z;
}

// Left behind, a coin drops out of the magnet for good: its box keeps (or
// gets back) the designed size, which no bike will ever meet again.
void coinControl::leave_magnet() {
  playerBIKEControl::switchOnMagnetPower.unsubscribe(*this, &coinControl::onMagenetPower);
  playerBIKEControl::switchOFFMagnetPower.unsubscribe(*this, &coinControl::offMagenetPower);
  resetSize();
}

void coinControl::onMagenetPower(nw::Object*, const nw::EventArgs&) {
  isONMagetPower = true;
  if (left_behind()) return leave_magnet();
  if (auto* b = box.get()) b->set_size(glm::vec3(kMagnetBox));
}

void coinControl::offMagenetPower(nw::Object*, const nw::EventArgs&) {
  isONMagetPower = false;
  if (left_behind()) return leave_magnet();
  if (auto* b = box.get()) b->set_size(originalScale);
}

void coinControl::resetSize() {
  if (auto* b = box.get()) b->set_size(originalScale);
}

void coinControl::onGameEnd(nw::Object*, const nw::EventArgs&) { nw::world().destroy(object()); }
