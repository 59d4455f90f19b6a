// The console on a fresh start of the real game, before any scene but the
// start-up one has loaded: every process-wide value answers, and every game
// class is known. A field of a class with no live instance answers "no live
// <Class> in the scene" (an error: there is nothing to read), never "no class".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/run_binary.h"
#include "engine/core/class_info.h"
#include "engine/core/process_values.h"
#include "game/common/game_classes.h"

namespace nwatest {
namespace {

TEST(FreshStartConsole, EveryProcessValueAndEveryGameClassAnswers) {
  struct Ask {
    std::string name;
    bool value;  // a process-wide value (must answer) or a class's field
  };
  std::vector<Ask> asks;
  for (const auto& e : nw::ProcessValues::all()) asks.push_back({e.name, true});
  for (const nwg::GameClass& c : nwg::game_classes()) {
    if (!c.component) continue;
    const nw::ClassInfo* ci = nw::ClassRegistry::find(c.name);
    ASSERT_NE(ci, nullptr) << c.name << " is not registered";
    asks.push_back(
        {std::string(c.name) + "." + (ci->fields().empty() ? "noSuchField" : ci->fields().front().name), false});
  }
  ASSERT_GT(asks.size(), 40u);
  std::string input;
  for (const Ask& a : asks) input += "get " + a.name + "\n";
  input += "quit\n";

  const auto dir = std::filesystem::temp_directory_path() / ("nw_fresh_" + std::to_string(::getpid()));
  const BinaryRun run = run_binary("--automation --fresh --data-dir " + dir.string(), input);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<std::string> answers = lines_of(run.out);
  ASSERT_EQ(answers.size(), asks.size() + 1) << run.out;  // and the quit
  for (size_t i = 0; i < asks.size(); ++i) {
    SCOPED_TRACE("get " + asks[i].name);
    const nlohmann::json a = nlohmann::json::parse(answers[i]);
    const std::string error = a.value("error", "");
    if (asks[i].value) {
      EXPECT_TRUE(a["ok"].get<bool>()) << answers[i];
      continue;
    }
    EXPECT_EQ(error.find("no class"), std::string::npos) << answers[i];
    if (!a["ok"].get<bool>()) {
      const std::string cls = asks[i].name.substr(0, asks[i].name.find('.'));
      const bool no_live = error == "no live " + cls + " in the scene";
      const bool no_field = error.find("has no field") != std::string::npos;
      EXPECT_TRUE(no_live || no_field) << answers[i];
    }
  }
}

}  // namespace
}  // namespace nwatest
