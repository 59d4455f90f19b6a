// The magnet and the coins a long ride leaves behind: coins ahead of the bike
// (or near enough to still meet it) grow and shrink with the magnet; a coin
// the bike has left far behind drops out of the magnet's switches for good,
// so a pickup late in a long ride costs no more than one early on.
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/ride/coin.h"
#include "game/ride/rider.h"

namespace {

nw::SceneObject& coin_at(nw::World& w, float z) {
  auto& o = w.create("coin");
  o.tag = "coin";
  o.transform().set_position({0, 3, z});
  auto& box = o.add<nw::BoxCollider>();
  box.set_size(glm::vec3(1));
  box.is_trigger = true;
  o.add<coinControl>();
  return o;
}

glm::vec3 size_of(const nw::SceneObject& o) { return o.get<nw::BoxCollider>()->size(); }

TEST(MagnetAndCoinsLeftBehind, CoinsThatCanStillMeetTheBikeGrowTheOthersLeaveTheMagnet) {
  nw::World w;
  playerBIKEControl::thisPosition = {0, 0, 1000};
  const float reach = coinControl::kLeftBehind;
  nw::SceneObject& ahead = coin_at(w, 1100);
  nw::SceneObject& beside = coin_at(w, 1000);
  nw::SceneObject& just_behind = coin_at(w, 1000 - reach + 1);
  nw::SceneObject& far_behind = coin_at(w, 1000 - reach - 1);
  w.step_frame(1.0 / 60);
  const glm::vec3 big(coinControl::kMagnetBox);

  playerBIKEControl::switchOnMagnetPower.raise();
  EXPECT_TRUE(coinControl::isONMagetPower);
  EXPECT_EQ(size_of(ahead), big);
  EXPECT_EQ(size_of(beside), big);
  EXPECT_EQ(size_of(just_behind), big);
  EXPECT_EQ(size_of(far_behind), glm::vec3(1)) << "never to be met again: left as designed";
  playerBIKEControl::switchOFFMagnetPower.raise();
  EXPECT_FALSE(coinControl::isONMagetPower);
  for (auto* c : {&ahead, &beside, &just_behind, &far_behind}) EXPECT_EQ(size_of(*c), glm::vec3(1));

  // The bike rides on: a coin it passes while the magnet is on gets its size
  // back when the magnet ends, and is left out of later pickups.
  playerBIKEControl::switchOnMagnetPower.raise();
  playerBIKEControl::thisPosition.z = 1200;
  playerBIKEControl::switchOFFMagnetPower.raise();
  EXPECT_EQ(size_of(ahead), glm::vec3(1));
  EXPECT_EQ(playerBIKEControl::switchOnMagnetPower.size(), 0u) << "all four are behind now";
  EXPECT_EQ(playerBIKEControl::switchOFFMagnetPower.size(), 0u);
  playerBIKEControl::switchOnMagnetPower.raise();
  EXPECT_EQ(size_of(ahead), glm::vec3(1)) << "left behind: no longer switched";
  playerBIKEControl::switchOFFMagnetPower.raise();
  EXPECT_EQ(playerBIKEControl::gameEnded.size(), 4u) << "a crash still clears every coin off the road";

  // A flying coin is never left out: it reaches the bike's z on its own.
  nw::SceneObject& flying = coin_at(w, 1000);
  w.step_frame(1.0 / 60);
  flying.get<coinControl>()->moveToPlayer = true;
  playerBIKEControl::switchOnMagnetPower.raise();
  EXPECT_EQ(size_of(flying), big);
  playerBIKEControl::switchOFFMagnetPower.raise();
}

}  // namespace
