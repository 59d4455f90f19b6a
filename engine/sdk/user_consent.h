#pragma once
// The user-consent SDK as the game calls it (served by the sandbox's consent
// service): update the consent information, ask whether a form is
// available, load and show the consent form, read the status. Answers run
// on the main thread at the start of a later frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/sdk/sandbox_settings.h"

namespace nw {
class SceneObject;
}

namespace nw::sdk {

class Sandbox;

struct FormError {
  int code = 0;
  std::string message;
};
using FormDone = std::function<void(std::optional<FormError>)>;

class ConsentForm : public std::enable_shared_from_this<ConsentForm> {
 public:
  static void load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done);
  // Shows the form; done runs once the user has answered it, or with an
  // error when it cannot be shown.
  void show(FormDone done);
};

class ConsentInformation {
 public:
  // With default request parameters.
  static void update(FormDone done);
  static bool is_consent_form_available();
  static ConsentStatus consent_status();
};

// The sandbox side.
class ConsentService {
 public:
  explicit ConsentService(Sandbox& sandbox) : sandbox_(sandbox) {}
  ~ConsentService();

  void update(FormDone done);
  bool form_available() const;
  ConsentStatus status() const { return status_; }
  void load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done);
  void show(ConsentForm& form, FormDone done);

  // The service's answer for this user; the status reads it once the
  // information has been updated.
  void set_status(ConsentStatus s);
  bool updated() const { return updated_; }
  bool form_on_screen() const { return bool(pending_); }
  // The user's answer on the form on screen; false when there is none.
  // Either answer is a decision: the status turns obtained.
  bool answer(bool consent);
  // The last answer given ("" before any): "consent" or "doNotConsent".
  const std::string& choice() const { return choice_; }
  int updates() const { return updates_; }

  void tick() {}
  bool screen_up() const { return form_on_screen(); }
  SceneObject* screen() const { return screen_.get(); }

 private:
  void open_screen();
  void close_screen();

  Sandbox& sandbox_;
  ConsentStatus status_ = ConsentStatus::Undetermined;
  bool updated_ = false;
  int updates_ = 0;
  FormDone pending_;
  std::string choice_;
  Ref<SceneObject> screen_;
};

}  // namespace nw::sdk
