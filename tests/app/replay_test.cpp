// Recording a run and playing it back: the file reads back what was
// written, refuses what the game never writes, and a replay of a console
// session, of a headless ride and of a ride in the window ends with the same
// counters, positions and stored values as the recorded run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/replay/replay_file.h"
#include "display_check.h"

namespace {

namespace fs = std::filesystem;

// Tests recordings first as text in memory, then with the real program. The in-memory tests join
// header, request, frame, input, screen and end lines into one text and parse it, or feed the
// parser broken texts. The others run the game with files in a temporary directory, record a ride,
// replay it and judge the replay by its exit status and error output: 0 when it ended as recorded,
// 1 when it ended differently or left the recording, 2 when the file cannot be replayed. Files are
// read whole and in binary, so no byte is changed on the way.
std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The values are chosen to show any loss: the largest 64-bit seed, fractions with no exact binary
// form, the lowest 32-bit integer, an empty string, and a key with a space, a percent sign, a line
// break and a byte that is not valid UTF-8.
TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  nwa::ReplayFile f;
  f.mode = "automation";
  f.seed = 18446744073709551615ull;
  f.frame_dt = 1.0 / 60.0;
  f.demo = true;
  f.screen = {1280, 720, 96.18935f};
  f.window_width = 640;
  f.window_height = 360;
  f.settings = "[ads]\nfill = false # no ads\n";
  f.no_sign_in = true;
  f.ads_latency = 0.25;
  f.consent_status = "required";
  // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot be
  // spelled as one negated int literal.
  f.store = {{"TotalCoins", int32_t(-2147483647 - 1)},
             {"BikeSpeed1", std::string("0.3|0.4|0.5")},
             {"odd key %\n\x01 \xff", std::string("")},
             {"volume", 0.1f}};
  std::string text = nwa::replay_header(f);
  // Input is written as the change from one state to the next: a stays at its defaults as the
  // state before, and b is the state after.
  nw::RawInput a, b;
  b.keys.set(3);
  b.has_mouse = true;
  b.mouse_buttons[1] = true;
  b.mouse_position = {640.5f, 1e-7f};
  b.touches = {{7, {1, 2}}, {-3, {5.25f, 6}}};
  nw::RawGamepad pad;
  pad.device_id = 16;
  pad.buttons[4] = true;
  pad.axes = {-1, 0.5f, 0, 0, -1, 1};
  b.gamepads = {pad};
  // The quotes, the space and the empty second name must all survive, and the list must keep its
  // length.
  b.joystick_names = {"Pad \"one\"", ""};
  b.devices = {{"Keyboard", nw::DeviceKind::Keyboard, 1}, {"Pad one", nw::DeviceKind::Gamepad, 16}};
  b.has_accelerometer = true;
  b.acceleration = {0.1f, -0.2f, -0.97f};
  text += nwa::replay_request_line("set X.text \"a b\"");
  // The frame line goes first, and the input and screen lines after it belong to that frame. Input
  // ahead of any frame is refused by the parser.
  text += nwa::replay_frame_line(0.0123456789);
  text += nwa::replay_input_lines(a, b);
  text += nwa::replay_screen_line({800, 600, 160});
  text += nwa::replay_frame_line(1.0 / 60.0);
  EXPECT_TRUE(nwa::replay_input_lines(b, b).empty()) << "nothing changed, nothing written";
  // The 2 must match the number of frame lines above. The state names and one of the values
  // contain spaces, which also separate words in the file.
  text += nwa::replay_end(2, {{"value GamePlayController.score", "501"}, {"pref a b", "string x y"}});

  nwa::ReplayFile r;
  std::string error;
  ASSERT_TRUE(nwa::parse_replay(text, r, error)) << error << "\n" << text;
  EXPECT_EQ(r.mode, "automation");
  EXPECT_EQ(r.seed, f.seed);
  // Compared exactly, not nearly: a replay has to run the very frame times that were recorded.
  EXPECT_EQ(r.frame_dt, f.frame_dt);
  EXPECT_TRUE(r.demo);
  EXPECT_EQ(r.screen, f.screen);
  EXPECT_EQ(r.window_width, 640);
  EXPECT_EQ(r.window_height, 360);
  EXPECT_EQ(r.settings, f.settings);
  // One switch was set, so the other three must still be off.
  EXPECT_TRUE(r.no_sign_in && !r.offline && !r.no_ads_fill && !r.update_available);
  EXPECT_EQ(r.ads_latency, 0.25);
  EXPECT_EQ(r.consent_status, "required");
  EXPECT_EQ(r.store, f.store);
  // One request and two frames. Input and screen lines attach to their frame and are no events of
  // their own.
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0].request, "set X.text \"a b\"");
  EXPECT_EQ(r.events[1].dt, 0.0123456789);
  // A frame holds an index into the list of inputs. It is asserted because the first entry is read
  // next.
  ASSERT_EQ(r.events[1].input, 0);
  const nw::RawInput& in = r.inputs[0];
  EXPECT_EQ(in.keys, b.keys);
  EXPECT_EQ(in.mouse_position, b.mouse_position);
  EXPECT_EQ(in.mouse_buttons, b.mouse_buttons);
  ASSERT_EQ(in.touches.size(), 2u);
  EXPECT_EQ(in.touches[1].id, -3);
  EXPECT_EQ(in.touches[1].position, b.touches[1].position);
  ASSERT_EQ(in.gamepads.size(), 1u);
  EXPECT_EQ(in.gamepads[0].buttons, pad.buttons);
  EXPECT_EQ(in.gamepads[0].axes, pad.axes);
  EXPECT_EQ(in.joystick_names, b.joystick_names);
  EXPECT_EQ(in.devices, b.devices);
  EXPECT_EQ(in.acceleration, b.acceleration);
  // The screen is an index too. If the frame had none, a -1 cast to size_t would be huge, and at()
  // would throw instead of reading outside the list.
  EXPECT_EQ(r.screens.at(size_t(r.events[1].screen)), (nwa::ReplayScreen{800, 600, 160}));
  EXPECT_EQ(r.events[2].input, -1) << "the second frame keeps the input";
  EXPECT_EQ(r.frames, 2u);
  ASSERT_EQ(r.state.size(), 2u);
  EXPECT_EQ(r.state[1].second, "string x y");
}

TEST(ReplayFile, WhatTheGameNeverWritesIsRefusedWithTheLine) {
  // A valid beginning, so a case built on it fails because of what is added after it.
  const std::string head = "nitroway-replay 1\nmode live\nbegin\n";
  // Each text is paired with words its error must contain, so a refusal for another reason fails
  // too. Some cases sit on an edge: 7ff8000000000000 is the bit pattern of a NaN, sixteen zeros
  // are a frame time of 0, and 2147483648 is one more than a 32-bit int can hold. One text has a
  // single frame while its end line counts 2; another is complete but for its last line break.
  const struct {
    std::string text;
    const char* says;
  } cases[] = {
      {"", "empty file"},
      {"nitroway-replay 2\n", "another version"},
      {"something else\n", "not a replay"},
      {head + "f 3f91111111111111\n", "no end line"},
      {head + "f 3f91111111111111\nend 1", "no line break"},
      {head + "f 3f91111111111111\nend 2\n", "counts 2 frames"},
      {head + "k 0\nend 0\n", "input before any frame"},
      {head + "f 3f91111111111111\nk zz\nend 1\n", "bad keys"},
      {head + "f 7ff8000000000000\nend 0\n", "frame time out of range"},
      {head + "f 3f91111111111111\nt 2 1 0 0\nend 1\n", "bad touch line"},
      {head + "f 3f91111111111111\nt 999 1 0 0\nend 1\n", "bad touch line"},
      {head + "f 3f91111111111111\ng 1 16 99999999 0 0 0 0 0 0\nend 1\n", "bad gamepad"},
      {head + "f 3f91111111111111\nd 1 Pad 9 1\nend 1\n", "bad device"},
      {head + "f 3f91111111111111\nm 1 0 nan 0\nend 1\n", "bad mouse"},
      {head + "c %0A\nend 0\n", "line break"},
      {head + "c %G0\nend 0\n", "bad escape"},
      {head + "f 3f91111111111111\nx 1\nend 1\n", "unknown item"},
      {head + "f  3f91111111111111\nend 1\n", "empty words"},
      {"nitroway-replay 1\nmode window\nbegin\nend 0\n", "bad mode"},
      {"nitroway-replay 1\nseed -1\nbegin\nend 0\n", "bad seed"},
      {"nitroway-replay 1\nframe-dt 0000000000000000\nbegin\nend 0\n", "frame-dt out of range"},
      {"nitroway-replay 1\npref int k 2147483648\nbegin\nend 0\n", "bad int pref"},
      {"nitroway-replay 1\npref blob k x\nbegin\nend 0\n", "bad pref type"},
      {head + "end 0\nf 3f91111111111111\n", "only state lines"},
  };
  for (const auto& c : cases) {
    // A fresh result and error for each case, so nothing carries over from the one before.
    nwa::ReplayFile r;
    std::string error;
    EXPECT_FALSE(nwa::parse_replay(c.text, r, error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " -> " << error;
  }
}

// ---- the game itself ----

struct GameRun {
  // Stays -1 when the program did not exit by itself, for example when a signal ended it.
  int status = -1;
  std::string out, err;
};

// Gives each test an empty directory, named by process id, and removes it afterwards, even when an
// ASSERT ended the test early.
class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("nw_replay_test_" + std::to_string(::getpid()));
    // A crashed run that had the same process id may have left files here.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the game through the shell and waits for it to end. Input, output and errors go through
  // fixed files that the next run overwrites, so their text is copied into the result. The null
  // driver makes OpenAL Soft run without a sound device.
  GameRun game(const std::string& args, const std::string& input = "", const std::string& env = "") {
    // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the game reads it.
    std::ofstream(dir_ / "in") << input;
    const std::string cmd = env + " ALSOFT_DRIVERS=null " NW_BINARY_DIR "/nitroway " + args + " <" +
                            (dir_ / "in").string() + " >" + (dir_ / "out").string() + " 2>" + (dir_ / "err").string();
    GameRun r;
    const int raw = std::system(cmd.c_str());
    // system() returns a wait status, not the exit code, so the code has to be unpacked.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(dir_ / "out");
    r.err = slurp(dir_ / "err");
    return r;
  }
  std::string path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(ReplayRun, AConsoleRideReplaysToTheSameStateAndAnswers) {
  // The script fixes the length of the ride: 2 frames, then 6 s and 4 s at 60 frames a second,
  // which is 2 + 360 + 240 = 602.
  const std::string script =
      "pref set int TotalCoins 250\nload highWayGameplay\nstep 2\nautopilot on\nhold btnAccelerate\nrun 6\n"
      "key tap N\nrelease btnAccelerate\nrun 4\nget GamePlayController.distanceTravelled\nquit\n";
  GameRun rec =
      game("--automation --fresh --seed 5 --data-dir " + path("data") + " --record " + path("ride.rec"), script);
  ASSERT_EQ(rec.status, 0) << rec.err;
  EXPECT_NE(rec.err.find("recorded 602 frames"), std::string::npos) << rec.err;
  const std::string recording = slurp(path("ride.rec"));
  // Spaces inside a name or value are written as %20, because a plain space separates words.
  EXPECT_NE(recording.find("state value%20GamePlayController.distanceTravelled"), std::string::npos);
  EXPECT_NE(recording.find("state pref%20TotalCoins int%20250"), std::string::npos);

  // No script this time: the requests come from the recording, and the answers must still match.
  GameRun rep = game("--replay " + path("ride.rec"));
  EXPECT_EQ(rep.status, 0) << rep.err;
  EXPECT_NE(rep.err.find("ended as recorded: 602 frames"), std::string::npos) << rep.err;
  EXPECT_EQ(rep.out, rec.out) << "the same answers, in the same order";

  // A recording changed by hand ends elsewhere, and the replay says where.
  std::string tampered = recording;
  // The line breaks on both sides tie the match to the whole seed line. The text replaced is 8
  // characters long, as is the new one.
  tampered.replace(tampered.find("\nseed 5\n"), 8, "\nseed 6\n");
  std::ofstream(path("tampered.rec")) << tampered;
  GameRun bad = game("--replay " + path("tampered.rec"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("ended differently"), std::string::npos) << bad.err;
  // Another seed gives another random sequence, so the generator's next value is among the
  // differences reported.
  EXPECT_NE(bad.err.find("random.next"), std::string::npos) << bad.err;

  // A frame time changed by hand: the replay runs it and says it left the recording there.
  std::string retimed = recording;
  // 3f91111111111111 is 1/60 as the bits of a double. The search stops at the first such line,
  // which is frame 1.
  const size_t frame = retimed.find("\nf 3f91111111111111\n");
  ASSERT_NE(frame, std::string::npos);
  // The 20 characters are a line break, "f ", sixteen digits and a line break. Raising the last
  // digit by one gives the very next double, the smallest change there can be.
  retimed.replace(frame, 20, "\nf 3f91111111111112\n");
  std::ofstream(path("retimed.rec")) << retimed;
  GameRun off = game("--replay " + path("retimed.rec"));
  EXPECT_EQ(off.status, 1);
  EXPECT_NE(off.err.find("left the recording: frame 1 ran"), std::string::npos) << off.err;

  // Half the file has no end line, so it is refused with status 2, which sets it apart from a
  // replay that ran and differed.
  std::ofstream(path("cut.rec")) << recording.substr(0, recording.size() / 2);
  GameRun cut = game("--replay " + path("cut.rec"));
  EXPECT_EQ(cut.status, 2);
  EXPECT_NE(cut.err.find("not a recording this game can replay"), std::string::npos) << cut.err;
}

// The window loop on its own clock, with real keys when xdotool can send
// them: the recording replays the same in the window and headless.
TEST_F(ReplayRun, AWindowRideReplaysTheSameInTheWindowAndHeadless) {
  if (!nwtest::has_display()) NW_NO_DISPLAY("no display");
  const std::string cmd = NW_BINARY_DIR "/nitroway --demo --fresh --window 640x360 --data-dir " + path("data") +
                          " --record " + path("window.rec") + " 2>" + path("rec.err");
  // The game runs in a child process so that the test can send it keys and a signal while it
  // plays. The exec in the shell command makes the game take over the shell's process id, so this
  // pid is the one to search for and to signal.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // execl returns only if it failed. _exit then ends the child at once, without running the rest
  // of the test or the parent's cleanup a second time.
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", ("ALSOFT_DRIVERS=null exec " + cmd).c_str(), nullptr);
    ::_exit(127);
  }
  // Until its window shows (a sanitizer build starts slowly), then a little
  // more; without xdotool, a fixed wait. Its own window, by process id: other
  // tests' games may have windows on the same display.
  const bool xdotool = std::system("command -v xdotool >/dev/null 2>&1") == 0;
  const std::string own_window = "xdotool search --all --pid " + std::to_string(pid) + " --name Nitroway";
  // At most 300 tries with 100 ms between them, about 30 s. Without xdotool the loop does not run
  // at all.
  for (int tenth = 0; xdotool && tenth < 300; ++tenth) {
    if (std::system((own_window + " >/dev/null 2>&1").c_str()) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::seconds(xdotool ? 1 : 3));
  if (xdotool) {
    // The steps are chained with &&, so with no window found nothing is sent. The result is not
    // checked: the recording is compared with its own replay, whatever keys arrived.
    std::system(("id=$(" + own_window +
                 " | head -1) && [ -n \"$id\" ] && xdotool windowfocus --sync $id && "
                 "xdotool keydown Left sleep 0.3 keyup Left keydown n sleep 0.3 keyup n mousemove --window $id 300 200 "
                 "click 1 >/dev/null 2>&1")
                    .c_str());
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ::kill(pid, SIGINT);
  int raw = 0;
  // Waiting for the exit comes before reading the files, since the game may still be writing them
  // until then.
  ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
  const std::string rec_err = slurp(path("rec.err"));
  if (rec_err.find("running headless") != std::string::npos) NW_NO_DISPLAY("no GL ES 3 window: " << rec_err);
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw << " " << rec_err;
  ASSERT_NE(rec_err.find("recorded"), std::string::npos) << rec_err;

  // The same file is replayed twice, and --headless on the second run is the one difference.
  GameRun window = game("--replay " + path("window.rec"));
  EXPECT_EQ(window.status, 0) << window.err;
  EXPECT_NE(window.err.find("ended as recorded"), std::string::npos) << window.err;
  GameRun headless = game("--replay " + path("window.rec") + " --headless");
  EXPECT_EQ(headless.status, 0) << headless.err;
  EXPECT_NE(headless.err.find("ended as recorded"), std::string::npos) << headless.err;
}

TEST_F(ReplayRun, AHeadlessDemoReplaysTheSame) {
  // A live headless run ends on SIGTERM; its frames follow the wall clock.
  const std::string cmd = NW_BINARY_DIR
                          "/nitroway --headless --demo --fresh --frame-dt 0.01 "
                          "--data-dir " +
                          path("data") + " --record " + path("demo.rec") + " 2>" + path("rec.err");
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl("/bin/sh", "sh", "-c", ("ALSOFT_DRIVERS=null exec " + cmd).c_str(), nullptr);
    ::_exit(127);
  }
  // How many frames fit into these two seconds varies, so the test expects no fixed count and
  // checks just that the replay ends as recorded.
  std::this_thread::sleep_for(std::chrono::seconds(2));
  ::kill(pid, SIGTERM);
  int raw = 0;
  ASSERT_EQ(::waitpid(pid, &raw, 0), pid);
  ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw << " " << slurp(path("rec.err"));
  GameRun rep = game("--replay " + path("demo.rec"));
  EXPECT_EQ(rep.status, 0) << rep.err;
  EXPECT_NE(rep.err.find("ended as recorded"), std::string::npos) << rep.err;
}

}  // namespace
