#include "game/common/process_values.h"

#include "engine/core/process_values.h"
#include "game/ride/playerBIKEControl.h"
#include "game/ride/GamePlayController.h"
#include "game/presentation/btnRace.h"
#include "game/presentation/UIControl.h"
#include "game/presentation/NitrousIndicator.h"
#include "game/ride/coinControl.h"
#include "game/presentation/BIKECamera.h"
#include "game/presentation/CameraModes.h"
#include "game/presentation/SoundController.h"
#include "game/ride/RoadGenerator.h"
#include "game/ride/JustOneHeavyVechileOnScene.h"
#include "game/progression/BIKESelection.h"
#include "game/frontend/levelSelection.h"
#include "game/frontend/GenerateRM.h"
#include "game/progression/TotalCoins.h"

namespace nwg {

void register_process_values() {
  nw::ProcessValues::add("playerBIKEControl.CurrentBikeSpeed", &playerBIKEControl::CurrentBikeSpeed);
  nw::ProcessValues::add_event("playerBIKEControl.gameEnded", &playerBIKEControl::gameEnded);
  nw::ProcessValues::add_event("playerBIKEControl.switchOnMagnetPower", &playerBIKEControl::switchOnMagnetPower);
  nw::ProcessValues::add_event("playerBIKEControl.switchOFFMagnetPower", &playerBIKEControl::switchOFFMagnetPower);
  nw::ProcessValues::add("playerBIKEControl.isDoubleSpeed", &playerBIKEControl::isDoubleSpeed);
  nw::ProcessValues::add("playerBIKEControl.bikeFuel", &playerBIKEControl::bikeFuel);
  nw::ProcessValues::add("playerBIKEControl.thisPosition", &playerBIKEControl::thisPosition);
  nw::ProcessValues::add("GamePlayController.collectedCoinsCounts", &GamePlayController::collectedCoinsCounts);
  nw::ProcessValues::add("GamePlayController.distanceTravelled", &GamePlayController::distanceTravelled);
  nw::ProcessValues::add("GamePlayController.overTakes", &GamePlayController::overTakes);
  nw::ProcessValues::add("GamePlayController.score", &GamePlayController::score);
  nw::ProcessValues::add("GamePlayController.speed", &GamePlayController::speed);
  nw::ProcessValues::add("GamePlayController.isGameEnded", &GamePlayController::isGameEnded);
  nw::ProcessValues::add("btnRace.bikeSpeedMax", &btnRace::bikeSpeedMax);
  nw::ProcessValues::add("btnRace.bikeSpeedValue", &btnRace::bikeSpeedValue);
  nw::ProcessValues::add("btnRace.bikeBrakeMax", &btnRace::bikeBrakeMax);
  nw::ProcessValues::add("btnRace.bikeBrakeValue", &btnRace::bikeBrakeValue);
  nw::ProcessValues::add("UIControl.Static", &UIControl::Static);
  nw::ProcessValues::add("UIControl.isBrakesOn", &UIControl::isBrakesOn);
  nw::ProcessValues::add("NitrousIndicator.Static", &NitrousIndicator::Static);
  nw::ProcessValues::add("NitrousIndicator.NitrousCount", &NitrousIndicator::NitrousCount);
  nw::ProcessValues::add("coinControl.isONMagetPower", &coinControl::isONMagetPower);
  nw::ProcessValues::add("coinControl.turnCount", &coinControl::turnCount);
  nw::ProcessValues::add("BIKECamera.Static", &BIKECamera::Static);
  nw::ProcessValues::add("BIKECamera.camIndex", &BIKECamera::camIndex);
  nw::ProcessValues::add("CameraModes.fpsmode", &CameraModes::fpsmode);
  nw::ProcessValues::add("SoundController.Static", &SoundController::Static);
  nw::ProcessValues::add("SoundController._tempVol", &SoundController::_tempVol);
  nw::ProcessValues::add("RoadGenerator.roadBlockCount", &RoadGenerator::roadBlockCount);
  nw::ProcessValues::add("JustOneHeavyVechileOnScene.isHeavyVechileOnScene", &JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  nw::ProcessValues::add("BIKESelection.BIKEIndex", &BIKESelection::BIKEIndex);
  nw::ProcessValues::add("levelSelection.trafficMode", &levelSelection::trafficMode);
  nw::ProcessValues::add("GenerateRM.lastRandom", &GenerateRM::lastRandom);
  nw::ProcessValues::add("TotalCoins.staticInstance", &TotalCoins::staticInstance);
}

void reset_process_values() { nw::ProcessValues::reset_all(); }

}  // namespace nwg
