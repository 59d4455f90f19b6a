#pragma once
// The result screen in the end-of-ride menu: fills its labels from the
// ride's counters, pays the ride's coin reward, keeps the best score and
// silences the background sounds when it is shown; offers the chained
// count-up of distance and overtakes and the staggered slide-in of its three
// buttons.
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/text.h"

class EndScoreDisplayer : public nw::Behaviour {
  NW_COMPONENT(EndScoreDisplayer, nw::Behaviour)
 public:
  static constexpr float kFbButtonAway = 40;  // units along its own x while it waits for the slide-in

  // Room for the three positions when the scene is built, not at the ride's end.
  EndScoreDisplayer() { originalPositions.reserve(3); }

  nw::Ref<nw::TextBase> coinsText;
  nw::Ref<nw::TextBase> distancetext;
  nw::Ref<nw::TextBase> bestScoreText;
  nw::Ref<nw::TextBase> overTakesText;
  nw::Ref<nw::TextBase> totalcash;
  nw::Ref<nw::TextBase> overTakeCashText;
  nw::Ref<nw::TextBase> distanceCashText;
  nw::Ref<nw::TextBase> coinCashText;
  nw::Ref<nw::TextBase> scoreText;
  float coins = 0;        // not read
  float distance = 0;     // not read
  int32_t totalCash = 0;  // the ride's reward as last computed
  nw::Ref<nw::SceneObject> playAgainButton;
  nw::Ref<nw::SceneObject> mainMenuButton;
  nw::Ref<nw::SceneObject> newBestDistance;  // not read
  nw::Ref<nw::SceneObject> FbButton;
  nw::Ref<nw::SceneObject> NewSticker;       // the new-best badge
  std::vector<glm::vec3> originalPositions;  // the three buttons' local positions, captured on enable

  static void reflect(nw::ClassBuilder<EndScoreDisplayer>& b);

  void on_enable() override;

  void BestDistance();
  void startDistanceCount();
  void changeDistanceText(float newValue);
  void totalOverTakes();
  void changeOverTakeText(float newValue);
  void showButtons();

  // Readable problems with the screen's scene setup (empty when complete);
  // the scene builder reports them.
  static std::vector<std::string> missing_parts(const EndScoreDisplayer& s);
};
