#pragma once
// Runs one ride: clones the selected bike onto the road, keeps the ride's
// counters, spawns traffic and pickups ahead of the bike on fixed timers,
// burns fuel with the low-fuel warning, and ends the ride (crash or empty
// tank) with the interstitial and the end menu, or the VR end screen.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "game/services/banner_controller.h"

class GamePlayController : public nw::Behaviour {
  NW_COMPONENT(GamePlayController, nw::Behaviour)
 public:
  // Process-wide values: one copy for the whole process, kept across scene loads.
  static inline int32_t collectedCoinsCounts = 0;  // coins collected in this ride
  static inline int32_t distanceTravelled = 0;     // distance in metres
  static inline int32_t overTakes = 0;             // near misses counted in this ride
  static inline int32_t score = 0;                 // tenths of seconds of game time since the ride scene loaded
  static inline int32_t speed = 0;                 // the rider's forward speed, rounded
  static inline bool isGameEnded = false;          // a crash has ended the ride

  // Scene configuration (templates and lanes come with the ride scene).
  nw::Ref<nw::SceneObject> AddController;              // not read by the game
  std::vector<nw::Ref<nw::SceneObject>> trafficCars;   // vehicle templates; 0..15 are drawn
  std::vector<nw::Ref<nw::SceneObject>> roadBlocks;    // not read (the road recycles itself)
  std::vector<nw::Ref<nw::SceneObject>> vlcCans;       // not read by the game
  std::vector<nw::Ref<nw::SceneObject>> sideTres;      // roadside tree templates
  std::vector<nw::Ref<nw::SceneObject>> coinsParent;   // coin group templates
  std::vector<nw::Ref<nw::SceneObject>> powerPickups;  // magnet / instant nitrous templates
  std::vector<nw::Ref<nw::SceneObject>> playerBIKEs;   // bike templates by BIKEIndex
  std::vector<nw::Ref<nw::SceneObject>> Dynamites;     // dynamite templates
  std::vector<nw::Ref<nw::SceneObject>> FuelCan;       // only entry 0 is used
  nw::Ref<nw::SceneObject> playerObj;                  // this ride's bike clone
  nw::Ref<nw::SceneObject> gameEndMenu;                // end-of-ride menu (result screen)
  float startPlayerBIKEPositionZ = 0;                  // z of the bike at the start
  bool lowFuelNotification = false;                    // the low-fuel warning is on
  nw::Ref<nw::SceneObject> gameplayBtn;                // in-ride buttons, hidden on fuel out
  nw::Ref<nw::SceneObject> imglowFuel;                 // low-fuel warning image
  nw::Ref<BannerConroller> bannerConroller;
  std::vector<float> trafficPositions;  // lane x positions; 0 and 1 oncoming
  int32_t lastRandom = 0;               // template index of the last vehicle

  static void reflect(nw::ClassBuilder<GamePlayController>& b);

  void on_enable() override;
  void on_disable() override;
  void start() override;
  void update() override;

  void OnGameStart();  // starts one more set of the repeating spawners
  void generateTrafficBIKEs();
  void generatePowerups();
  void GenerateDynamites();
  void GenerateFuelCans();
  void generateCoins();
  void generateSideTress();
  void FuelDecrease();
  void FuelAlertManagement();
  void onGameEnd(nw::Object* sender, const nw::EventArgs& args);
  void gameEndMenuActive();
  void changeCameraWithInterval();

  // Readable problems with a controller's scene setup (empty when the ride can
  // run); the scene builder reports them when it builds the ride scene.
  static std::vector<std::string> missing_parts(const GamePlayController& c);

 private:
  float bikeZ() const;
  nw::SceneObject* spawn(const std::vector<nw::Ref<nw::SceneObject>>& list, int index);
  nw::SceneObject* spawnDrawn(const std::vector<nw::Ref<nw::SceneObject>>& list);
  void endRideLater();
  void finalStep();
};
