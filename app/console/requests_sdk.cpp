// The outside-service sandboxes: `sdk SERVICE SETTING [VALUE]` sets what a
// service answers from now on, or does what a player does on its screen
// (ads close / reward, consent answer); `sdk state` tells what each one is
// doing and showing.
#include <cmath>
#include <functional>
#include <string>

#include "app/console/requests.h"
#include "app/console/value_text.h"
#include "engine/appsvc/app_services.h"
#include "engine/math/number_text.h"
#include "engine/render/screen.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/app_update.h"
#include "engine/sdk/games_services.h"
#include "engine/sdk/sandbox.h"
#include "engine/sdk/user_consent.h"

namespace nwa {
namespace {

constexpr const char* kUsage =
    "sdk network reachable 0|1 | sdk ads fill|loadError|showFails 0|1 | sdk ads latency|closeAfter|rewardAfter S | "
    "sdk ads close|reward | sdk consent status undetermined|notrequired|required|obtained | "
    "sdk consent formAvailable|updateError|loadError|showError 0|1 | sdk consent latency S | sdk consent answer | "
    "sdk update available|requestFails 0|1 | sdk update latency|installSeconds S | sdk games signIn|reportFails 0|1 | "
    "sdk games latency S | sdk state";

// The error text in on_sdk spells this limit out as 3600, so change both together.
constexpr double kMaxSeconds = 3600;

// One setting: how it reads its value word and where it writes it.
struct Setting {
  const char* service;
  const char* name;
  // The kind decides which members are used: an Action calls `act` and answers `nothing` when that
  // returns false, while the other kinds call `apply`.
  enum Kind { Flag, Seconds, Action, Status } kind;
  // One signature serves every kind of value: a Flag arrives in the bool, Seconds in the double,
  // and a Status as its list position, also in the double. The last argument is the word as typed.
  std::function<void(nw::sdk::Sandbox&, bool, double, const std::string&)> apply;
  std::function<bool(nw::sdk::Sandbox&)> act = {};  // actions: false when there was nothing to act on
  const char* nothing = "";                         // what an action answers when it had nothing to act on
};

using Sb = nw::sdk::Sandbox;
// These are macros because `field` is a member path such as ads.fill, pasted into the lambda's
// body. They are undefined right after the table.
#define NW_FLAG(field) [](Sb& s, bool b, double, const std::string&) { s.settings().field = b; }
#define NW_SECONDS(field) [](Sb& s, bool, double d, const std::string&) { s.settings().field = d; }

// on_sdk finds a row by its service and name together, so each pair must stay unique. A new row is
// reachable at once, but kUsage has to be extended by hand, as does the list of services in the
// error text if the service is new.
const Setting kSettings[] = {
    {"network", "reachable", Setting::Flag,
     [](Sb&, bool b, double, const std::string&) {
       // Reachability is set through a static function of AppServices, not in the sandbox
       // settings, so the sandbox argument goes unused.
       nw::AppServices::set_reachability(b ? nw::Reachability::ViaLocalNetwork : nw::Reachability::NotReachable);
     }},
    {"ads", "fill", Setting::Flag, NW_FLAG(ads.fill)},
    {"ads", "loadError", Setting::Flag, NW_FLAG(ads.loadError)},
    {"ads", "showFails", Setting::Flag, NW_FLAG(ads.showFails)},
    {"ads", "latency", Setting::Seconds, NW_SECONDS(ads.latency)},
    {"ads", "closeAfter", Setting::Seconds, NW_SECONDS(ads.closeAfter)},
    {"ads", "rewardAfter", Setting::Seconds, NW_SECONDS(ads.rewardAfter)},
    {"ads", "close", Setting::Action, {}, [](Sb& s) { return s.ads().close(); }, "no ad is on the screen"},
    {"ads",
     "reward",
     Setting::Action,
     {},
     [](Sb& s) { return s.ads().watch_to_reward(); },
     "no rewarded video waiting for its reward is on the screen"},
    {"consent", "status", Setting::Status,
     [](Sb& s, bool, double d, const std::string&) { s.consent().set_status(nw::sdk::ConsentStatus(int(d))); }},
    {"consent", "formAvailable", Setting::Flag, NW_FLAG(consent.formAvailable)},
    {"consent", "updateError", Setting::Flag, NW_FLAG(consent.updateError)},
    {"consent", "loadError", Setting::Flag, NW_FLAG(consent.loadError)},
    {"consent", "showError", Setting::Flag, NW_FLAG(consent.showError)},
    {"consent", "latency", Setting::Seconds, NW_SECONDS(consent.latency)},
    {"consent",
     "answer",
     Setting::Action,
     {},
     [](Sb& s) { return s.consent().answer(true); },
     "no consent form is on the screen"},
    {"update", "available", Setting::Flag, NW_FLAG(update.available)},
    {"update", "requestFails", Setting::Flag, NW_FLAG(update.requestFails)},
    {"update", "latency", Setting::Seconds, NW_SECONDS(update.latency)},
    {"update", "installSeconds", Setting::Seconds, NW_SECONDS(update.installSeconds)},
    {"games", "signIn", Setting::Flag, NW_FLAG(games.signIn)},
    {"games", "reportFails", Setting::Flag, NW_FLAG(games.reportFails)},
    {"games", "latency", Setting::Seconds, NW_SECONDS(games.latency)},
};
#undef NW_FLAG
#undef NW_SECONDS

// The enum value is used directly as an index, so the names must be listed in enum order, starting
// from value 0. The Status case in on_sdk relies on the same order in the other direction.
const char* enum_text(nw::sdk::ConsentStatus s) { return nw::sdk::enum_names(s)[size_t(s)]; }

// Mixes two sources: `a` holds the settings that `sdk ads` changes, `n` the network's running
// state. Like the other write_ functions it writes only the object, so the caller must write the
// key first.
void write_ads(JsonWriter& j, Sb& s) {
  const nw::sdk::AdsSettings& a = s.settings().ads;
  nw::sdk::AdNetwork& n = s.ads();
  j.begin_object();
  j.key("initialized").boolean(n.initialized());
  j.key("fill").boolean(a.fill).key("loadError").boolean(a.loadError).key("showFails").boolean(a.showFails);
  j.key("latency").number(a.latency).key("closeAfter").number(a.closeAfter).key("rewardAfter").number(a.rewardAfter);
  j.key("loads").number(n.loads()).key("shown").number(n.shown());
  // Null when no full-screen ad is up, so each use below tests it before relying on it.
  const nw::sdk::FullScreenAd* on = n.on_screen();
  j.key("showing").string(on ? nw::sdk::enum_names(on->kind())[size_t(on->kind())] : "none");
  j.key("countdown").number(n.countdown());
  j.key("rewardGranted").boolean(on && n.reward_granted());
  j.key("banners").begin_array();
  for (const nw::sdk::BannerView* b : n.visible_banners()) {
    const nw::ScreenRect r = b->pixels();
    j.begin_object();
    // Turns y around to be measured from the opposite edge of the screen, up to the rectangle's
    // other side. On a screen 1080 high, a banner with y 0 and height 100 is given as y 980.
    j.key("x").number(double(r.x)).key("y").number(double(nw::Screen::height()) - r.y - r.h);
    j.key("width").number(double(r.w)).key("height").number(double(r.h));
    j.end_object();
  }
  j.end_array();
  j.end_object();
}

void write_consent(JsonWriter& j, Sb& s) {
  const nw::sdk::ConsentSettings& c = s.settings().consent;
  nw::sdk::ConsentService& svc = s.consent();
  j.begin_object();
  j.key("status").string(enum_text(svc.status()));
  j.key("answer").string(enum_text(c.status));  // what the service finds once updated
  j.key("updated").boolean(svc.updated());
  j.key("formAvailable").boolean(c.formAvailable).key("updateError").boolean(c.updateError);
  j.key("loadError").boolean(c.loadError).key("showError").boolean(c.showError).key("latency").number(c.latency);
  j.key("showing").string(svc.form_on_screen() ? "form" : "none");
  j.key("choice").string(svc.choice());
  j.end_object();
}

void write_update(JsonWriter& j, Sb& s) {
  const nw::sdk::UpdateSettings& u = s.settings().update;
  nw::sdk::StoreUpdates& svc = s.update();
  j.begin_object();
  j.key("available").boolean(u.available).key("requestFails").boolean(u.requestFails);
  j.key("latency").number(u.latency).key("installSeconds").number(u.installSeconds);
  j.key("requests").number(svc.requests());
  j.key("showing").string(svc.updating() ? "update" : "none");
  j.key("installed").boolean(svc.installed());
  j.end_object();
}

void write_games(JsonWriter& j, Sb& s) {
  const nw::sdk::GamesSettings& g = s.settings().games;
  nw::sdk::GamesService& svc = s.games();
  j.begin_object();
  j.key("signIn").boolean(g.signIn).key("reportFails").boolean(g.reportFails).key("latency").number(g.latency);
  j.key("active").boolean(svc.active()).key("signedIn").boolean(svc.signed_in());
  j.key("signIns").number(svc.sign_ins());
  // If the leaderboard is up while a sign-in is also running, only the leaderboard is named.
  j.key("showing").string(svc.leaderboard_on_screen() ? "leaderboard" : svc.signing_in() ? "signIn" : "none");
  j.key("scores").begin_array();
  for (const nw::sdk::ScoreReport& r : svc.scores()) {
    j.begin_object();
    j.key("leaderboard").string(r.leaderboard).key("score").number(int64_t(r.score));
    j.end_object();
  }
  j.end_array();
  j.end_object();
}

// Handles `state` first, then finds the table row, then checks the value by the row's kind, and
// only then applies it. Each failure returns early, so a refused value changes no setting.
void on_sdk(const Request& r, Answer& a) {
  Sb* s = Sb::current();
  if (!s) {
    a.fail("this world has no service sandbox");
    return;
  }
  // A lone word would fail the count check below, so this form has to come before it.
  if (r.argc() == 1 && r.arg(0) == "state") {
    JsonWriter& j = a.json();
    j.key("ads");
    write_ads(j, *s);
    j.key("consent");
    write_consent(j, *s);
    j.key("games");
    write_games(j, *s);
    j.key("update");
    write_update(j, *s);
    // Network has no settings object in the sandbox to describe, so its single field is read from
    // a static function and written in place.
    j.key("network").begin_object().key("reachable").boolean(Sb::network_reachable()).end_object();
    return;
  }
  // Only the outer bounds are checked here. Whether a value is required or forbidden depends on
  // the setting's kind, which isn't known until the row is found.
  if (r.argc() < 2 || r.argc() > 3) {
    a.fail(std::string("usage: ") + kUsage);
    return;
  }
  const Setting* found = nullptr;
  // Tells the two failures apart: a known service with a wrong setting name, and a service that
  // isn't in the table at all.
  bool service_known = false;
  for (const Setting& st : kSettings) {
    if (r.arg(0) != st.service) continue;
    service_known = true;
    if (r.arg(1) == st.name) found = &st;
  }
  if (!found) {
    a.fail(service_known ? "no setting \"" + r.arg(1) + "\" for " + r.arg(0) + " (see the usage with `sdk`)"
                         : "no service \"" + r.arg(0) + "\": network, ads, consent, update or games");
    return;
  }
  const std::string where = std::string("sdk ") + found->service + " " + found->name;
  // Actions finish here, before any value is read. `sdk ads close 1` is refused for its extra
  // word, and `sdk ads close` with nothing to close answers the row's `nothing` text.
  if (found->kind == Setting::Action) {
    if (r.argc() != 2) {
      a.fail(where + " takes no value");
      return;
    }
    if (!found->act(*s)) a.fail(std::string(found->nothing));
    return;
  }
  if (r.argc() != 3) {
    a.fail(where + " needs a value");
    return;
  }
  const std::string& v = r.arg(2);
  // Only the variable that belongs to the kind is filled; the other goes to `apply` at its default
  // and is ignored there.
  bool b = false;
  double d = 0;
  switch (found->kind) {
    case Setting::Flag:
      if (v != "0" && v != "1") {
        a.fail(where + " takes 0 or 1");
        return;
      }
      b = v == "1";
      break;
    case Setting::Seconds:
      if (!parse_double(v, d) || d < 0 || d > kMaxSeconds) {
        a.fail(where + " takes seconds from 0 to 3600");
        return;
      }
      break;
    case Setting::Status: {
      // The value passed in only selects the enum whose names are wanted.
      const auto names = nw::sdk::enum_names(nw::sdk::ConsentStatus{});
      int at = -1;
      // The position of the matching name becomes the enum value. The third name gives at = 2,
      // which travels as d = 2.0 and is turned back with int(d) in the status row. It stays -1
      // when no name matches.
      for (size_t i = 0; i < names.size(); ++i)
        if (v == names[i]) at = int(i);
      if (at < 0) {
        a.fail(where + " takes undetermined, notrequired, required or obtained");
        return;
      }
      d = at;
      break;
    }
    // Actions have already returned above; the case is listed so that the switch covers every
    // kind.
    case Setting::Action: break;
  }
  found->apply(*s, b, d, v);
}

}  // namespace

void add_sdk_requests(Console& c) { c.add_request("sdk", on_sdk); }

}  // namespace nwa
