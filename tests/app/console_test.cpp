// The automation console driven in-process: words, answers, and what each
// request family does to the game (and does not do when the request is bad).
#include <cstdio>

#include "app/console/json.h"
#include "app/console/tokenizer.h"
#include "app/console/value_text.h"
#include "console_fixture.h"
#include "engine/core/log.h"
#include "engine/core/process_values.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace nwatest {
namespace {

using nlohmann::json;

// Each expected word is paired with a flag that says whether it was quoted. The flag lets an empty
// word exist, and later it separates a quoted name or string from a tag, an id or a number.
TEST(ConsoleWords, TokenizerSplitsQuotesAndEscapes) {
  struct Case {
    const char* line;
    std::vector<std::pair<std::string, bool>> words;
  };
  const Case cases[] = {
      {"  step   3 ", {{"step", false}, {"3", false}}},
      {"object \"Main Camera\"", {{"object", false}, {"Main Camera", true}}},
      {R"(set T.text "say \"hi\" \\ bye")", {{"set", false}, {"T.text", false}, {"say \"hi\" \\ bye", true}}},
      {"a \"\" b", {{"a", false}, {"", true}, {"b", false}}},
      {"set X [\"a\",\"b\"]", {{"set", false}, {"X", false}, {"[\"a\",\"b\"]", false}}},
      {"a\tb", {{"a", false}, {"b", false}}},
      {"", {}},
  };
  // The size is asserted before the words are compared, since the loop indexes both lists.
  for (const Case& c : cases) {
    nwa::Tokens t = nwa::tokenize(c.line);
    ASSERT_TRUE(t.ok()) << c.line << ": " << t.error;
    ASSERT_EQ(t.words.size(), c.words.size()) << c.line;
    for (size_t i = 0; i < c.words.size(); ++i) {
      EXPECT_EQ(t.words[i].text, c.words[i].first) << c.line;
      EXPECT_EQ(t.words[i].quoted, c.words[i].second) << c.line;
    }
  }
  // In order: a quote left open, text glued to a closing quote, an escape other than a quote or
  // backslash, a backslash at the end of the line, and two control characters. A tab is no error;
  // the cases above use it as a separator.
  for (const char* bad : {"object \"open", "object \"ab\"cd", "object \"a\\n\"", "object \"a\\", "step\x01", "a\x7f"}) {
    nwa::Tokens t = nwa::tokenize(bad);
    EXPECT_FALSE(t.ok()) << bad;
    // A failed line gives no words at all, so a caller cannot act on the part before the error.
    EXPECT_TRUE(t.words.empty()) << bad;
  }
}

TEST(ConsoleWords, ValueLiterals) {
  auto parsed = [](const char* text, bool quoted = false) { return nwa::parse_value(text, quoted); };
  // std::get throws when the variant holds another type, so these lines check the kind of the
  // value as well as its content.
  EXPECT_EQ(std::get<int64_t>(parsed("-42").value.v), -42);
  EXPECT_DOUBLE_EQ(std::get<double>(parsed("2.5e1").value.v), 25.0);
  EXPECT_EQ(std::get<bool>(parsed("true").value.v), true);
  EXPECT_TRUE(parsed("null").value.is_null());
  EXPECT_EQ(*parsed("Riding").value.string(), "Riding");
  EXPECT_EQ(*parsed("12", true).value.string(), "12");  // quoted: always a string
  auto arr = parsed("[1, 2.5, \"x\\u00e9\", [true]]");
  ASSERT_TRUE(arr.ok()) << arr.error;
  const auto& a = *arr.value.array();
  ASSERT_EQ(a.size(), 4u);
  EXPECT_EQ(std::get<int64_t>(a[0].v), 1);
  EXPECT_EQ(*a[2].string(), "x\xc3\xa9");
  EXPECT_EQ(std::get<bool>((*a[3].array())[0].v), true);
  EXPECT_EQ(*parsed("nan").value.string(), "nan");  // a bare word, never a number
  // Text that starts like a number but is none, such as 1.2.3 or 0x10, is an error and not a bare
  // word. Inside an array bare words are refused as well, and 1e999 is beyond the range of a
  // double.
  for (const char* bad : {"[1,2", "[1,,2]", "1.2.3", "[nan]", "-inf", "0x10", "1e999", "[abc]", "\"open", "[1] x", "-"})
    EXPECT_FALSE(parsed(bad).ok()) << bad;
}

TEST(ConsoleJson, StringsAreEscapedToValidJson) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\"b\\c", R"("a\"b\\c")"},
      {"line\nnext\ttab\r\x01\x1f\x7f", R"("line\nnext\ttab\r\u0001\u001f\u007f")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"caf\xc3\xa9 \xf0\x9f\x8f\x8d", "\"caf\xc3\xa9 \xf0\x9f\x8f\x8d\""},  // valid UTF-8 passes
      {"\xff\xfe", R"("\u00ff\u00fe")"},
      {"cut \xc3", R"("cut \u00c3")"},
      {"overlong \xc0\xaf", R"("overlong \u00c0\u00af")"},
      {"surrogate \xed\xa0\x80", R"("surrogate \u00ed\u00a0\u0080")"},
      {"too big \xf4\x90\x80\x80", R"("too big \u00f4\u0090\u0080\u0080")"},
  };
  for (const auto& c : cases) {
    std::string out;
    nwa::append_json_string(out, c.in);
    EXPECT_EQ(out, c.out);
    // A second JSON library has to accept the text too, so the check does not rest on the expected
    // strings alone.
    EXPECT_TRUE(json::accept(out)) << out;
  }
}

TEST(ConsoleJson, NumbersAreShortestAndRoundTrip) {
  auto text = [](double d) {
    std::string s;
    nwa::append_json_number(s, d);
    return s;
  };
  EXPECT_EQ(text(double(0.1f)), "0.1");  // a widened float reads as the float
  EXPECT_EQ(text(0.1), "0.1");
  EXPECT_EQ(text(2.0), "2");
  EXPECT_EQ(text(-0.0), "-0");
  // JSON has no way to write NaN or infinity, so both become null.
  EXPECT_EQ(text(std::nan("")), "null");
  EXPECT_EQ(text(-HUGE_VAL), "null");
  for (double d : {1.0 / 3.0, 0.1 + 0.2, 1e300, 5e-324, 123456789.123456789, double(1.0f / 3.0f)}) {
    const std::string s = text(d);
    // A double that is exactly a float is printed with only the digits a float needs, so it must
    // be read back as a float. double(1.0f / 3.0f) takes this branch; 1.0 / 3.0 takes the other.
    if (double(float(d)) == d) EXPECT_EQ(float(std::strtod(s.c_str(), nullptr)), float(d)) << s;
    else EXPECT_EQ(std::strtod(s.c_str(), nullptr), d) << s;
    EXPECT_TRUE(json::accept(s)) << s;
  }
  std::string s;
  nwa::JsonWriter w(s);
  // The integer is -(2^53 + 1), which a double cannot hold. It comes out unchanged only if
  // integers are never turned into doubles on the way.
  w.begin_object()
      .key("i")
      .number(int64_t(-9007199254740993))
      .key("a")
      .begin_array()
      .null()
      .boolean(true)
      .end_array()
      .end_object();
  EXPECT_EQ(s, R"({"i":-9007199254740993,"a":[null,true]})");
}

// Everything a bad request could disturb.
struct Snapshot {
  uint64_t frame;
  float scale;
  int scene;
  size_t prefs;
  // The generator's next number stands in for its state: a request that drew from it or reseeded
  // it would change this value.
  uint32_t next_random;
  bool operator==(const Snapshot&) const = default;
};

TEST_F(ConsoleTest, BadRequestsAnswerAnErrorAndChangeNothing) {
  auto& wd = world.create("Gadget").add<ConsoleWidget>();
  // The store needs an entry before the requests run; otherwise a wrongly accepted "pref clear
  // now" would leave no trace.
  store.set_int("kept", 5);
  const auto snap = [&] {
    // The number is drawn from a copy, because drawing from the world's own generator would itself
    // change what is being compared.
    nw::Random copy = world.random();
    return Snapshot{world.time().frame, world.time().scale, world.current_scene(), store.size(), copy.next_u32()};
  };
  const Snapshot before = snap();
  // Many of these lines begin like a valid request and go wrong only at the end, such as "pref
  // clear now", "seed 1.5" or "quit now". They show that a request is checked as a whole before it
  // acts.
  const char* bad[] = {
      "",
      "   ",
      "bogus",
      "\"step\"",
      "step -1",
      "step 1.5",
      "step x",
      "step 1 2",
      "run",
      "run -1",
      "run abc",
      "wait",
      "wait scene",
      "wait scene Nowhere",
      "wait scene Menu max",
      "wait scene Menu until 3",
      "wait active X max -1",
      "wait nothing X",
      "scene now",
      "load 99",
      "load -1",
      "load Nowhere",
      "load",
      "get",
      "get nothing",
      "get NoClass.field",
      "get ConsoleWidget.nofield",
      "get time.scale extra",
      "set time.scale \"abc\"",
      "set time.scale abc",
      "set time.scale -1",
      "set time.scale",
      "set time.frame 3",
      "set ConsoleWidget.count 2.5",
      "set ConsoleWidget.count \"2\"",
      "set ConsoleWidget.flag 7",
      "set ConsoleWidget.mode 2",
      "set ConsoleWidget.mode Flying",
      "set ConsoleWidget.offset [1,2]",
      "set ConsoleWidget.offset [1,2,\"z\"]",
      "set ConsoleWidget.offset [1,2,3",
      "set ConsoleWidget.text 5",
      "set ConsoleWidget.target 3",
      "set ConsoleWidget.text \"a\" \"b\"",
      "pref",
      "pref get",
      "pref get int",
      "pref get double k",
      "pref set int k 1.5",
      "pref set int k \"5\"",
      "pref set float k \"0.5\"",
      "pref set int k 99999999999",
      "pref set float k abc",
      "pref set int k",
      "pref clear now",
      "pref has",
      "object",
      "object a b",
      "count",
      "seed",
      "seed -3",
      "seed 1.5",
      "key down",
      "key press A",
      "key down NoSuchKey",
      "pointer down 1",
      "pointer down x y",
      "pointer drag 1 2",
      "axis Horizontal 2",
      "axis Sideways 0.5",
      "axis Vertical nan",
      "accel 1 2",
      "accel 1 2 z",
      "gamepad",
      "gamepad button 3 down",
      "gamepad button 99 down",
      "log more",
      "press Nothing",
      "press Gadget",
      "hold Pedal",
      "sdk ads fill 1",
      "autopilot on",
      "quit now",
  };
  for (const char* line : bad) {
    json a = ask(line);
    EXPECT_EQ(a["ok"], false) << line << " -> " << a.dump();
    // This is an assertion because get<std::string>() on the next line would throw if the error
    // were not a string.
    ASSERT_TRUE(a["error"].is_string()) << line;
    EXPECT_FALSE(a["error"].get<std::string>().empty()) << line;
  }
  EXPECT_TRUE(before == snap());
  EXPECT_FALSE(console.quit_requested());
  EXPECT_EQ(wd.count, 0);
  EXPECT_EQ(wd.flag, false);
  EXPECT_EQ(wd.mode, Mode::Idle);
  EXPECT_EQ(wd.offset, glm::vec3(0));
  EXPECT_EQ(wd.text, "hello");
  EXPECT_EQ(store.get_int("kept"), 5);
  // Several of the bad lines try to store under "k", with a wrong type or a number out of range;
  // none may create the key.
  EXPECT_FALSE(store.has("k"));
  // Nothing reached the devices either.
  console.step(1);
  // Scripted input shows up when a frame is stepped, hence the step just before. An accepted "axis
  // Horizontal 2" would appear here as a value other than 0.
  EXPECT_EQ(nw::Input::current().axis(nw::Axis::Horizontal), 0.0f);
}

// Six input lines must give six answers in the same order, whatever the lines contain. A refused
// line may neither end the session nor swallow the line after it.
TEST_F(ConsoleTest, LinesTooLongOrBinaryAreRefusedAndTheConsoleGoesOn) {
  std::string input = "step\n";
  input += std::string(3 * 1024 * 1024, 'x') + "\n";                 // several megabytes
  // The length is passed explicitly because the text starts with a zero byte, which would
  // otherwise end it at once.
  input += std::string("\x00\xff\xfe step \x1b[2J\x80", 11) + "\n";  // binary garbage
  input += "object \xff\xfe\n";                                      // bytes that are not UTF-8
  input += "step 2\r\n";                                             // CRLF is fine
  input += "scene";                                                  // no final newline
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(in && out);
  std::fwrite(input.data(), 1, input.size(), in);
  // The file has just been written, so it is wound back before the console reads it; the output
  // file gets the same treatment below.
  std::rewind(in);
  EXPECT_EQ(console.run(in, out), 0);
  std::rewind(out);
  std::vector<json> answers;
  // An answer has to fit in this buffer together with its newline; a longer one would be split and
  // json::parse() would throw on the first piece.
  char buf[4096];
  while (std::fgets(buf, sizeof buf, out)) answers.push_back(json::parse(buf));
  std::fclose(in);
  std::fclose(out);
  ASSERT_EQ(answers.size(), 6u);
  EXPECT_EQ(answers[0]["frame"], 1);
  EXPECT_EQ(answers[1]["ok"], false);
  EXPECT_EQ(answers[2]["ok"], false);
  // Bytes that are not UTF-8 are still a usable name, so the request succeeds and reports that no
  // such object exists.
  EXPECT_EQ(answers[3]["exists"], false);
  // One frame from the first line and two from this one make 3, so the refused lines ran none.
  EXPECT_EQ(answers[4]["frame"], 3);
  EXPECT_EQ(answers[5]["name"], "Boot");
}

// Of the three lines only two are answered: quit gets its own answer, and the step after it is
// never run, which leaves the frame count at 1.
TEST_F(ConsoleTest, QuitAnswersThenStopsReading) {
  const std::string input = "step\nquit\nstep\n";
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  EXPECT_EQ(console.run(in, out), 0);
  std::rewind(out);
  char buf[256];
  int lines = 0;
  while (std::fgets(buf, sizeof buf, out)) ++lines;
  std::fclose(in);
  std::fclose(out);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(world.time().frame, 1u);
}

// The frames add up over the whole test: 1, then 0, 30, 1 and 10 more, which makes 42. Each
// expected value below depends on the requests before it.
TEST_F(ConsoleTest, StepAndRunUseTheFixedFrameTime) {
  json a = ask("step");
  EXPECT_EQ(a["frame"], 1);
  EXPECT_DOUBLE_EQ(a["time"].get<double>(), 1.0 / 60);
  // Zero is a valid count: the request answers as usual but runs no frame.
  a = ask("step 0");
  EXPECT_EQ(a["frame"], 1);
  a = ask("run 0.5");  // 30 frames
  EXPECT_EQ(a["frame"], 31);
  a = ask("run 0.001");  // a partial frame runs whole
  EXPECT_EQ(a["frame"], 32);
  EXPECT_NEAR(a["time"].get<double>(), 32.0 / 60, 1e-12);
  // At scale 0 game time stands still at about 32/60 s while the ten frames still run and are
  // counted.
  ask("set time.scale 0");
  ask("step 10");
  // Game time is a double sum of float steps; a double that is exactly a
  // float prints as that float, so it reads back within float precision.
  EXPECT_NEAR(ask("get time.game")["value"].get<double>(), world.time().game, 1e-6);
  EXPECT_EQ(ask("get time.scale")["value"], 0);
  EXPECT_NEAR(ask("get time.real")["value"].get<double>(), 42.0 / 60, 1e-12);  // real time ignores the scale
  EXPECT_EQ(ask("get time.frame")["value"], 42);
}

// Turns its object's child on once enough game time has passed.
class LateStarter : public nw::Behaviour {
  NW_COMPONENT(LateStarter, nw::Behaviour)
 public:
  // This is compared with the world's game time, not with the time since the component was
  // created.
  double at = 0.5;
  void update() override {
    if (nw::game_time() >= at)
      if (auto* t = transform().find("Late")) t->object().set_active(true);
  }
};

TEST_F(ConsoleTest, WaitStepsUntilTrueOrTimesOut) {
  // The condition is tested before the first frame is run, so a wait that is already met costs
  // nothing.
  json a = ask("wait scene Boot");  // already true: no frames
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["waited"], 0);
  EXPECT_EQ(world.time().frame, 0u);

  ask("load menu");
  // The load request only asks for the change. The scene stays the old one until a frame has run,
  // and so the wait below ends at frame 1.
  EXPECT_EQ(world.current_scene(), 0);  // loads at the end of the next frame
  a = ask("wait scene Menu");
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["frame"], 1);
  EXPECT_EQ(ask("scene")["name"], "Menu");
  EXPECT_EQ(ask("scene")["index"], 1);

  auto& host = world.create("Host");
  host.add<LateStarter>();
  world.create("Late", &host).set_active(false);
  a = ask("wait active Late max 2");
  EXPECT_EQ(a["ok"], true) << a.dump();
  // One frame had passed before this wait began, so about 0.5 - 1/60 s was left. The tolerance of
  // 0.02 s is slightly more than one frame.
  EXPECT_NEAR(a["waited"].get<double>(), 0.5 - 1.0 / 60, 0.02);

  const uint64_t f = world.time().frame;
  a = ask("wait active Never max 0.25");
  EXPECT_EQ(a["ok"], false);
  EXPECT_NE(a["error"].get<std::string>().find("Never"), std::string::npos);
  // 0.25 s at 60 frames a second is 15 frames. A wait that times out answers an error but keeps
  // the frames it ran.
  EXPECT_EQ(world.time().frame, f + 15);  // it did run the frames it was allowed
}

// The registry is given the addresses of these four variables, so they live outside the test body
// and last as long as the process.
int g_laps = 3;
float g_fuel = 0.5f;
glm::vec3 g_spawn{1, 2, 3};
Mode g_mode = Mode::Riding;

TEST_F(ConsoleTest, GetAndSetProcessValues) {
  nw::ProcessValues::add("TestRace.laps", &g_laps);
  nw::ProcessValues::add("TestRace.fuel", &g_fuel);
  nw::ProcessValues::add("TestRace.spawn", &g_spawn);
  nw::ProcessValues::add("TestRace.mode", &g_mode);
  EXPECT_EQ(ask("get TestRace.laps")["value"], 3);
  // Comparing the dumped text checks how the number is written, which a comparison of values would
  // not. After the set below, 0.1f must likewise read as 0.1 and not as its longer double form.
  EXPECT_EQ(ask("get TestRace.fuel")["value"].dump(), "0.5");
  EXPECT_EQ(ask("get TestRace.spawn")["value"], json::parse("[1,2,3]"));
  EXPECT_EQ(ask("get TestRace.mode")["value"], "Riding");

  EXPECT_EQ(ask("set TestRace.laps 7")["ok"], true);
  EXPECT_EQ(ask("set TestRace.fuel 0.1")["ok"], true);
  EXPECT_EQ(ask("set TestRace.spawn [4, 5.5, -6]")["ok"], true);
  EXPECT_EQ(ask("set TestRace.mode Crashed")["ok"], true);
  EXPECT_EQ(g_laps, 7);
  EXPECT_EQ(g_fuel, 0.1f);
  EXPECT_EQ(g_spawn, glm::vec3(4, 5.5f, -6));
  EXPECT_EQ(g_mode, Mode::Crashed);
  EXPECT_EQ(ask("get TestRace.fuel")["value"].dump(), "0.1");

  // Each value is wrong for its type: a fraction or a string for an int, two components for a
  // vector, an unknown name or a number for an enum, and a bool for a float. The values set before
  // must survive all of them.
  for (const char* bad : {"set TestRace.laps 1.5", "set TestRace.laps \"x\"", "set TestRace.spawn [1,2]",
                          "set TestRace.mode Flying", "set TestRace.mode 1", "set TestRace.fuel true"})
    EXPECT_EQ(ask(bad)["ok"], false) << bad;
  EXPECT_EQ(g_laps, 7);
  EXPECT_EQ(g_spawn, glm::vec3(4, 5.5f, -6));
  EXPECT_EQ(g_mode, Mode::Crashed);
  EXPECT_EQ(g_fuel, 0.1f);
  nw::ProcessValues::reset_all();
}

TEST_F(ConsoleTest, ClassFieldsReadTheFirstLiveInstancePreferringActiveOnes) {
  // The inactive instance is created first, so an answer of 2 shows that being active counts for
  // more than coming first.
  auto& hidden = world.create("Hidden");
  auto& w1 = hidden.add<ConsoleWidget>();
  w1.count = 1;
  hidden.set_active(false);
  auto& shown = world.create("Shown");
  auto& w2 = shown.add<ConsoleWidget>();
  w2.count = 2;
  auto& label = world.create("Label");
  label.tag = "hud";
  w2.target = &label;

  EXPECT_EQ(ask("get ConsoleWidget.count")["value"], 2);
  EXPECT_EQ(ask("set ConsoleWidget.count 20")["ok"], true);
  EXPECT_EQ(w2.count, 20);
  // A set picks its instance in the same way as a get, so the hidden one keeps its value.
  EXPECT_EQ(w1.count, 1);
  // A reference answers as the object it names.
  json t = ask("get ConsoleWidget.target")["value"];
  EXPECT_EQ(t["exists"], true);
  EXPECT_EQ(t["name"], "Label");
  EXPECT_EQ(t["tag"], "hud");
  EXPECT_EQ(ask("set ConsoleWidget.target null")["ok"], true);
  EXPECT_EQ(ask("get ConsoleWidget.target")["value"], nullptr);

  // The object is marked for destruction here, and the following step lets that take effect before
  // the next question.
  world.destroy(shown);
  console.step(1);
  EXPECT_EQ(ask("get ConsoleWidget.count")["value"], 1);  // only the inactive one is left
  world.destroy(hidden);
  console.step(1);
  // Once no instance is left, the request is an error and not a null value.
  EXPECT_EQ(ask("get ConsoleWidget.count")["ok"], false);
}

// Three objects carry the tag "ui": the panel, the label below it and a loose second label.
// Switching the panel off hides the first two, which is what the counts further down rely on.
TEST_F(ConsoleTest, ObjectDescribesEvenInactiveOnesAndCountSeesOnlyActive) {
  auto& panel = world.create("Panel");
  panel.tag = "ui";
  panel.transform().set_position({1, 2, 3});
  auto& label = world.create("Label", &panel);
  label.tag = "ui";
  label.add<ConsoleWidget>().text = "Go \"fast\"\n";
  world.create("Label").tag = "ui";
  panel.set_active(false);

  json a = ask("object Label");
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["exists"], true);
  EXPECT_EQ(a["active"], true);
  // The label's own flag is still on; it is hidden because its parent is off. The answer reports
  // the two states separately.
  EXPECT_EQ(a["activeInScene"], false);
  EXPECT_EQ(a["tag"], "ui");  // the object's tag beats a component's field of that name
  // The label was never given a position, so these are the panel's coordinates and the answer is
  // in world space.
  EXPECT_EQ(a["position"], json::parse("[1,2,3]"));
  EXPECT_EQ(a["text"], "Go \"fast\"\n");
  EXPECT_EQ(a["value"].dump(), "1.5");

  a = ask("object Nothing");
  EXPECT_EQ(a["ok"], true);
  EXPECT_EQ(a["exists"], false);

  // While the panel is off, only the loose label counts for the name and for the tag. Once it is
  // on, there are two labels and three tagged objects.
  EXPECT_EQ(ask("count Label")["value"], 1);
  EXPECT_EQ(ask("count tag:ui")["value"], 1);
  panel.set_active(true);
  EXPECT_EQ(ask("count Label")["value"], 2);
  EXPECT_EQ(ask("count tag:ui")["value"], 3);
  EXPECT_EQ(ask("count \"tag:ui\"")["value"], 0);  // quoted: a name, not a tag
}

// Clones share their template's name, so `object NAME` finds only the first
// (for traffic, the inactive template); `objects` lists each with an id and
// `object #ID` answers for that one.
TEST_F(ConsoleTest, ObjectsListsEveryCloneAndObjectByIdAnswersForOne) {
  auto& holder = world.create("Templates");
  // The holder is switched off rather than the template, so the clones, made without that parent,
  // are active from the start.
  holder.set_active(false);
  auto& templ = world.create("Car", &holder);
  templ.tag = "trafficCar";
  templ.add<ConsoleWidget>().text = "template";
  nw::SceneObject* clones[2];
  for (int i = 0; i < 2; ++i) {
    clones[i] = &world.clone(templ);
    // The clones go to (1, 0, 10) and (2, 0, 20), so position as well as text tells them apart.
    clones[i]->transform().set_position({float(i + 1), 0, float(10 * (i + 1))});
    clones[i]->get<ConsoleWidget>()->text = i == 0 ? "first" : "second";
  }
  world.create("Bike").tag = "Player";
  world.destroy(world.clone(templ));  // on its way out: not listed

  const json cars = ask("objects Car");
  ASSERT_EQ(cars["ok"], true) << cars.dump();
  // The three entries are the template and the two kept clones. The bike has another name and tag,
  // and the extra clone is already marked for destruction.
  ASSERT_EQ(cars["objects"].size(), 3u) << cars.dump();
  const json& t = cars["objects"][0];
  EXPECT_EQ(t["name"], "Car");
  EXPECT_EQ(t["tag"], "trafficCar");
  EXPECT_EQ(t["active"], true);
  EXPECT_EQ(t["activeInScene"], false) << "the template sleeps under its holder";
  for (int i = 0; i < 2; ++i) {
    const json& c = cars["objects"][size_t(i + 1)];
    EXPECT_EQ(c["activeInScene"], true);
    EXPECT_EQ(c["position"], json::array({i + 1, 0, 10 * (i + 1)}));
    // For i = 0 the neighbour is the template, for i = 1 the first clone, so the ids rise along
    // the whole list.
    EXPECT_GT(c["id"].get<uint64_t>(), cars["objects"][size_t(i)]["id"].get<uint64_t>()) << "in scene order";
  }
  EXPECT_EQ(ask("objects tag:trafficCar")["objects"], cars["objects"]);
  EXPECT_EQ(ask("objects \"tag:trafficCar\"")["objects"], json::array()) << "quoted: a name";
  EXPECT_EQ(ask("objects Nothing")["objects"], json::array());

  // The same id in `object NAME`, and `object #ID` for each clone.
  EXPECT_EQ(ask("object Car")["id"], t["id"]);
  // Index 2 is the second clone, which a request by name could not reach, since a name finds the
  // template first.
  const std::string second = "object #" + std::to_string(cars["objects"][2]["id"].get<uint64_t>());
  json a = ask(second);
  EXPECT_EQ(a["exists"], true);
  EXPECT_EQ(a["text"], "second");
  EXPECT_EQ(a["position"], json::array({2, 0, 20}));
  EXPECT_EQ(ask("object \"#" + std::to_string(t["id"].get<uint64_t>()) + "\"")["exists"], false) << "quoted: a name";

  // Gone is gone; the ids of the others stay.
  world.destroy(*clones[1]);
  console.step(1);
  EXPECT_EQ(ask(second)["exists"], false);
  EXPECT_EQ(ask("objects Car")["objects"].size(), 2u);
  // The whole entry of the first clone is compared, so its id, position and flags must all be
  // unchanged after its neighbour is gone.
  EXPECT_EQ(ask("objects Car")["objects"][1], cars["objects"][1]);

  // A malformed id is an error, unlike a well-formed one that matches nothing, which answers that
  // the object does not exist. The long number is too big for 64 bits.
  for (const char* bad : {"object #", "object #x", "object #-1", "object #1.5", "object #99999999999999999999999",
                          "object #1 2", "objects", "objects a b"}) {
    json b = ask(bad);
    EXPECT_EQ(b["ok"], false) << bad << " -> " << b.dump();
    EXPECT_FALSE(b["error"].get<std::string>().empty()) << bad;
  }
}

TEST_F(ConsoleTest, PrefRoundTrip) {
  EXPECT_EQ(ask("pref set int Coins 250")["ok"], true);
  EXPECT_EQ(ask("pref set float Volume 0.7")["ok"], true);
  EXPECT_EQ(ask("pref set string Name \"Ann Lee\"")["ok"], true);
  // The store is read directly here, so the write is checked without relying on the console's own
  // "pref get".
  EXPECT_EQ(store.get_int("Coins"), 250);
  EXPECT_EQ(store.get_float("Volume"), 0.7f);
  EXPECT_EQ(store.get_string("Name"), "Ann Lee");

  json a = ask("pref get int Coins");
  EXPECT_EQ(a["value"], 250);
  EXPECT_EQ(a["exists"], true);
  EXPECT_EQ(ask("pref get float Volume")["value"].dump(), "0.7");
  EXPECT_EQ(ask("pref get string Name")["value"], "Ann Lee");
  a = ask("pref get string Missing");
  EXPECT_EQ(a["value"], "");
  // An empty string could also be a stored value; this flag is what tells a missing key from one.
  EXPECT_EQ(a["exists"], false);
  EXPECT_EQ(ask("pref get float Coins")["value"], 0);  // another type reads the default
  EXPECT_EQ(ask("pref has Coins")["value"], true);

  EXPECT_EQ(ask("pref clear")["ok"], true);
  EXPECT_EQ(ask("pref has Coins")["value"], false);
  EXPECT_EQ(store.size(), 0u);
}

TEST_F(ConsoleTest, DevicesGoThroughTheScriptedTwin) {
  nw::Input& in = nw::Input::current();
  // Device requests take effect at the next frame, so they are sent first, then one frame is
  // stepped, then the input is read.
  ask("key tap Space");
  ask("axis horizontal -0.5");
  ask("pointer down 100 50");
  console.step(1);
  EXPECT_TRUE(in.key_down(nw::Key::Space));
  EXPECT_EQ(in.axis("Horizontal"), -0.5f);
  EXPECT_TRUE(in.pointer_pressed());
  EXPECT_EQ(in.pointer_position(), glm::vec2(100, 50));
  ask("axis Horizontal release");
  // The pointer went down in the frame before, so this frame sees the release; the two changes
  // need a frame each to be seen apart.
  ask("pointer up 100 50");
  ask("accel 0.5 -0.8 0");
  console.step(1);
  EXPECT_FALSE(in.key(nw::Key::Space));  // tap: one frame down
  EXPECT_EQ(in.axis("Horizontal"), 0.0f);
  EXPECT_TRUE(in.pointer_released());
  EXPECT_EQ(in.acceleration(), glm::vec3(0.5f, -0.8f, 0));
  EXPECT_EQ(ask("gamepad connect Pad")["ok"], true);
  EXPECT_EQ(ask("gamepad button 0 down")["ok"], true);
  console.step(1);
  EXPECT_TRUE(in.gamepad_button(0));
}

TEST_F(ConsoleTest, PressClicksAButtonThatCanBePressed) {
  auto& go = world.create("Go");
  auto& button = go.add<nw::Button>();
  int clicks = 0;
  // The handler counts clicks, so the final check shows that the refused presses did not reach it.
  button.on_click().add([&] { ++clicks; });
  EXPECT_EQ(ask("press Go")["ok"], true);
  EXPECT_EQ(clicks, 1);
  button.set_interactable(false);
  EXPECT_EQ(ask("press Go")["ok"], false);
  go.set_active(false);
  // The button is made usable again, which leaves the hidden object as the only reason for the
  // next refusal.
  button.set_interactable(true);
  EXPECT_EQ(ask("press Go")["ok"], false);  // a hidden button cannot be pressed
  EXPECT_EQ(clicks, 1);
}

TEST_F(ConsoleTest, LogSeedAndTheRequestTable) {
  // The log is shared by the whole process, so lines left by earlier work are thrown away before
  // the exact comparison.
  nw::drain_log();
  nw::log_line("first");
  nw::log_line("second \x01");
  json a = ask("log");
  EXPECT_EQ(a["lines"], json::parse(R"(["first","second \u0001"])"));
  // Reading the log also empties it, so a second request straight after finds nothing.
  EXPECT_EQ(ask("log")["lines"], json::array());

  ask("seed 99");
  // A fresh generator with the same seed must give the same first number; equal results show that
  // the request reseeded the world's own generator.
  nw::Random expected(99);
  EXPECT_EQ(world.random().next_u32(), expected.next_u32());

  // Later parts of the app replace requests with their own handlers.
  EXPECT_EQ(ask("sdk ads fill 1")["error"], "this world has no service sandbox");
  console.add_request("sdk",
                      [](const nwa::Request& r, nwa::Answer& ans) { ans.json().key("service").string(r.arg(0)); });
  EXPECT_EQ(ask("sdk ads fill 1")["service"], "ads");
  int v = 4;
  // The getter holds v by reference and reads it at each request, so v must outlive the last one.
  // The empty braces are the setter that is left out.
  console.add_value("test.value", {[&] { return nw::Value(v); }, {}});
  EXPECT_EQ(ask("get test.value")["value"], 4);
  EXPECT_EQ(ask("set test.value 5")["ok"], false);  // no setter: read-only
}

}  // namespace
}  // namespace nwatest
