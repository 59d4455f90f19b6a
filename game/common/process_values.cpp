/*
 * Ties text names to the static members that hold the game's state in its ride, camera, HUD, sound
 * and progression classes. Registration passes each name with its member's address to
 * nw::ProcessValues, and the reset then works through that same registry. So
 * register_process_values() has to come first: a reset acts on what has been registered by then.
 */
#include "game/common/process_values.h"

#include "engine/core/process_values.h"
#include "game/frontend/environment_picker.h"
#include "game/frontend/mode_selection.h"
#include "game/presentation/camera/person_view_switch.h"
#include "game/presentation/camera/ride_camera.h"
#include "game/presentation/gauges/nitrous_gauge.h"
#include "game/presentation/hud/ride_hud.h"
#include "game/presentation/hud/touch_pedals.h"
#include "game/presentation/ride_sounds.h"
#include "game/progression/coin_wallet.h"
#include "game/progression/garage.h"
#include "game/ride/coin.h"
#include "game/ride/gameplay_controller.h"
#include "game/ride/rider.h"
#include "game/ride/road_block.h"
#include "game/ride/traffic/heavy_vehicle_limit.h"

namespace nwg {

// Name and address are independent: renaming a member breaks the build at its line, while a string
// that no longer matches its member still compiles. The members are static, so no instance has to
// exist when this runs.
void register_process_values() {
  nw::ProcessValues::add("playerBIKEControl.CurrentBikeSpeed", &playerBIKEControl::CurrentBikeSpeed);
  // Events go in through add_event() rather than add(); the three here all belong to
  // playerBIKEControl.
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
  // Four classes here have a member called Static, so the class prefix is what keeps their entries
  // apart.
  nw::ProcessValues::add("UIControl.Static", &UIControl::Static);
  nw::ProcessValues::add("UIControl.isBrakesOn", &UIControl::isBrakesOn);
  nw::ProcessValues::add("NitrousIndicator.Static", &NitrousIndicator::Static);
  nw::ProcessValues::add("NitrousIndicator.NitrousCount", &NitrousIndicator::NitrousCount);
  // The string copies the member's spelling exactly, isONMagetPower included; a tidied string
  // would be a different name to look up.
  nw::ProcessValues::add("coinControl.isONMagetPower", &coinControl::isONMagetPower);
  nw::ProcessValues::add("coinControl.turnCount", &coinControl::turnCount);
  nw::ProcessValues::add("BIKECamera.Static", &BIKECamera::Static);
  nw::ProcessValues::add("BIKECamera.camIndex", &BIKECamera::camIndex);
  nw::ProcessValues::add("CameraModes.fpsmode", &CameraModes::fpsmode);
  nw::ProcessValues::add("SoundController.Static", &SoundController::Static);
  nw::ProcessValues::add("SoundController._tempVol", &SoundController::_tempVol);
  nw::ProcessValues::add("RoadGenerator.roadBlockCount", &RoadGenerator::roadBlockCount);
  nw::ProcessValues::add("JustOneHeavyVechileOnScene.isHeavyVechileOnScene",
                         &JustOneHeavyVechileOnScene::isHeavyVechileOnScene);
  nw::ProcessValues::add("BIKESelection.BIKEIndex", &BIKESelection::BIKEIndex);
  nw::ProcessValues::add("levelSelection.trafficMode", &levelSelection::trafficMode);
  // GenerateRM::start() compares its draw with this value, so after a reset to 0 a first draw of 0
  // counts as a repeat.
  nw::ProcessValues::add("GenerateRM.lastRandom", &GenerateRM::lastRandom);
  nw::ProcessValues::add("TotalCoins.staticInstance", &TotalCoins::staticInstance);
}

// reset_all() takes no names, so values registered outside the list above go back too.
void reset_process_values() { nw::ProcessValues::reset_all(); }

}  // namespace nwg
