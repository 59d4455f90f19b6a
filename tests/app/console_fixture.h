#pragma once
// A console over a small world: two scenes, a preference store in memory
// and the input module, plus a widget component with the kinds of fields
// the game reflects.
#include <gtest/gtest.h>

#include <array>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "app/console/console.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/input/input_module.h"
#include "engine/store/memory_store.h"

namespace nwatest {

enum class Mode { Idle, Riding, Crashed };
inline std::span<const char* const> enum_names(Mode) {
  static constexpr std::array<const char*, 3> names = {"Idle", "Riding", "Crashed"};
  return names;
}

class ConsoleWidget : public nw::Behaviour {
  NW_COMPONENT(ConsoleWidget, nw::Behaviour)
 public:
  int count = 0;
  float speed = 1.5f;
  bool flag = false;
  Mode mode = Mode::Idle;
  glm::vec3 offset{0, 0, 0};
  std::string text = "hello";
  nw::Ref<nw::SceneObject> target;
  static void reflect(nw::ClassBuilder<ConsoleWidget>& b) {
    b.field("count", &ConsoleWidget::count)
        .field("speed", &ConsoleWidget::speed)
        .field("flag", &ConsoleWidget::flag)
        .field("mode", &ConsoleWidget::mode)
        .field("offset", &ConsoleWidget::offset)
        .field("text", &ConsoleWidget::text)
        .field("target", &ConsoleWidget::target);
  }
  void describe(nw::Description& out) const override {
    out.emplace_back("text", nw::Value(text));
    out.emplace_back("value", nw::Value(speed));
    out.emplace_back("tag", nw::Value("not the object's tag"));  // the object's own field wins
  }
};

struct ConsoleTest : ::testing::Test {
  nw::World world;
  nw::MemoryStore store;
  nwa::Console console{world};

  ConsoleTest() {
    nw::PrefStore::install(&store);
    nw::InputModule::install(world);
    world.add_scene({"Boot", {}, {}});
    world.add_scene({"Menu", {"menu"}, [](nw::World& w) { w.create("MenuRoot"); }});
    world.load_scene_now(0);
  }
  ~ConsoleTest() override { nw::PrefStore::install(nullptr); }

  nlohmann::json ask(const std::string& line) {
    const std::string answer = console.handle_line(line);
    EXPECT_EQ(answer.find('\n'), std::string::npos) << answer;
    return nlohmann::json::parse(answer);  // throws on invalid JSON or UTF-8
  }
};

}  // namespace nwatest
