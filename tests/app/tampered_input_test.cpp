// Bad input tried on purpose, one test per kind: a saved game tampered with
// (wrong types, NaN and infinities, huge and negative integers, arrays of the
// wrong length, a megabyte of text), an unknown scene and malformed console
// requests. Each is met with a clear log line or error answer, the ride runs
// to its result screen, and nothing else of the saved game is lost.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/sqlite_store.h"
#include "tests/app/booted_game.h"

namespace {

using nlohmann::json;

struct Tamper {
  const char* kind;
  std::function<void(nw::PrefStore&)> apply;
  // A log line holds this. "" where the game takes it silently: a value of
  // another type reads as the default, as the store's contract says, and a
  // value out of range is clamped or saturated where it is used.
  const char* log;
  std::function<void(const json& coins)> check_coins;
};

void PrintTo(const Tamper& t, std::ostream* os) { *os << t.kind; }

void any_coins(const json& c) { EXPECT_TRUE(c.is_number_integer()) << c.dump(); }

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

const Tamper kTampers[] = {
    {"coins stored as text", [](nw::PrefStore& s) { s.set_string("TotalCoins", "lots"); }, "", any_coins},
    {"coins stored as a float", [](nw::PrefStore& s) { s.set_float("TotalCoins", kNaN); }, "", any_coins},
    {"coins at the integer limit", [](nw::PrefStore& s) { s.set_int("TotalCoins", 2147483647); }, "",
     [](const json& c) { EXPECT_EQ(c, 2147483647) << "the reward saturates"; }},
    {"negative coins", [](nw::PrefStore& s) { s.set_int("TotalCoins", -2147483647 - 1); }, "",
     [](const json& c) { EXPECT_GE(c.get<int64_t>(), -2147483648LL); }},
    {"a huge magnet level", [](nw::PrefStore& s) { s.set_int("MagnetCount", 2147483647); }, "", any_coins},
    {"a negative magnet level", [](nw::PrefStore& s) { s.set_int("MagnetCount", -1000); }, "", any_coins},
    {"headset and control flags out of range",
     [](nw::PrefStore& s) {
       s.set_int("VR", 7);
       s.set_int("ControlType", -3);
     },
     "", any_coins},
    {"a stat array of the wrong length", [](nw::PrefStore& s) { s.set_string("BikeSpeed1", "0.3|0.4"); }, "",
     any_coins},
    {"a stat array with NaN and infinity", [](nw::PrefStore& s) { s.set_string("BikeSpeed1", "nan|inf|0.5"); },
     "\"BikeSpeed1\" is not a list of numbers", any_coins},
    {"stats stored as floats",
     [](nw::PrefStore& s) {
       s.set_float("BikeSpeed1", kInf);
       s.set_float("BikeBrake1", kNaN);
     },
     "\"BikeSpeed1\" is not a list of numbers", any_coins},
    {"stats far outside 0 to 1",
     [](nw::PrefStore& s) {
       s.set_string("BikeSpeed1", "1e30|-5|0.5");
       s.set_string("BikeHandling1", "-3.4e38|0|0");
     },
     "", any_coins},
    {"stat numbers too big for a float", [](nw::PrefStore& s) { s.set_string("BikeBrake1", "1e39|1|1"); },
     "\"BikeBrake1\" is not a list of numbers", any_coins},
    {"a megabyte of text",
     [](nw::PrefStore& s) {
       std::string mb;
       while (mb.size() < (1u << 20)) mb += "0.5|";
       s.set_string("BikeSpeed1", mb + "0.5");
       s.set_string("SomeoneElsesKey", std::string(1u << 20, 'x'));
     },
     "", any_coins},
};

class TamperedSave : public ::testing::TestWithParam<Tamper> {
 protected:
  void TearDown() override { game_.shut_down(); }
  json ask(const std::string& line) { return game_.ask(line); }
  json ok(const std::string& line) { return game_.ok(line); }
  nwatest::BootedGame game_{"nw_tamper"};
};

TEST_P(TamperedSave, TheRideRunsToItsResultAndTheRestIsKept) {
  const Tamper& t = GetParam();
  {
    auto s = nw::SqliteStore::open(game_.folder().file("prefs.sqlite"));
    s->set_int("BestScore", 12345);  // a witness: it must survive whatever else is wrong
    s->set_int("isBIKE3Purchased", 1);
    s->set_int("startup", 1);  // the catalogue has stored its table before
    t.apply(*s);
  }
  nw::drain_log();
  game_.launch(nwa::Options{});
  ok("load highWayGameplay");
  ok("step 2");
  ok("autopilot on");
  ok("run 5");
  ok("set playerBIKEControl.bikeFuel 0");
  for (int i = 0; i < 400 && !ask("object gameEndMenu")["activeInScene"].get<bool>(); ++i) ok("step 1");
  EXPECT_EQ(ask("object gameEndMenu")["activeInScene"], true) << "the ride reaches its result screen";
  EXPECT_EQ(ok("pref get int BestScore")["value"], 12345);
  EXPECT_EQ(ok("pref get int isBIKE3Purchased")["value"], 1);
  t.check_coins(ok("pref get int TotalCoins")["value"]);
  const std::vector<std::string> log = nw::drain_log();
  if (*t.log) {
    bool said = false;
    for (const auto& l : log) said = said || l.find(t.log) != std::string::npos;
    EXPECT_TRUE(said) << "no log line with: " << t.log;
  }
  for (const auto& l : log) EXPECT_EQ(l.find('\n'), std::string::npos) << l;
  ok("step 10");  // and the game goes on
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TamperedSave, ::testing::ValuesIn(kTampers),
                         [](const ::testing::TestParamInfo<Tamper>& i) {
                           std::string n;
                           for (const char* c = i.param.kind; *c; ++c) n += std::isalnum(*c) ? *c : '_';
                           return n;
                         });

// Requests of every malformed kind answer one clear error line and change
// nothing; an unknown scene among them.
TEST(MalformedRequests, EachKindAnswersAnErrorAndTheGameGoesOn) {
  nw::World world;
  nwa::install_engine_modules(world, false);
  world.add_scene({"Boot", {}, {}});
  world.load_scene_now(0);
  nwa::Console console(world);
  const struct {
    const char* kind;
    std::string line;
    const char* says;
  } cases[] = {
      {"an unknown scene", "load NoSuchScene", "no scene named"},
      {"an unknown scene to wait for", "wait scene NoSuchScene max 1", "no scene named"},
      {"an unknown request", "fly", "unknown request"},
      {"a quoted request name", "\"step\"", "bare word"},
      {"an open quote", "object \"Main Camera", "quote"},
      {"a control byte", std::string("step\x01"), ""},
      {"a number out of range", "step 99999999999", "whole number"},
      {"a negative count", "step -1", "whole number"},
      {"a NaN", "axis Horizontal nan", ""},
      {"a value the field cannot hold", "set time.scale 1e39", "from 0 to 100"},
      {"too many words", "scene now please", "usage"},
      {"a missing word", "pref set int", "usage"},
      {"a text where a number goes", "pref set int TotalCoins many", "whole number"},
      {"a quoted number", "pref set int TotalCoins \"5\"", "whole number"},
      {"a nested array too deep", "set X.y " + std::string(40, '[') + std::string(40, ']'), ""},
  };
  for (const auto& c : cases) {
    const json a = json::parse(console.handle_line(c.line));
    EXPECT_EQ(a["ok"], false) << c.kind;
    const std::string error = a.value("error", "");
    EXPECT_FALSE(error.empty()) << c.kind;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.kind << ": " << error;
  }
  EXPECT_EQ(world.time().frame, 0u) << "no bad request ran a frame";
  EXPECT_EQ(json::parse(console.handle_line("step 3"))["frame"], 3);
}

}  // namespace
