#pragma once
// A coin on the road. Idle until the bike touches it, then it flies to the bike
// and is collected at the bike's z (a little nitrous and a sound). While the
// magnet is on, its trigger box grows so it is caught from farther away.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

class coinControl : public nw::Behaviour {
  NW_COMPONENT(coinControl, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline bool isONMagetPower = false;  // the magnet is on
  static inline int32_t turnCount = 0;        // raised by 4 at each coin's start

  static constexpr float kMagnetBox = 9.0f;  // box edge while the magnet is on

  float coinSpeed = 1.0f;            // not read by the game
  nw::Ref<nw::Transform> coinTrans;  // the node that flies, cached at start
  nw::Ref<nw::BoxCollider> box;      // the trigger box, cached at enable
  glm::vec3 originalScale{1};        // the box's designed size, taken at enable
  bool moveToPlayer = false;         // touched: flies to the bike (set by the rider)
  // The rider's touch: sets moveToPlayer and puts the coin back on the
  // per-frame list it leaves while idle.
  void follow_player();
  bool moveToCoinTarget = false;     // not read by the game
  nw::Ref<nw::Transform> thisTrans;  // own node, cached at enable
  bool isAwaredNitrous = false;      // not read by the game
  bool reduceTozero = false;         // not read by the game

  static void reflect(nw::ClassBuilder<coinControl>& b);

  // A coin the bike has left this far behind can never touch it again (the
  // bike only rides forward, and no box reaches that far): the magnet's
  // switches leave it alone from then on, so a pickup costs what the coins
  // ahead cost, not the thousands a long ride leaves on the road.
  static constexpr float kLeftBehind = 40.0f;
  bool left_behind() const;
  void leave_magnet();

  void on_enable() override;
  void on_disable() override;
  void start() override;
  void update() override;

  void onMagenetPower(nw::Object* sender, const nw::EventArgs& args);
  void offMagenetPower(nw::Object* sender, const nw::EventArgs& args);
  void resetSize();
  void onGameEnd(nw::Object* sender, const nw::EventArgs& args);

 private:
  void fly();
};
