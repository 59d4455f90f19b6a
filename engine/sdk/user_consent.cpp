/*
 * Plays a consent SDK for the game: static facade calls go to the current sandbox's
 * ConsentService, which works out a result or an error from the sandbox settings and posts the
 * callback instead of calling it directly. An update has to succeed before a form counts as
 * available or can be loaded. Showing a form parks its callback in pending_, which also marks the
 * form as on screen; answer() takes it out, records the choice and closes the screen.
 */
#include "engine/sdk/user_consent.h"

#include "engine/core/world.h"
#include "engine/sdk/sandbox.h"
#include "engine/sdk/screen_kit.h"
#include "engine/ui/button.h"

namespace nw::sdk {
namespace {

// Null when there is no current sandbox; the facade then drops callbacks uncalled and reports no
// form and an Undetermined status.
ConsentService* service() {
  Sandbox* s = Sandbox::current();
  return s ? &s->consent() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the facade

void ConsentForm::load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
  if (ConsentService* c = service()) c->load(std::move(done));
}

void ConsentForm::show(FormDone done) {
  if (ConsentService* c = service()) c->show(*this, std::move(done));
}

void ConsentInformation::update(FormDone done) {
  if (ConsentService* c = service()) c->update(std::move(done));
}

bool ConsentInformation::is_consent_form_available() {
  ConsentService* c = service();
  return c && c->form_available();
}

ConsentStatus ConsentInformation::consent_status() {
  ConsentService* c = service();
  return c ? c->status() : ConsentStatus::Undetermined;
}

// ---------------------------------------------------------------- the service

ConsentService::~ConsentService() = default;

void ConsentService::update(FormDone done) {
  ++updates_;
  const ConsentSettings& s = sandbox_.settings().consent;
  std::optional<FormError> err;
  if (s.updateError) err = FormError{1, "the consent information could not be updated"};
  else if (!Sandbox::network_reachable()) err = FormError{2, "no network connection"};
  sandbox_.post(s.latency, [this, err, done = std::move(done)] {
    // A failed update leaves updated_ and status_ as they were, so an earlier success still
    // counts.
    if (!err) {
      updated_ = true;
      // Read at delivery, not at the call, so a status changed during the latency is the one that
      // arrives.
      status_ = sandbox_.settings().consent.status;
    }
    if (done) done(err);
  });
}

bool ConsentService::form_available() const { return updated_ && sandbox_.settings().consent.formAvailable; }

void ConsentService::load(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
  const ConsentSettings& s = sandbox_.settings().consent;
  std::optional<FormError> err;
  if (!updated_) err = FormError{3, "the consent information has not been updated"};
  else if (!s.formAvailable) err = FormError{4, "no consent form is available"};
  else if (s.loadError) err = FormError{5, "the consent form failed to load"};
  // The outcome is fixed before the wait; a settings change during the latency does not alter it.
  sandbox_.post(s.latency, [err, done = std::move(done)] {
    if (!done) return;
    if (err) done(nullptr, err);
    else done(std::make_shared<ConsentForm>(), std::nullopt);
  });
}

void ConsentService::show(ConsentForm&, FormDone done) {
  std::optional<FormError> err;
  if (sandbox_.settings().consent.showError) err = FormError{6, "the consent form failed to show"};
  else if (pending_) err = FormError{7, "a consent form is already on the screen"};
  if (err) {
    sandbox_.post(0, [err, done = std::move(done)] {
      if (done) done(err);
    });
    return;
  }
  // An empty done becomes a no-op, because an empty pending_ would mean no form is on screen and
  // answer() would refuse the click.
  pending_ = done ? std::move(done) : [](std::optional<FormError>) {};
  open_screen();
  sandbox_.refresh_capture();
}

void ConsentService::set_status(ConsentStatus s) {
  sandbox_.settings().consent.status = s;
  if (updated_) status_ = s;
}

bool ConsentService::answer(bool consent) {
  if (!pending_) return false;
  FormDone done = std::move(pending_);
  // A moved-from std::function has an unspecified value, so it is emptied by hand for
  // form_on_screen() to turn false.
  pending_ = nullptr;
  choice_ = consent ? "consent" : "doNotConsent";
  // A decision was made, whichever it was.
  set_status(ConsentStatus::Obtained);
  // set_status copies into status_ only after an update; show() does not demand one, so the
  // decision is stored here too.
  status_ = ConsentStatus::Obtained;
  close_screen();
  sandbox_.refresh_capture();
  sandbox_.post(0, [done = std::move(done)] { done(std::nullopt); });
  return true;
}

// ---------------------------------------------------------------- the form

void ConsentService::open_screen() {
  close_screen();
  SceneObject& root = kit::overlay("SDK Consent Form", kScreenSortOrder);
  screen_ = root;
  kit::box(kit::fill(root, "Consent Shade"), kit::kShade);
  SceneObject& card = kit::rect(root, "Consent Card", {0.5f, 0.5f}, {0, 0}, {860, 560});
  kit::box(card, kit::kCard);
  kit::label(kit::rect(card, "Consent Title", {0.5f, 1}, {0, -36}, {780, 60}), "Nitroway asks for your consent", 38,
             kit::kInk);
  kit::label(kit::rect(card, "Consent Text", {0.5f, 1}, {0, -110}, {760, 250}),
             "Nitroway and its advertising partners would like to use your data to:\n"
             "\u2022 show you personalised ads and measure how they perform\n"
             "\u2022 store and read information on your device\n\n"
             "Your choice is kept on this device.",
             22, kit::kMuted, TextAlign::UpperLeft);
  kit::button(kit::rect(card, "Consent Accept", {0.5f, 0}, {180, 40}, {320, 76}), "Consent", kit::kBlue, kit::kWhite,
              [this] { answer(true); });
  // Centred at x 180 and -180 with width 320, the buttons span 20 to 340 and -340 to -20: a gap of
  // 40 units, within the card's half width of 430.
  kit::button(kit::rect(card, "Consent Decline", {0.5f, 0}, {-180, 40}, {320, 76}), "Do not consent", kit::kGrey,
              kit::kWhite, [this] { answer(false); });
}

void ConsentService::close_screen() {
  // The reference may be empty, as on the first open_screen, and then nothing is destroyed.
  if (SceneObject* s = screen_.get()) world().destroy(*s);
  screen_.reset();
}

}  // namespace nw::sdk
