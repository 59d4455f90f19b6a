/*
 * Plays the store's in-app update flow within the sandbox. An information request is answered
 * after the configured latency. Starting an update either posts a refusal or opens a blocking
 * screen; tick then advances a timed download, and confirm, which the OK button calls, completes
 * the operation the game waits for. running_ marks an update in progress and downloaded_ separates
 * the download from the wait for OK.
 */
#include "engine/sdk/app_update.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/sdk/sandbox.h"
#include "engine/sdk/screen_kit.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace nw::sdk {
namespace {
// Kept in the order of the UpdateAvailability enumerators, so that each value indexes its own
// name.
const char* const kAvailabilityNames[] = {"unknown", "updateNotAvailable", "updateAvailable",
                                          "developerTriggeredUpdateInProgress"};
}  // namespace

std::span<const char* const> enum_names(UpdateAvailability) { return kAvailabilityNames; }

std::shared_ptr<UpdateInfoRequest> AppUpdateManager::request_app_update_info() {
  if (Sandbox* s = Sandbox::current()) return s->update().request_info();
  return std::make_shared<UpdateInfoRequest>();  // never finishes: no service
}

std::shared_ptr<UpdateRequest> AppUpdateManager::start_update(const AppUpdateInfo& info,
                                                              const AppUpdateOptions& options) {
  if (Sandbox* s = Sandbox::current()) return s->update().start(info, options);
  return std::make_shared<UpdateRequest>();
}

StoreUpdates::~StoreUpdates() = default;

std::shared_ptr<UpdateInfoRequest> StoreUpdates::request_info() {
  ++requests_;
  auto op = std::make_shared<UpdateInfoRequest>();
  const UpdateSettings& s = sandbox_.settings().update;
  sandbox_.post(s.latency, [this, op] {
    // Settings are read again when the answer is due, so a change made during the latency, or an
    // update installed meanwhile, counts.
    const UpdateSettings& now = sandbox_.settings().update;
    if (now.requestFails || !Sandbox::network_reachable()) {
      op->error = now.requestFails ? "the update information could not be read" : "no network connection";
    } else {
      op->success = true;
      op->result.availability =
          now.available && !installed_ ? UpdateAvailability::UpdateAvailable : UpdateAvailability::UpdateNotAvailable;
    }
    op->progress = 1;
    // Set last, so code polling done finds the result or the error already filled in.
    op->done = true;
  });
  return op;
}

std::shared_ptr<UpdateRequest> StoreUpdates::start(const AppUpdateInfo& info, const AppUpdateOptions& options) {
  auto op = std::make_shared<UpdateRequest>();
  // Points only at string literals, so the posted task can keep the bare pointer. The first
  // matching reason wins, and a refusal leaves a running update untouched.
  const char* refused = nullptr;
  if (info.availability != UpdateAvailability::UpdateAvailable) refused = "no update is available";
  else if (!options.immediate) refused = "only immediate updates are offered";
  else if (running_) refused = "an update is already running";
  if (refused) {
    sandbox_.post(0, [op, refused] {
      op->error = refused;
      op->done = true;
    });
    return op;
  }
  // These three must be set before open_screen, whose closing tick() reads them.
  running_ = op;
  started_at_ = Sandbox::now();
  downloaded_ = false;
  open_screen();
  sandbox_.refresh_capture();
  return op;
}

bool StoreUpdates::confirm() {
  if (!running_ || !downloaded_) return false;
  std::shared_ptr<UpdateRequest> op = std::move(running_);
  running_.reset();
  // From now on request_info answers that no update is available.
  installed_ = true;
  close_screen();
  sandbox_.refresh_capture();
  sandbox_.post(0, [op] {
    op->success = true;
    op->progress = 1;
    op->done = true;
  });
  return true;
}

void StoreUpdates::tick() {
  if (!running_ || downloaded_) return;
  const double len = sandbox_.settings().update.installSeconds;
  const double t = len > 0 ? (Sandbox::now() - started_at_) / len : 1;
  // Stays below 1 until confirm() sets it: 5 of 10 seconds give 0.5 * 0.99 = 0.495, shown as 49%.
  // A length of 0 finishes in the first tick.
  running_->progress = float(std::clamp(t, 0.0, 1.0)) * 0.99f;
  if (ProgressBar* b = bar_.get()) b->set_value(running_->progress);
  if (Text* s = status_.get())
    s->set_text("Downloading the update\u2026 " + std::to_string(int(running_->progress * 100)) + "%");
  if (t < 1) return;
  downloaded_ = true;
  if (ProgressBar* b = bar_.get()) b->set_value(1);
  if (Text* s = status_.get())
    s->set_text("The update is installed. The new version starts the next time you open the game.");
  if (Button* ok = ok_.get()) ok->object().set_active(true);
}

void StoreUpdates::open_screen() {
  close_screen();
  SceneObject& root = kit::overlay("SDK Update Screen", kScreenSortOrder);
  screen_ = root;
  kit::box(kit::fill(root, "Update Backdrop"), {0.06f, 0.07f, 0.11f, 1});
  kit::label(kit::rect(root, "Update Title", {0.5f, 0.5f}, {0, 170}, {1000, 80}), "Updating Nitroway", 52, kit::kInk);
  kit::label(kit::rect(root, "Update Text", {0.5f, 0.5f}, {0, 90}, {900, 60}),
             "A new version is available in the store and is required to go on.", 26, kit::kMuted);
  SceneObject& bar = kit::rect(root, "Update Progress", {0.5f, 0.5f}, {0, 10}, {800, 22});
  bar_ = bar.add<ProgressBar>();
  status_ = kit::label(kit::rect(root, "Update Status", {0.5f, 0.5f}, {0, -60}, {1000, 80}), "", 26, kit::kInk);
  SceneObject& ok = kit::rect(root, "Update OK", {0.5f, 0.5f}, {0, -170}, {300, 76});
  ok_ = kit::button(ok, "OK", kit::kBlue, kit::kWhite, [this] { confirm(); });
  // Must come before tick(), which shows the button again at once when the install length is 0.
  ok.set_active(false);
  tick();
}

void StoreUpdates::close_screen() {
  // Also runs before a new screen opens, when there may be none to destroy.
  if (SceneObject* s = screen_.get()) world().destroy(*s);
  screen_.reset();
  bar_.reset();
  status_.reset();
  ok_.reset();
}

}  // namespace nw::sdk
