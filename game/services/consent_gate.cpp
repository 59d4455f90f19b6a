/*
 * Carries the consent exchange through a chain of callbacks: refresh the information, load the
 * form, show it if an answer is required, then load again to read the new status. The outcome goes
 * to the static CONSENT_STATE, which update() also refreshes from the service each frame.
 */
#include "game/services/consent_gate.h"

#include "engine/store/pref_store.h"

namespace {
using nw::sdk::ConsentStatus;

// The service's status as the gate's state; nothing for undetermined.
std::optional<int> state_of(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Required: return GDPRScript::kRequired;
    case ConsentStatus::Obtained: return GDPRScript::kObtained;
    case ConsentStatus::NotRequired: return GDPRScript::kNotRequired;
    // Gives no value, so update() leaves the last state, such as kFailed, in place.
    case ConsentStatus::Undetermined: break;
  }
  return std::nullopt;
}
}  // namespace

void GDPRScript::reflect(nw::ClassBuilder<GDPRScript>& b) {
  b.process_value("CONSENT_STATE", &GDPRScript::CONSENT_STATE);
  b.field("_consentForm", &GDPRScript::_consentForm);
  b.op("LoadConsentForm", &GDPRScript::LoadConsentForm);
}

void GDPRScript::start() {
  nw::Ref<GDPRScript> self = this;
  nw::sdk::ConsentInformation::update([self](std::optional<nw::sdk::FormError> error) {
    // The answer may come after the gate's object is gone; it is then dropped.
    if (auto* g = self.get()) g->OnConsentInfoUpdated(error);
  });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<nw::sdk::FormError> error) {
  // Having no form to offer counts as a failure, just like an error.
  if (!error && nw::sdk::ConsentInformation::is_consent_form_available()) LoadConsentForm();
  else CONSENT_STATE = kFailed;
}

void GDPRScript::LoadConsentForm() {
  nw::Ref<GDPRScript> self = this;
  nw::sdk::ConsentForm::load(
      [self](std::shared_ptr<nw::sdk::ConsentForm> form, std::optional<nw::sdk::FormError> error) {
        if (auto* g = self.get()) g->OnLoadConsentForm(std::move(form), error);
      });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<nw::sdk::ConsentForm> form,
                                   std::optional<nw::sdk::FormError> error) {
  if (error || !form) {
    CONSENT_STATE = kFailed;
    return;
  }
  // Kept in a member so that the form stays alive while it is on screen.
  _consentForm = std::move(form);
  // The status is read afresh for each test.
  if (nw::sdk::ConsentInformation::consent_status() == ConsentStatus::Required) {
    nw::Ref<GDPRScript> self = this;
    _consentForm->show([self](std::optional<nw::sdk::FormError> e) {
      if (auto* g = self.get()) g->OnShowForm(e);
    });
    CONSENT_STATE = kRequired;
  }
  if (nw::sdk::ConsentInformation::consent_status() == ConsentStatus::Obtained) CONSENT_STATE = kObtained;
  if (nw::sdk::ConsentInformation::consent_status() == ConsentStatus::NotRequired) CONSENT_STATE = kNotRequired;
}

void GDPRScript::OnShowForm(std::optional<nw::sdk::FormError> error) {
  if (error) {
    CONSENT_STATE = kFailed;
    // A form that fails to show is also recorded in the preferences, unlike the other failures.
    nw::PrefStore::current().set_int("consent", kFailed);
    return;
  }
  // A status still Required shows the form again; Obtained or NotRequired sets the state and ends
  // the chain.
  LoadConsentForm();  // re-reads the status after the player's answer
}

void GDPRScript::update() {
  if (auto s = state_of(nw::sdk::ConsentInformation::consent_status())) CONSENT_STATE = *s;
}
