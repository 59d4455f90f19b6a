#pragma once
// The store's in-app update service as the game calls it (served by the
// sandbox): ask whether an update is available, start an immediate update,
// which takes the whole screen until it has finished. Both are asynchronous
// operations a routine can wait for (nw::finished(op)).
#include <memory>
#include <span>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace nw {
class SceneObject;
class ProgressBar;
class Text;
class Button;
}  // namespace nw

namespace nw::sdk {

class Sandbox;

enum class UpdateAvailability { Unknown, UpdateNotAvailable, UpdateAvailable, DeveloperTriggeredUpdateInProgress };
std::span<const char* const> enum_names(UpdateAvailability);

struct AppUpdateInfo {
  UpdateAvailability availability = UpdateAvailability::Unknown;
};

struct AppUpdateOptions {
  bool immediate = true;  // full-screen and blocking
  bool allow_asset_pack_deletion = false;
};

struct UpdateInfoRequest : AsyncOperation {
  bool success = false;
  AppUpdateInfo result;
  std::string error;
};

struct UpdateRequest : AsyncOperation {
  bool success = false;
  std::string error;
};

class AppUpdateManager {
 public:
  std::shared_ptr<UpdateInfoRequest> request_app_update_info();
  std::shared_ptr<UpdateRequest> start_update(const AppUpdateInfo& info, const AppUpdateOptions& options);
};

// The sandbox side.
class StoreUpdates {
 public:
  explicit StoreUpdates(Sandbox& sandbox) : sandbox_(sandbox) {}
  ~StoreUpdates();

  std::shared_ptr<UpdateInfoRequest> request_info();
  std::shared_ptr<UpdateRequest> start(const AppUpdateInfo& info, const AppUpdateOptions& options);

  int requests() const { return requests_; }
  // An immediate update is on the screen (downloading, or waiting for OK).
  bool updating() const { return bool(running_); }
  // The update of this run has been installed: none is available any more.
  bool installed() const { return installed_; }
  // Presses the screen's OK once the download is done; false otherwise.
  bool confirm();

  void tick();
  bool screen_up() const { return updating(); }
  SceneObject* screen() const { return screen_.get(); }

 private:
  void open_screen();
  void close_screen();

  Sandbox& sandbox_;
  int requests_ = 0;
  bool installed_ = false;
  std::shared_ptr<UpdateRequest> running_;
  double started_at_ = 0;
  bool downloaded_ = false;
  Ref<SceneObject> screen_;
  Ref<ProgressBar> bar_;
  Ref<Text> status_;
  Ref<Button> ok_;
};

}  // namespace nw::sdk
