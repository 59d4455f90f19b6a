// Test entry point: every test case starts from a fresh process's state:
// process-wide values at their start values, an empty in-memory preference
// store and default application services.
#include <gtest/gtest.h>

#include <memory>

#include "engine/appsvc/app_services.h"
#include "engine/core/log.h"
#include "engine/core/process_values.h"
#include "engine/input/input.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/store/memory_store.h"
#include "game/common/game_classes.h"
#include "game/common/settings.h"

namespace {
class FreshProcess : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    nw::ProcessValues::reset_all();
    nwg::Settings::reset();
    nw::AppServices::reset();
    nw::Screen::reset();
    nw::RenderSettings::reset();
    input_ = std::make_unique<nw::Input>();
    nw::Input::set_current(input_.get());
    store_ = std::make_unique<nw::MemoryStore>();
    nw::PrefStore::install(store_.get());
    nw::drain_log();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    nw::PrefStore::install(nullptr);
    store_.reset();
    nw::Input::set_current(nullptr);
    input_.reset();
  }
  std::unique_ptr<nw::MemoryStore> store_;
  std::unique_ptr<nw::Input> input_;
};
}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  nw::set_log_echo(false);
  nwg::register_game_classes();
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess);
  return RUN_ALL_TESTS();
}
