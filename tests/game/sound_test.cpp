// The sound controller: the one-shot rotation, the start step and the silent slider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "game/presentation/ride_sounds.h"

namespace {

// Checks which source plays a sound by draining the audio module's recorded events and comparing
// source and clip names. The clip helper makes test clips at 1000 samples a second, so a sample
// count sets how long a source stays busy. The shared setup gives a controller three rotation
// sources and a looping beep; a test steps one frame for the start step, drains what has been
// recorded, calls the controller and drains again.
nw::ClipPtr clip(const char* name, int samples = 1000) {
  return nw::make_clip(name, 1000, std::vector<float>(size_t(samples), 0.1f));  // 1000 samples: 1 s
}

// A controller with its three rotation sources, a boost source and a beep source.
struct Sounds {
  // The object names matter: events report a source by its name, so sfx0 to sfx2 must match their
  // places in audioSources.
  explicit Sounds(nw::World& w) {
    auto& o = w.create("Sounds");
    for (int i = 0; i < 3; ++i) {
      auto& s = w.create("sfx" + std::to_string(i), &o);
      sources.push_back(&s.add<nw::AudioSource>());
    }
    auto& beep_obj = w.create("beep", &o);
    beep = &beep_obj.add<nw::AudioSource>();
    beep->set_clip(clip("beep"));
    // Looping keeps the beep sounding past its one-second clip, until it is stopped.
    beep->set_loop(true);
    ctrl = &o.add<SoundController>();
    for (auto* s : sources) ctrl->audioSources.push_back(s);
    ctrl->lowFuelbeepAS = beep;
    ctrl->clickSound = clip("click");
    ctrl->Slider = clip("slider");
  }
  std::vector<nw::AudioSource*> sources;
  nw::AudioSource* beep = nullptr;
  SoundController* ctrl = nullptr;
};

// Draining also empties the list, so a second call returns just what happened since the first.
std::vector<nw::AudioEvent> drain(nw::AudioModule& a) { return a.drain_events(); }

TEST(SoundControllerTest, RotationPicksTheSourceByWhatIsPlaying) {
  struct Case {
    bool busy0, busy1;
    const char* expected;
  } cases[] = {
      {false, false, "sfx0"},
      {true, false, "sfx1"},
      {true, true, "sfx1"},  // source 0 busy always means source 1, busy or not
      {false, true, "sfx2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "busy0=" << c.busy0 << " busy1=" << c.busy1);
    nw::World w;
    auto& audio = nw::AudioModule::install(w, false);
    Sounds s(w);
    w.step_frame(1.0 / 60);
    // 10 s long, so a source made busy stays busy through the check. It is played on the sources
    // directly, to set up cases the rotation would not reach by itself.
    auto longClip = clip("long", 10000);
    if (c.busy0) s.sources[0]->play_one_shot(longClip);
    if (c.busy1) s.sources[1]->play_one_shot(longClip);
    // Throws away the events of the set-up, leaving the click as the one event to count.
    drain(audio);
    s.ctrl->PlayClickSound();
    auto ev = drain(audio);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].source, c.expected);
    EXPECT_EQ(ev[0].clip, "click");
    EXPECT_EQ(ev[0].kind, nw::VoiceKind::OneShot);
  }
}

TEST(SoundControllerTest, FinishedEffectFreesItsSource) {
  nw::World w;
  auto& audio = nw::AudioModule::install(w, false);
  Sounds s(w);
  w.step_frame(1.0 / 60);
  s.ctrl->swithAudioSources(clip("short", 100));  // 0.1 s on source 0
  s.ctrl->PlayClickSound();                       // source 0 busy: source 1, for 1 s
  // 12 frames are 0.2 s: past the 0.1 s effect on source 0, well short of the 1 s click on source
  // 1.
  for (int i = 0; i < 12; ++i) w.step_frame(1.0 / 60);
  s.ctrl->PlayClickSound();  // source 0 done, source 1 still busy
  auto ev = drain(audio);
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].source, "sfx0");
  EXPECT_EQ(ev[1].source, "sfx1");
  // Source 0 is free again, yet the click goes to source 2, because a busy source 1 is passed over
  // forwards and not back to 0.
  EXPECT_EQ(ev[2].source, "sfx2");
}

TEST(SoundControllerTest, StartPublishesAndHidesBackgroundOnlyInStartUpScene) {
  struct Case {
    int scene;
    bool bg_active;
  } cases[] = {{0, false}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    nw::World w;
    nw::AudioModule::install(w, false);
    SoundController* made = nullptr;
    nw::SceneObject* bg = nullptr;
    // The scene's build step fills the outer pointers, because the objects do not exist until the
    // scene is loaded.
    auto build = [&](nw::World& world) {
      bg = &world.create("BgSounds");
      auto& o = world.create("Sounds");
      made = &o.add<SoundController>();
      made->BgSoundsObj = bg;
    };
    w.add_scene({"start", {}, build});
    w.add_scene({"ride", {}, build});
    // Scene 0 is the start-up scene. The frame after the load runs the start step, which publishes
    // the controller and, in scene 0 alone, hides the background object.
    w.load_scene_now(c.scene);
    w.step_frame(1.0 / 60);
    EXPECT_EQ(SoundController::Static.get(), made);
    EXPECT_EQ(bg->active_self(), c.bg_active);
  }
}

TEST(SoundControllerTest, SliderIsSilentAndBeepRestartsAndStops) {
  nw::World w;
  auto& audio = nw::AudioModule::install(w, false);
  Sounds s(w);
  w.step_frame(1.0 / 60);
  drain(audio);
  // The slider clip is set in the shared setup, so the silence comes from the call itself and not
  // from a missing clip.
  s.ctrl->PlaySlider();
  w.step_frame(1.0 / 60);
  EXPECT_TRUE(drain(audio).empty());

  s.ctrl->playLowFuelBeep();
  s.ctrl->playLowFuelBeep();
  auto ev = drain(audio);
  // Both calls record a play, but a single voice is left sounding.
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[1].clip, "beep");
  EXPECT_EQ(ev[1].kind, nw::VoiceKind::Play);
  EXPECT_EQ(audio.recording()->voices("beep").size(), 1u) << "a second call restarts, it does not stack";
  s.ctrl->StopLowFuelBeep();
  EXPECT_FALSE(s.beep->is_playing());
}

}  // namespace
