#pragma once
// The consent gate: obtains the player's advertising consent through the
// user-consent SDK before any ad is asked for, and publishes the outcome in
// CONSENT_STATE, which the start-up flow watches every frame. Activating its
// object starts the gate.
#include <memory>
#include <optional>

#include "engine/core/world.h"
#include "engine/sdk/user_consent.h"
#include "game/services/service_fields.h"

class GDPRScript : public nw::Behaviour {
  NW_COMPONENT(GDPRScript, nw::Behaviour)
 public:
  // CONSENT_STATE values.
  static constexpr int kRequired = 0;     // consent required, not yet given (the start value)
  static constexpr int kObtained = 1;     // consent obtained
  static constexpr int kFailed = 3;       // the gate failed: go on without consent
  static constexpr int kNotRequired = 4;  // consent not required

  std::shared_ptr<nw::sdk::ConsentForm> _consentForm;
  static inline int CONSENT_STATE = kRequired;

  static void reflect(nw::ClassBuilder<GDPRScript>& b);

  void start() override;
  void update() override;

  void OnConsentInfoUpdated(std::optional<nw::sdk::FormError> error);
  void LoadConsentForm();
  void OnLoadConsentForm(std::shared_ptr<nw::sdk::ConsentForm> form, std::optional<nw::sdk::FormError> error);
  void OnShowForm(std::optional<nw::sdk::FormError> error);
};
