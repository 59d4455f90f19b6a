// Requests that once hung the console or stored a value the game could not
// hold: every one answers at once, with an error where it must.
#include <cmath>

#include "console_fixture.h"
#include "engine/core/process_values.h"

namespace nwatest {
namespace {

using nlohmann::json;

TEST_F(ConsoleTest, TimeScaleOutsideItsRangeIsRefused) {
  for (const char* bad : {"set time.scale 1e39", "set time.scale 2147483647", "set time.scale 100.5",
                          "set time.scale -0.5", "set time.scale 1e308"}) {
    json a = ask(bad);
    EXPECT_EQ(a["ok"], false) << bad;
    EXPECT_NE(a["error"].get<std::string>().find("from 0 to 100"), std::string::npos) << a.dump();
  }
  // The scale is still at its starting value, so none of the refused requests was applied in part.
  EXPECT_EQ(ask("get time.scale")["value"], 1);
  // The largest scale still gives frames that end.
  EXPECT_EQ(ask("set time.scale 100")["ok"], true);
  EXPECT_EQ(ask("step 30")["frame"], 30);
  // 30 frames of 1/60 s make 0.5 s of real time, and 100 times that is 50 s of game time.
  EXPECT_NEAR(ask("get time.game")["value"].get<double>(), 50.0, 1e-3);
}

// At the smallest frame time of 0.001 s, 10000.001 s comes to 10000001 frames, one more than the
// cap. The same limit holds for the time a wait may take.
TEST(ConsoleFrameLimits, RunAndWaitKeepToTheStepCap) {
  nw::World world;
  world.add_scene({"Boot", {}, {}});
  world.load_scene_now(0);
  nwa::ConsoleConfig fastest;
  fastest.frame_dt = nwa::ConsoleConfig::kMinFrameDt;
  nwa::Console c(world, fastest);
  const auto ask = [&](const std::string& line) { return json::parse(c.handle_line(line)); };
  for (const char* too_long : {"run 86400", "run 10000.001", "wait active Nobody max 86400"}) {
    json a = ask(too_long);
    EXPECT_EQ(a["ok"], false) << too_long;
    EXPECT_NE(a["error"].get<std::string>().find("more than the 10000000"), std::string::npos) << a.dump();
  }
  EXPECT_EQ(world.time().frame, 0u) << "a refused request runs no frame";
  EXPECT_EQ(ask("run 0.5")["frame"], 500);
  json w = ask("wait active Nobody max 0.01");
  EXPECT_EQ(w["ok"], false);
  // The wait gives up after 0.01 s, which is 10 frames on top of the 500 already run.
  EXPECT_EQ(world.time().frame, 510u);
}

// 0.0009 lies just below the lower limit of 0.001. NaN is in the list because every ordered
// comparison with it is false, so a careless range check would let it through.
TEST(ConsoleFrameLimits, AFrameTimeOutsideTheRangeFallsBackToTheDefault) {
  for (double dt : {1e-300, 1e-9, 0.0009, 2.0, -1.0, std::nan("")}) {
    nw::World world;
    nwa::ConsoleConfig cfg;
    cfg.frame_dt = dt;
    nwa::Console c(world, cfg);
    EXPECT_DOUBLE_EQ(c.frame_dt(), 1.0 / 60) << dt;
    // 0.1 s at the default of 1/60 s is 6 frames, which shows that the fallback is really used for
    // stepping.
    EXPECT_EQ(json::parse(c.handle_line("run 0.1"))["frame"], 6) << dt;
  }
}

// The integers are one past each end of a 32-bit int, and 1e39 is above the largest float. In the
// vector, one bad component is enough to refuse the whole value.
TEST_F(ConsoleTest, NumbersAFieldCannotHoldAnswerDoesNotFit) {
  auto& wd = world.create("Gadget").add<ConsoleWidget>();
  for (const char* line :
       {"set ConsoleWidget.count 1e18", "set ConsoleWidget.count 2147483648", "set ConsoleWidget.count -2147483649",
        "set ConsoleWidget.speed 1e39", "set ConsoleWidget.offset [0, 1e39, 0]"}) {
    json a = ask(line);
    EXPECT_EQ(a["ok"], false) << line;
    EXPECT_NE(a["error"].get<std::string>().find("does not fit"), std::string::npos) << a.dump();
  }
  EXPECT_EQ(wd.count, 0);
  EXPECT_EQ(wd.speed, 1.5f);
  // The lowest int itself is accepted, so the limit is not one too strict.
  EXPECT_EQ(ask("set ConsoleWidget.count -2147483648")["ok"], true);
  EXPECT_EQ(ask("get ConsoleWidget.count")["value"], -2147483648LL);
}

}  // namespace
}  // namespace nwatest
