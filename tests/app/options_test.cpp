// The command line: what parses, what is refused, and how the binary exits.
#include "app/options.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/run_binary.h"

namespace nwatest {
namespace {

// Checks the command line at two levels. The parser tests hand it word lists in process, with a
// program name put in front as in a real argument list, and read back either the options or the
// error text. The binary tests start the real program and judge its exit status, its output and
// its error lines. Both levels hold errors to one line, and both cover options that cannot work
// without a window.
nwa::ParsedOptions parse(std::vector<std::string> words) {
  words.insert(words.begin(), "nitroway");
  return nwa::parse_options(words);
}

// A value may be the next word or follow an equals sign; the list mixes both forms.
TEST(Options, ParsesEveryOption) {
  // The window-only options cannot go with --automation: it is checked below.
  auto p = parse({"--seed", "42", "--data-dir=/tmp/d", "--fresh", "--frame-dt", "0.02", "--window", "800x600",
                  "--fullscreen", "--dev-keys", "--demo", "--screenshot", "a.png", "--after", "2.5",
                  "--bench-render=10", "--bench-frames", "300"});
  ASSERT_TRUE(p.ok()) << p.error;
  // A reference into p, so p has to stay unchanged while o is read; the later parses go into
  // variables of their own.
  const nwa::Options& o = p.options;
  auto a = parse({"--automation"});
  ASSERT_TRUE(a.ok()) << a.error;
  EXPECT_TRUE(a.options.automation);
  EXPECT_TRUE(a.options.headless);  // automation is headless
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.data_dir, "/tmp/d");
  EXPECT_TRUE(o.fresh);
  EXPECT_DOUBLE_EQ(o.frame_dt, 0.02);
  EXPECT_EQ(o.window_width, 800);
  EXPECT_EQ(o.window_height, 600);
  EXPECT_TRUE(o.fullscreen && o.dev_keys && o.demo);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_DOUBLE_EQ(o.screenshot_after, 2.5);
  EXPECT_DOUBLE_EQ(o.bench_render, 10);
  EXPECT_EQ(o.bench_frames, 300u);

  // With no words but the program name, the defaults show: seed 1 and a frame of 1/60 s.
  auto d = parse({});
  ASSERT_TRUE(d.ok());
  EXPECT_FALSE(d.options.automation || d.options.headless);
  EXPECT_EQ(d.options.seed, 1u);
  EXPECT_DOUBLE_EQ(d.options.frame_dt, 1.0 / 60);
}

TEST(Options, RefusesUnknownAndMalformedOptionsInOneLine) {
  // Besides unknown names and missing or malformed values, the table holds options that need a
  // partner: --after without --screenshot, and --bench-frames without --bench-render. The "nan"
  // case matters because NaN compares false with every bound, so a check written as "below the
  // minimum or above the maximum" would let it through.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"},
      {"stray"},
      {"-x"},
      {"--seed"},
      {"--seed", "-1"},
      {"--seed", "abc"},
      {"--seed=1.5"},
      {"--frame-dt", "0"},
      {"--frame-dt", "-0.1"},
      {"--frame-dt", "2"},
      {"--frame-dt", "nan"},
      {"--window", "800"},
      {"--window", "0x600"},
      {"--window", "800x"},
      {"--window", "axb"},
      {"--data-dir"},
      {"--data-dir="},
      {"--fresh=1"},
      {"--after", "2"},
      {"--screenshot"},
      {"--bench-render", "0"},
      {"--screenshot", "a.png", "--after", "-1"},
      {"--bench-frames", "10"},
      {"--bench-render", "5", "--bench-frames", "0"},
      {"--bench-render", "5", "--bench-frames", "x"},
  };
  for (const auto& words : bad) {
    auto p = parse(words);
    EXPECT_FALSE(p.ok()) << words[0];
    EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
  }
}

TEST(Options, FrameTimeHasAFloor) {
  // All four are above zero, so a check for a positive number would accept them. 4.9e-324 is the
  // smallest double there is, and 0.0009 lies just under the floor.
  for (const char* dt : {"1e-9", "1e-300", "0.0009", "4.9e-324"}) {
    auto p = parse({"--automation", "--frame-dt", dt});
    EXPECT_FALSE(p.ok()) << dt;
    EXPECT_NE(p.error.find("from 0.001 to 1"), std::string::npos) << p.error;
  }
  // The floor itself is allowed.
  auto p = parse({"--frame-dt", "0.001"});
  ASSERT_TRUE(p.ok()) << p.error;
  EXPECT_DOUBLE_EQ(p.options.frame_dt, 0.001);
}

TEST(Options, WindowOnlyOptionsAreRefusedHeadless) {
  // The headless word comes first in some cases and last in another, so the refusal cannot depend
  // on the order of the words.
  const std::vector<std::vector<std::string>> bad = {
      {"--headless", "--screenshot", "a.png"},
      {"--automation", "--screenshot", "a.png", "--after", "1"},
      {"--bench-render", "5", "--headless"},
      {"--automation", "--bench-render", "5"},
  };
  for (const auto& words : bad) {
    auto p = parse(words);
    EXPECT_FALSE(p.ok()) << words[0] << " " << words[1];
    EXPECT_NE(p.error.find("needs a window"), std::string::npos) << p.error;
  }
  // The answer is a C string, so its text is compared, not its address; a null pointer means that
  // no option needs a window.
  EXPECT_STREQ(nwa::window_only_option(parse({"--screenshot", "a.png"}).options), "--screenshot");
  EXPECT_STREQ(nwa::window_only_option(parse({"--bench-render", "2"}).options), "--bench-render");
  EXPECT_EQ(nwa::window_only_option(parse({"--demo"}).options), nullptr);
}

TEST(Options, TheErrorLineQuotesOnlyTheStartOfAHugeOption) {
  // 120 * 1024 = 122880 bytes, tried as a separate value, as an option name, as a stray word and
  // after an equals sign.
  const std::string huge(120 * 1024, 'x');
  const std::vector<std::vector<std::string>> cases = {
      {"--seed", huge}, {"--" + huge}, {huge}, {"--frame-dt=" + huge}, {"--window", huge}, {"--fresh=" + huge},
  };
  for (const auto& words : cases) {
    auto p = parse(words);
    ASSERT_FALSE(p.ok());
    EXPECT_LT(p.error.size(), 200u) << p.error.substr(0, 200);
    // What is quoted says how long it was (--fresh=... quotes nothing).
    if (words[0] != "--fresh=" + huge) { EXPECT_NE(p.error.find("bytes)"), std::string::npos) << p.error; }
  }
  // Control characters and a cut inside a character keep it one line of text.
  auto p = parse({"--seed", "1\n2\r3"});
  EXPECT_EQ(p.error.find_first_of("\r\n"), std::string::npos) << p.error;
  // Each accented letter is two bytes in UTF-8, so the loop stops at exactly 200 bytes, or 100
  // letters.
  std::string accents;
  while (accents.size() < 200) accents += "\xc3\xa9";
  p = parse({"--seed", accents});
  const size_t cut = p.error.find("...");
  ASSERT_NE(cut, std::string::npos);
  // The two bytes before the dots must be one whole letter. A cut after an odd number of bytes
  // would leave the second half of one letter and the first half of the next.
  EXPECT_EQ(p.error.substr(cut - 2, 2), "\xc3\xa9") << "cut between characters";
}

TEST(AppBinary, AutomationAnswersOneJsonLinePerRequest) {
  // The process id in the name keeps test processes that run side by side out of each other's
  // data.
  const auto data = std::filesystem::temp_directory_path() / ("nw_app_data_" + std::to_string(::getpid()));
  BinaryRun r = run_binary("--automation --fresh --data-dir " + data.string(),
                           "get playerBIKEControl.bikeFuel\nget btnRace.bikeSpeedMax\nstep 3\nscene\nquit\n");
  // Removed before the checks, so a failed ASSERT leaves no directory behind.
  std::filesystem::remove_all(data);
  EXPECT_EQ(r.status, 0) << r.err;
  const auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  // Before the first frame the process-wide values are at their start values.
  EXPECT_EQ(nlohmann::json::parse(lines[0])["value"], 100);
  EXPECT_EQ(nlohmann::json::parse(lines[1])["value"], 7);
  const auto step = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(step["ok"], true);
  // The two get requests ran no frames: the count is just the three that were stepped.
  EXPECT_EQ(step["frame"], 3);
  EXPECT_TRUE(nlohmann::json::parse(lines[3])["name"].is_string());
  // Compared as parsed JSON, so spacing does not matter, but an extra field would fail.
  EXPECT_EQ(nlohmann::json::parse(lines[4]), nlohmann::json::parse(R"({"ok":true})"));
}

TEST(AppBinary, BadCommandLineExitsTwoWithOneLine) {
  for (const char* args : {"--bogus", "--seed x", "--frame-dt"}) {
    BinaryRun r = run_binary(args, "");
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  // Options that need a window say so and stop instead of running for ever.
  const auto data = std::filesystem::temp_directory_path() / ("nw_app_data_" + std::to_string(::getpid()));
  // Two ways to have no window: the first round strips both display variables from the
  // environment, the second leaves them alone and adds --headless. Each must end in the same
  // refusal.
  for (const std::string args : {"env -u DISPLAY -u WAYLAND_DISPLAY", ""}) {
    for (const char* opt : {"--screenshot x.png", "--bench-render 2"}) {
      const std::string headless = args.empty() ? " --headless" : "";
      BinaryRun r = run_binary(opt + headless + " --data-dir " + data.string(), "", args);
      EXPECT_EQ(r.status, 2) << opt << headless << ": " << r.err;
      EXPECT_EQ(lines_of(r.err).size(), 1u) << r.err;
      EXPECT_NE(r.err.find("needs a window"), std::string::npos) << r.err;
    }
  }
  // The four runs above share this directory, so it goes once they are all done.
  std::filesystem::remove_all(data);
  BinaryRun v = run_binary("--version", "");
  EXPECT_EQ(v.status, 0);
  // The whole output is compared, so even one more line would fail.
  EXPECT_EQ(v.out, "nitroway 0.1.0\n");
}

}  // namespace
}  // namespace nwatest
