// Recycled storage (engine/core/block_pool.h): a clone made from the memory of
// destroyed objects must be indistinguishable from one made from fresh memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core_test_support.h"
#include "engine/core/block_pool.h"
#if NW_BLOCK_POOL_PASS_THROUGH
#include <sanitizer/common_interface_defs.h>
#endif

using namespace nwtest;

namespace {

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  nw::World world;
  void frame(double dt = 1.0 / 60) { world.step_frame(dt); }

  // An inactive template: a root whose recorder links to its child, a child
  // whose recorder links to an object outside, and a grandchild that links
  // to itself and to nothing.
  struct Template {
    nw::SceneObject* root;
    nw::SceneObject* outside;
  };
  Template make_template() {
    auto& holder = world.create("templates");
    holder.set_active(false);
    auto& root = world.create("car", &holder);
    auto& wheel = world.create("wheel", &root);
    auto& nut = world.create("nut", &wheel);
    auto& outside = world.create("outside");
    root.tag = "traffic";
    root.layer = 3;
    wheel.set_active(false);
    auto& r = root.add<Recorder>();
    r.label = "car";
    r.hits = 7;
    r.link = &wheel;
    auto& w = wheel.add<Recorder>();
    w.label = "wheel";
    w.link = &outside;
    auto& n = nut.add<Recorder>();
    n.label = "nut";
    n.link = &nut;
    nut.add<Recorder>().label = "nut2";  // no link
    root.transform().set_local_position({1, 2, 3});
    wheel.transform().set_local_position({0, 0.5f, 0});
    return {&root, &outside};
  }

  // Everything a clone's user can see, as text.
  static std::string describe(const nw::SceneObject& o, const nw::SceneObject& root, const nw::SceneObject* outside) {
    std::string s = o.name + " tag=" + o.tag + " layer=" + std::to_string(o.layer) +
                    " active=" + std::to_string(o.active_self()) + std::to_string(o.active_in_hierarchy());
    const glm::vec3 p = o.transform().position();
    s += " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
    s += " components=" + std::to_string(o.components().size());
    std::vector<Recorder*> recs;
    o.get_all(recs);
    for (auto* r : recs) {
      s += " [" + r->label + " hits=" + std::to_string(r->hits) + " awake=" + std::to_string(r->is_awake()) +
           " effective=" + std::to_string(r->is_active_and_enabled()) + " link=";
      if (!r->link) s += "none";
      else if (r->link.get() == outside) s += "outside";
      else if (&r->link->transform().root()->object() == &root) s += "inside:" + r->link->name;
      else s += "elsewhere";
      s += "]";
    }
    for (auto* ch : o.transform().children()) s += "\n  " + describe(ch->object(), root, outside);
    return s;
  }

  // Clones the template, runs two frames and destroys the copy; returns what
  // the copy looked like and the journal of its life.
  std::pair<std::string, std::vector<std::string>> life_of_a_clone(const Template& t,
                                                                   std::vector<nw::Handle>* handles = nullptr) {
    journal().clear();
    auto& c = world.clone(*t.root, {10, 0, 5}, glm::quat(1, 0, 0, 0));
    std::string seen = describe(c, c, t.outside);
    if (handles) {
      handles->push_back(c.handle());
      handles->push_back(c.transform().handle());
      for (auto& comp : c.components()) handles->push_back(comp->handle());
      for (auto* ch : c.transform().children()) handles->push_back(ch->object().handle());
    }
    frame(0.02);
    frame(0.02);
    seen += "\nafter two frames: " + describe(c, c, t.outside);
    world.destroy(c);
    frame(0);
    return {seen, journal()};
  }
};

TEST_F(PoolTest, SizeClassesCoverEveryRequestUpToTheLargestBlock) {
  struct Case {
    size_t bytes, cls;
  } cases[] = {{0, 0}, {1, 0}, {16, 0}, {17, 1}, {32, 1}, {144, 8}, {176, 10}, {2047, 127}, {2048, 127}};
  for (auto& c : cases) EXPECT_EQ(nw::BlockPool::size_class(c.bytes), c.cls) << c.bytes << " bytes";
  // Every size, pooled or from the heap, gives writable, aligned memory back.
  std::vector<std::pair<void*, size_t>> blocks;
  for (size_t n : {size_t(1), size_t(15), size_t(16), size_t(100), size_t(2048), size_t(2049), size_t(100000)}) {
    void* p = nw::BlockPool::allocate(n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % nw::BlockPool::kGrain, 0u) << n;
    std::memset(p, 0xab, n);
    blocks.emplace_back(p, n);
  }
  for (auto& [p, n] : blocks) nw::BlockPool::deallocate(p, n);
}

TEST_F(PoolTest, AFreedBlockGoesToTheNextRequestOfItsSize) {
  if (!nw::BlockPool::kPooling) GTEST_SKIP() << "sanitizer build: every block comes from the heap";
  void* a = nw::BlockPool::allocate(100);
  nw::BlockPool::deallocate(a, 100);
  void* b = nw::BlockPool::allocate(112);  // the same 16-byte class
  EXPECT_EQ(a, b);
  void* c = nw::BlockPool::allocate(100);
  EXPECT_NE(c, b);
  nw::BlockPool::deallocate(b, 112);
  nw::BlockPool::deallocate(c, 100);
}

TEST_F(PoolTest, CloneFromRecycledStorageIsIndistinguishableFromAFreshOne) {
  const Template t = make_template();
  std::vector<nw::Handle> first_handles;
  const auto first = life_of_a_clone(t, &first_handles);
  const auto before = nw::BlockPool::totals();
  std::vector<nw::Handle> second_handles;
  const auto second = life_of_a_clone(t, &second_handles);
  const auto after = nw::BlockPool::totals();

  EXPECT_EQ(first.first, second.first) << "fields, placement, activity and links";
  EXPECT_EQ(first.second, second.second) << "the awake, enable, start, frame, disable and destroy steps";
  EXPECT_NE(first.second, std::vector<std::string>{});
  // The expected picture: the inactive wheel's subtree sleeps, links inside
  // point into the copy, the link outside stays.
  EXPECT_NE(first.first.find("car tag=traffic layer=3 active=11 at 10.000000,0.000000,5.000000 components=2 "
                             "[car hits=7 awake=1 effective=1 link=inside:wheel]"),
            std::string::npos)
      << first.first;
  EXPECT_NE(first.first.find("[wheel hits=0 awake=0 effective=0 link=outside]"), std::string::npos) << first.first;
  EXPECT_NE(first.first.find("[nut hits=0 awake=0 effective=0 link=inside:nut]"), std::string::npos) << first.first;
  EXPECT_NE(first.first.find("[nut2 hits=0 awake=0 effective=0 link=none]"), std::string::npos) << first.first;
  EXPECT_EQ(std::count(first.second.begin(), first.second.end(), "car.start"), 1);

  // The second copy lives in the first one's memory: the pool did not grow
  // and holds as much as before.
  if (nw::BlockPool::kPooling) {
    EXPECT_EQ(after.chunks, before.chunks);
    EXPECT_EQ(after.in_use, before.in_use);
  }
  // Its handles are new: nothing that pointed at the first copy finds it.
  ASSERT_EQ(first_handles.size(), second_handles.size());
  for (size_t i = 0; i < first_handles.size(); ++i) {
    EXPECT_EQ(nw::ObjectTable::get(first_handles[i]), nullptr) << i;
    EXPECT_NE(first_handles[i], second_handles[i]) << i;
  }
}

TEST_F(PoolTest, OldReferencesReadAsAbsentWhileTheMemoryHoldsANewClone) {
  const Template t = make_template();
  auto& a = world.clone(*t.root);
  nw::Ref<nw::SceneObject> old_obj(&a);
  nw::Ref<Recorder> old_rec(a.get<Recorder>());
  nw::Ref<nw::Transform> old_wheel(a.transform().find("wheel"));
  world.destroy(a);
  frame(0);
  auto& b = world.clone(*t.root);
  EXPECT_FALSE(old_obj);
  EXPECT_FALSE(old_rec);
  EXPECT_FALSE(old_wheel);
  EXPECT_EQ(old_obj.get(), nullptr);
  ASSERT_NE(b.get<Recorder>(), nullptr);
  EXPECT_EQ(b.get<Recorder>()->link.get(), &b.transform().find("wheel")->object());
  EXPECT_NE(b.get<Recorder>()->link.handle(), old_wheel.handle());
}

TEST_F(PoolTest, ManyDestroyAndCloneCyclesStopGrowingAndLeaveNothingBehind) {
  const Template t = make_template();
  const size_t objects = world.object_count();
  const size_t live = nw::ObjectTable::live_count();
  size_t chunks_after_warm_up = 0;
  for (int cycle = 0; cycle < 200; ++cycle) {
    // A few at once, destroyed in another order than they were made.
    nw::SceneObject* made[5];
    for (auto*& m : made) m = &world.clone(*t.root);
    frame();
    for (int i : {3, 0, 4, 1, 2}) world.destroy(*made[i]);
    frame();
    if (cycle == 0) chunks_after_warm_up = nw::BlockPool::totals().chunks;
  }
  EXPECT_EQ(world.object_count(), objects);
  EXPECT_EQ(nw::ObjectTable::live_count(), live);
  EXPECT_EQ(count("car.awake"), 1000);
  EXPECT_EQ(count("car.destroy"), 1000);
  EXPECT_EQ(count("wheel.awake"), 0) << "the inactive wheel never woke";
  if (nw::BlockPool::kPooling) { EXPECT_EQ(nw::BlockPool::totals().chunks, chunks_after_warm_up); }
}

TEST_F(PoolTest, ALargeTreeRemapsEveryInnerReference) {
  // A chain of 300 objects, each linking to its parent: the flat reference
  // map must find every one of them.
  auto& holder = world.create("templates");
  holder.set_active(false);
  nw::SceneObject* prev = &world.create("n0", &holder);
  nw::SceneObject& root = *prev;
  for (int i = 1; i < 300; ++i) {
    auto& o = world.create("n" + std::to_string(i), prev);
    o.add<Recorder>().link = prev;
    prev = &o;
  }
  auto& copy = world.clone(root);
  int checked = 0;
  for (nw::SceneObject* o = &copy; !o->transform().children().empty();) {
    nw::SceneObject* child = &o->transform().children()[0]->object();
    ASSERT_EQ(child->get<Recorder>()->link.get(), o) << child->name;
    o = child;
    ++checked;
  }
  EXPECT_EQ(checked, 299);
}

TEST_F(PoolTest, ScenesReserveRoomForTheirRides) {
  // A scene of 400 objects with one coin template; its ride clones 190
  // coins at once, more than twice the template's count and more than one
  // chunk of the pool holds.
  world.add_scene({"road", {}, [](nw::World& w) {
                     auto& holder = w.create("templates");
                     holder.set_active(false);
                     auto& coin = w.create("coin", &holder);
                     coin.add<Recorder>().label = "coin";
                     for (int i = 0; i < 398; ++i) w.create("tile");
                   }});
  world.add_scene({"menu", {}, [](nw::World& w) { w.create("title"); }});
  world.load_scene_now(0);
  const auto loaded = nw::BlockPool::totals();
  if (nw::BlockPool::kPooling) { EXPECT_GE(loaded.capacity, 2 * loaded.in_use) << "twice what the scene built"; }
  auto ride = [&] {
    nw::SceneObject* coin = world.find_any_by_name("coin");
    std::vector<nw::SceneObject*> made;
    for (int i = 0; i < 190; ++i) made.push_back(&world.clone(*coin));
    frame();
    for (auto* m : made) world.destroy(*m);
    frame();
  };
  ride();
  if (nw::BlockPool::kPooling) {
    EXPECT_EQ(nw::BlockPool::totals().chunks, loaded.chunks) << "the ride did not grow the pool";
  }
  // Back and forth between scenes: the same ride again grows nothing.
  world.load_scene_now(1);
  world.load_scene_now(0);
  const auto reloaded = nw::BlockPool::totals();
  ride();
  if (nw::BlockPool::kPooling) { EXPECT_EQ(nw::BlockPool::totals().chunks, reloaded.chunks); }
  EXPECT_EQ(count("coin.awake"), 380);
  EXPECT_EQ(count("coin.destroy"), 380);
  EXPECT_EQ(world.object_count(), 400u);
}

#if NW_BLOCK_POOL_PASS_THROUGH
// The report goes to the death test's stderr, not to the suite's report files.
TEST_F(PoolTest, TheSanitizerCatchesAUseOfADestroyedObject) {
  auto& o = world.create("gone");
  nw::SceneObject* raw = &o;
  world.destroy(o);
  frame(0);
  EXPECT_DEATH(
      {
        __sanitizer_set_report_path("stderr");
        // A plain byte read: the heap check, not the type check, is the point.
        [[maybe_unused]] volatile char first = *reinterpret_cast<const volatile char*>(raw);
      },
      "heap-use-after-free");
}
#endif

}  // namespace
