/*
 * Owns the four services and runs them once a frame from input_phase: answers that are due, then
 * the services' ticks, then the keys, then the input capture. Services hand their delayed answers
 * to post and call refresh_capture when a screen opens or closes. That order lets the keys act on
 * the screens as this frame's answers left them.
 */
#include "engine/sdk/sandbox.h"

#include <algorithm>

#include "engine/appsvc/app_services.h"
#include "engine/input/input.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/app_update.h"
#include "engine/sdk/games_services.h"
#include "engine/sdk/user_consent.h"
#include "engine/ui/button.h"

namespace nw::sdk {
namespace {
// In the numeric order of ConsentStatus, 0 to 3, so a status indexes its own name.
const char* const kConsentNames[] = {"undetermined", "notrequired", "required", "obtained"};
}  // namespace

std::span<const char* const> enum_names(ConsentStatus) { return kConsentNames; }

// The services are declared last in the class, so the settings and the queue exist before them and
// outlive them.
Sandbox::Sandbox()
    : ads_(std::make_unique<AdNetwork>(*this)),
      consent_(std::make_unique<ConsentService>(*this)),
      update_(std::make_unique<StoreUpdates>(*this)),
      games_(std::make_unique<GamesService>(*this)) {}

Sandbox::~Sandbox() {
  // Otherwise a world torn down with a screen up would leave the input held.
  if (captured_) Input::current().set_captured(false);
}

Sandbox* Sandbox::current() {
  World* w = World::current_or_null();
  return w ? w->module<Sandbox>() : nullptr;
}

Sandbox& Sandbox::install(World& w) { return w.add_module<Sandbox>(); }

bool Sandbox::network_reachable() { return AppServices::reachability() != Reachability::NotReachable; }

double Sandbox::now() {
  World* w = World::current_or_null();
  return w ? w->time().real : 0;
}

void Sandbox::post(double seconds, std::function<void()> fn) {
  if (!fn) return;
  // Written this way round so that a NaN delay also becomes 0.
  if (!(seconds > 0)) seconds = 0;
  World* w = World::current_or_null();
  queue_.push_back({now() + seconds, seq_++, w ? w->time().frame : 0, std::move(fn)});
}

bool Sandbox::screen_up() const {
  return ads_->screen_up() || consent_->screen_up() || update_->screen_up() || games_->screen_up();
}

SceneObject* Sandbox::top_screen() const {
  // One is up at a time in the game's flow; should two be, the ad goes over
  // the rest, as it does on a phone.
  for (SceneObject* s : {ads_->screen(), update_->screen(), consent_->screen(), games_->screen()})
    if (s && s->active_in_hierarchy()) return s;
  return nullptr;
}

void Sandbox::refresh_capture() {
  const bool up = screen_up();
  if (up == captured_) return;
  if (!up) {
    World* w = World::current_or_null();
    // captured_ stays true here, so the refresh of the next frame frees the input: a screen closed
    // by Escape in frame 120 lets go in frame 121.
    if (w && w->time().frame == keep_captured_frame_) return;
  }
  captured_ = up;
  Input::current().set_captured(up);
}

void Sandbox::input_phase() {
  World* w = World::current_or_null();
  const uint64_t frame = w ? w->time().frame : 0;
  const double t = now();
  // Take what is due first: an answer may post more, which waits for a later frame.
  auto waits = [&](const Posted& p) { return p.due > t || p.frame >= frame; };
  // Entries that wait keep their order at the front. At time 5.0 in frame 10, one due at 4.8 from
  // frame 9 runs, while one due at 5.0 but posted in frame 10 stays.
  auto mid = std::stable_partition(queue_.begin(), queue_.end(), waits);
  std::vector<Posted> due(std::make_move_iterator(mid), std::make_move_iterator(queue_.end()));
  queue_.erase(mid, queue_.end());
  std::sort(due.begin(), due.end(),
            [](const Posted& a, const Posted& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
  for (Posted& p : due) p.fn();

  ads_->tick();
  consent_->tick();
  update_->tick();
  games_->tick();
  if (Button* pressed = keys_.update(top_screen())) {
    // Set before the click, which may close the screen and call refresh_capture at once.
    keep_captured_frame_ = frame;
    pressed->click();
  }
  refresh_capture();
}

}  // namespace nw::sdk
