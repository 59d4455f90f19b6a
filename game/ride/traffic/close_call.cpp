/*
 * Stores the player's position on entry and measures from it on exit to decide whether the HUD
 * shows the award.
 */
#include "game/ride/traffic/close_call.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/physics/collider.h"
#include "game/presentation/hud/ride_hud.h"

namespace {
bool is_player(const nw::Collider& c) { return c.object().tag.find("Player") != std::string::npos; }
}  // namespace

void CloseCall::on_trigger_enter(nw::Collider& other) {
  // Each player collider that enters overwrites the point, so the latest entry counts.
  if (is_player(other)) entrancePoint = other.transform().position();
}

void CloseCall::on_trigger_exit(nw::Collider& other) {
  if (!is_player(other)) return;
  if (glm::distance(other.transform().position(), entrancePoint) > kMinPass)
    if (auto* hud = UIControl::Static.get()) hud->showCoinAwardMessage();
}
