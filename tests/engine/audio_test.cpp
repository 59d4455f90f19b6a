// Audio: the recording backend's simulated voices, audio sources on scene
// objects (one-shots that mix, volume that follows, lifecycle), the OpenAL
// device on a silent driver, and the game's generated sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "content/sounds/sound_bank.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/recording_backend.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using nw::AudioSource;
using nw::ClipPtr;
using nw::RecordingBackend;
using nw::VoiceKind;

// A quiet sine of the given length; the rate is low to keep tests cheap.
ClipPtr tone(const std::string& name, double seconds, int rate = 8000) {
  // Adding 0.5 before the cast rounds to the nearest sample instead of cutting down, so 0.1 s at
  // 8000 Hz gives 800 samples even if the product lands a hair below 800.
  std::vector<float> s(size_t(seconds * rate + 0.5));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.25f * std::sin(float(i) * 0.3f);
  return nw::make_clip(name, rate, std::move(s));
}

// Sets only volume, pitch and loop; source, kind, frame and time stay at the defaults of
// VoiceParams, and tests that care about them fill them in afterwards.
nw::VoiceParams params(float volume = 1, float pitch = 1, bool loop = false) {
  nw::VoiceParams p;
  p.volume = volume;
  p.pitch = pitch;
  p.loop = loop;
  return p;
}

// ------------------------------------------------------------ recording backend

TEST(RecordingBackend, RecordsEachStartAndDrainsOnce) {
  RecordingBackend rec;
  nw::VoiceParams p = params(0.4f, 1.5f, true);
  p.kind = VoiceKind::OneShot;
  p.source = "speaker";
  p.frame = 12;
  p.time = 0.25;
  EXPECT_NE(rec.start(tone("ding", 0.1), p), nw::kNoVoice);
  // A null clip and a clip without samples are both refused with kNoVoice. The drain below would
  // show three events if either one had been logged.
  EXPECT_EQ(rec.start(nullptr, p), nw::kNoVoice);
  EXPECT_EQ(rec.start(nw::make_clip("empty", 8000, {}), p), nw::kNoVoice);

  auto ev = rec.drain();
  ASSERT_EQ(ev.size(), 1u);  // refused starts are not events
  EXPECT_EQ(ev[0].source, "speaker");
  EXPECT_EQ(ev[0].clip, "ding");
  EXPECT_STREQ(ev[0].kind_name(), "oneShot");
  EXPECT_FLOAT_EQ(ev[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(ev[0].pitch, 1.5f);
  EXPECT_TRUE(ev[0].loop);
  EXPECT_EQ(ev[0].frame, 12u);
  EXPECT_DOUBLE_EQ(ev[0].time, 0.25);
  // Draining hands the events over and empties the log, so a second drain with no start in between
  // returns nothing.
  EXPECT_TRUE(rec.drain().empty());
}

// Length over pitch is the playing time: a 1 s clip at pitch 2 lasts 0.5 s, about 50 updates of
// 0.01 s, and at pitch 0.5 it lasts 2 s, about 200 updates. Time moves only through update(), so
// no wall clock is involved.
TEST(RecordingBackend, VoiceEndsAfterLengthOverPitch) {
  struct Case {
    float pitch;
    double ends_after;
  };
  for (Case c : {Case{1, 1.0}, Case{2, 0.5}, Case{0.5f, 2.0}}) {
    SCOPED_TRACE(c.pitch);
    RecordingBackend rec;
    auto v = rec.start(tone("one-second", 1.0), params(1, c.pitch));
    const float dt = 0.01f;
    int steps = 0;
    // The cap of 1000 steps, 10 simulated seconds, makes a voice that never ends fail the check
    // below instead of hanging the test.
    while (rec.is_playing(v) && steps < 1000) {
      rec.update(dt);
      ++steps;
    }
    // The tolerance is one step of 0.01 s plus a little for float rounding, since the end is only
    // noticed on a whole step.
    EXPECT_NEAR(steps * dt, c.ends_after, 0.011);
  }
}

TEST(RecordingBackend, LoopsNeverEndAndStaleIdsStayDead) {
  RecordingBackend rec;
  auto looped = rec.start(tone("hum", 0.1), params(1, 1, true));
  auto once = rec.start(tone("blip", 0.1), params());
  // 100 updates of 0.05 s make 5 s, fifty times the length of either clip: the loop must have
  // wrapped many times and the other voice must be long over.
  for (int i = 0; i < 100; ++i) rec.update(0.05f);
  EXPECT_TRUE(rec.is_playing(looped));
  EXPECT_FALSE(rec.is_playing(once));

  // The ended voice's slot is reused; the old id must not answer for the new voice.
  auto fresh = rec.start(tone("blip", 0.1), params());
  EXPECT_TRUE(rec.is_playing(fresh));
  EXPECT_FALSE(rec.is_playing(once));
  // Both calls go through the dead id while the new voice sits in its slot. The new voice must
  // keep playing at its starting volume of 1, and the two voices counted at the end are the loop
  // and the new one.
  rec.set_volume(once, 0.1f);
  rec.stop(once);
  ASSERT_TRUE(rec.is_playing(fresh));
  EXPECT_FLOAT_EQ(rec.voices("")[1].volume, 1.0f);
  EXPECT_EQ(rec.playing_count(), 2u);
}

TEST(RecordingBackend, KeepsABoundedEventLogWhenNobodyDrains) {
  RecordingBackend rec;
  auto clip = tone("tick", 0.01);
  for (size_t i = 0; i < RecordingBackend::kMaxEvents + 5; ++i) {
    auto v = rec.start(clip, params());
    // Each voice is stopped at once, so only the event log fills up, not the set of playing
    // voices.
    rec.stop(v);
  }
  EXPECT_EQ(rec.event_count(), RecordingBackend::kMaxEvents);
  // With kMaxEvents + 5 starts the count stays at the limit and the 5 that did not fit are counted
  // as dropped.
  EXPECT_EQ(rec.dropped_events(), 5u);
}

TEST(RecordingBackend, TheFullLogKeepsTheNewestInOrderWithTheirNames) {
  // Short and long names alternate over reused voice slots and a log that
  // has wrapped: each event and voice must read back exactly as started.
  RecordingBackend rec;
  const std::string long_name(80, 'x');
  auto short_clip = tone("tick", 0.01), long_clip = tone(long_name + "clip", 0.01);
  // Seven more starts than the log holds, so it wraps and loses the starts numbered 0 to 6.
  const size_t n = RecordingBackend::kMaxEvents + 7;
  std::string source;
  for (size_t i = 0; i < n; ++i) {
    nw::VoiceParams p = params();
    // Odd starts get a long source name and every third start gets the long clip name, so all four
    // pairings come up within six starts: 0 is short source with long clip, 1 long with short, 2
    // short with short, 3 long with long.
    source = i % 2 ? long_name + std::to_string(i) : "s" + std::to_string(i);
    p.source = source;
    p.frame = i;
    auto v = rec.start(i % 3 ? short_clip : long_clip, p);
    // The number in the source name makes it unique, and earlier voices are stopped, so exactly
    // one voice can match.
    ASSERT_EQ(rec.voices(source).size(), 1u) << i;
    EXPECT_EQ(rec.voices(source)[0].clip, (i % 3 ? short_clip : long_clip)->name) << i;
    rec.stop(v);
  }
  const auto ev = rec.drain();
  ASSERT_EQ(ev.size(), RecordingBackend::kMaxEvents);
  for (size_t k = 0; k < ev.size(); ++k) {
    // The oldest event left is start number 7, so entry k of the drained log must be start k + 7,
    // with the names worked out again from that number.
    const size_t i = k + 7;
    EXPECT_EQ(ev[k].frame, i);
    EXPECT_EQ(ev[k].source, i % 2 ? long_name + std::to_string(i) : "s" + std::to_string(i));
    EXPECT_EQ(ev[k].clip, (i % 3 ? short_clip : long_clip)->name);
    // Stops at the first mismatch; otherwise one shifted entry would print a failure for nearly
    // every event in the log.
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_EQ(rec.event_count(), 0u);
  rec.start(short_clip, params());
  EXPECT_EQ(rec.drain().size(), 1u) << "after a drain the log starts again";
}

// ------------------------------------------------------------ sources in a world

class AudioWorld : public ::testing::Test {
 protected:
  // The order of these members matters, because they are initialised in the order declared: audio
  // is added to world, and rec refers to the backend owned by audio. The reference rec is valid
  // only as long as the module keeps that backend.
  nw::World world;
  nw::AudioModule& audio = world.add_module<nw::AudioModule>(std::make_unique<RecordingBackend>());
  RecordingBackend& rec = *audio.recording();

  // The object's name becomes the source name of its voices, which is how tests find them again
  // with rec.voices(name). The clip may be left out by tests that only play one-shots.
  AudioSource& source(const std::string& name, ClipPtr clip = nullptr) {
    auto& s = world.create(name).add<AudioSource>();
    s.set_clip(std::move(clip));
    return s;
  }
  // Simulated sound advances with the frames stepped here, so n frames at the default step move
  // each voice on by n/60 s.
  void frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) world.step_frame(dt);
  }
};

TEST_F(AudioWorld, StartsAreRecordedWithSourceClipKindVolumeAndPitch) {
  // Three frames run first so that the frame number in the event is 3, which a field left at zero
  // could not match.
  frames(3);
  auto& s = source("engineSound", tone("engine", 1.0));
  s.set_volume(0.7f);
  s.set_pitch(1.25f);
  s.set_loop(true);
  s.play();
  s.play_one_shot(tone("coin", 0.2), 0.5f);

  auto ev = audio.drain_events();
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(ev[0].source, "engineSound");
  EXPECT_EQ(ev[0].clip, "engine");
  EXPECT_STREQ(ev[0].kind_name(), "play");
  EXPECT_FLOAT_EQ(ev[0].volume, 0.7f);
  EXPECT_FLOAT_EQ(ev[0].pitch, 1.25f);
  EXPECT_TRUE(ev[0].loop);
  EXPECT_EQ(ev[0].frame, 3u);
  EXPECT_STREQ(ev[1].kind_name(), "oneShot");
  EXPECT_EQ(ev[1].clip, "coin");
  EXPECT_FLOAT_EQ(ev[1].volume, 0.35f);  // the source's volume times the one-shot's scale
  // The source is set to loop, but that applies to its main clip only; a one-shot started from it
  // still plays once.
  EXPECT_FALSE(ev[1].loop);
}

TEST_F(AudioWorld, OneShotsMixAndTheSourcePlaysUntilTheLongestEnds) {
  // This source has no main clip, so is_playing() rests on the one-shots alone.
  auto& s = source("sfx");
  s.play_one_shot(tone("short", 0.1));
  s.play_one_shot(tone("long", 0.3));
  EXPECT_EQ(rec.voices("sfx").size(), 2u);

  frames(9);  // 0.15 s: the short one is over
  ASSERT_EQ(rec.voices("sfx").size(), 1u);
  EXPECT_EQ(rec.voices("sfx")[0].clip, "long");
  EXPECT_TRUE(s.is_playing());
  frames(10);  // 0.32 s
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioWorld, PlayRestartsTheMainClipWithoutCuttingOneShots) {
  auto& s = source("sfx", tone("main", 1.0));
  s.play();
  s.play_one_shot(tone("extra", 1.0));
  // 30 frames are 0.5 s, so the untouched one-shot must stand beyond 0.4 s while the restarted
  // main clip is back at exactly 0.
  frames(30);
  s.play();
  auto v = rec.voices("sfx");
  ASSERT_EQ(v.size(), 2u);
  // The voices are told apart by clip name, so the test does not depend on the order in which the
  // backend lists them.
  for (auto& x : v) {
    if (x.clip == "main") {
      EXPECT_DOUBLE_EQ(x.position, 0.0);
    } else {
      EXPECT_GT(x.position, 0.4);
    }
  }
  // Unlike play(), stop() ends the one-shots along with the main clip.
  s.stop();
  EXPECT_FALSE(s.is_playing());
  EXPECT_EQ(rec.playing_count(), 0u);
}

TEST_F(AudioWorld, VolumeAndPitchFollowIntoRunningVoices) {
  auto& s = source("brakes", tone("main", 2.0));
  s.play();
  s.play_one_shot(tone("screech", 2.0));
  s.play_one_shot(tone("screech", 2.0), 0.5f);

  s.set_volume(0.8f);
  s.set_pitch(1.5f);
  std::vector<float> volumes;
  for (auto& v : rec.voices("brakes")) {
    volumes.push_back(v.volume);
    EXPECT_FLOAT_EQ(v.pitch, 1.5f);
  }
  // Sorted because the listing order is not part of what is tested: the expected set is 0.8 × 0.5
  // = 0.4, then 0.8 for the main clip and 0.8 for the full-scale one-shot.
  std::sort(volumes.begin(), volumes.end());
  ASSERT_EQ(volumes.size(), 3u);
  EXPECT_FLOAT_EQ(volumes[0], 0.4f);  // the half-scale one-shot keeps its ratio
  EXPECT_FLOAT_EQ(volumes[1], 0.8f);
  EXPECT_FLOAT_EQ(volumes[2], 0.8f);
  // Fading below zero is silence, not an end: the voices keep running.
  s.set_volume(-0.5f);
  // The source gives back the negative value as it was set. The voices are only required to be at
  // or below zero, so a backend value that is clamped and one that is not both pass.
  EXPECT_FLOAT_EQ(s.volume(), -0.5f);
  EXPECT_TRUE(s.is_playing());
  for (auto& v : rec.voices("brakes")) EXPECT_LE(v.volume, 0.0f);
}

TEST_F(AudioWorld, AFullOneShotPoolReplacesTheOldest) {
  auto& s = source("sfx");
  const size_t n = AudioSource::kMaxOneShots + 2;
  // No frame runs between the starts and each clip lasts 1 s, so a missing clip can only have been
  // replaced, not have ended.
  for (size_t i = 0; i < n; ++i) s.play_one_shot(tone("c" + std::to_string(i), 1.0));
  auto v = rec.voices("sfx");
  EXPECT_EQ(v.size(), AudioSource::kMaxOneShots);
  std::set<std::string> playing;
  for (auto& x : v) playing.insert(x.clip);
  EXPECT_FALSE(playing.count("c0") || playing.count("c1"));  // the two oldest made room
  for (size_t i = 2; i < n; ++i) EXPECT_TRUE(playing.count("c" + std::to_string(i))) << i;
}

TEST_F(AudioWorld, EveryWayOfLeavingTheSceneStopsTheSource) {
  struct Case {
    const char* name;
    void (*leave)(nw::World&, AudioSource&);
  };
  const Case cases[] = {
      {"disable", [](nw::World&, AudioSource& s) { s.set_enabled(false); }},
      {"deactivate", [](nw::World&, AudioSource& s) { s.object().set_active(false); }},
      {"deactivate parent",
       [](nw::World& w, AudioSource& s) {
         auto& parent = w.create("parent");
         // The source is already playing when it gets its parent, so this case shows that
         // switching off a parent reaches voices started before the two were joined.
         s.transform().set_parent(&parent.transform());
         parent.set_active(false);
       }},
      {"destroy object", [](nw::World& w, AudioSource& s) { w.destroy(s.object()); }},
      {"destroy component", [](nw::World& w, AudioSource& s) { w.destroy(s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& s = source(c.name, tone("loop", 1.0));
    // A looping clip and a 1 s one-shot cannot run out within the single frame below, so silence
    // must come from leaving the scene.
    s.set_loop(true);
    s.play();
    s.play_one_shot(tone("shot", 1.0));
    c.leave(world, s);
    // The frame gives removals that take effect during the step time to happen before the voices
    // are checked.
    frames(1);
    EXPECT_TRUE(rec.voices(c.name).empty());
  }
  // Sources that still exist but are disabled or inactive must have detached from the module as
  // well, not just the destroyed ones.
  EXPECT_EQ(audio.attached_count(), 0u);
}

TEST_F(AudioWorld, PlayOnEnableStartsOnEveryEnable) {
  auto& obj = world.create("lowFuel");
  // The object is inactive before the component is added, so clip, loop and flag are all set
  // before the first enable; nothing may start until then.
  obj.set_active(false);
  auto& s = obj.add<AudioSource>();
  s.set_clip(tone("beep", 1.0));
  s.set_loop(true);
  s.set_play_on_enable(true);
  EXPECT_TRUE(audio.drain_events().empty());

  obj.set_active(true);
  EXPECT_TRUE(s.is_playing());
  s.set_enabled(false);
  EXPECT_FALSE(s.is_playing());
  s.set_enabled(true);
  EXPECT_TRUE(s.is_playing());
  auto ev = audio.drain_events();
  // One event for each enable: activating the object and re-enabling the component both count.
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_STREQ(ev[1].kind_name(), "play");
  EXPECT_EQ(ev[1].source, "lowFuel");
}

TEST_F(AudioWorld, WithoutPlayOnEnableAndWhileDisabledNothingSounds) {
  auto& s = source("quiet", tone("x", 1.0));  // play_on_enable defaults to false
  s.set_enabled(false);
  s.set_enabled(true);
  EXPECT_FALSE(s.is_playing());
  s.set_enabled(false);
  // Requests made while disabled are dropped, not kept for later, and leave no event behind.
  s.play();
  s.play_one_shot(tone("y", 1.0));
  EXPECT_FALSE(s.is_playing());
  EXPECT_TRUE(audio.drain_events().empty());
}

TEST_F(AudioWorld, VoicesRunOnRealTimeEvenWhenGameTimeStops) {
  auto& s = source("ui");
  world.set_time_scale(0);
  s.play_one_shot(tone("click", 0.1));
  // With game time stopped, 5 frames are 0.083 s of real time, short of the 0.1 s clip, and 7
  // frames are 0.117 s, past its end.
  frames(5);
  EXPECT_TRUE(s.is_playing());
  frames(2);
  EXPECT_FALSE(s.is_playing());
}

TEST_F(AudioWorld, ListenerVolumeIsKeptAsSetAndAppliedClamped) {
  audio.set_listener_volume(0.25f);
  EXPECT_FLOAT_EQ(rec.listener_volume(), 0.25f);
  audio.set_listener_volume(-1);
  // The module keeps the raw -1 for whoever reads it back, while the backend receives 0; likewise
  // 3 arrives as 1.
  EXPECT_FLOAT_EQ(audio.listener_volume(), -1.0f);
  EXPECT_FLOAT_EQ(rec.listener_volume(), 0.0f);
  audio.set_listener_volume(3);
  EXPECT_FLOAT_EQ(rec.listener_volume(), 1.0f);
  EXPECT_EQ(nw::AudioModule::current(), &audio);
}

TEST_F(AudioWorld, FieldsWrittenThroughReflectionReachTheVoicesAtFrameEnd) {
  auto& s = source("console", tone("hum", 1.0));
  s.set_loop(true);
  s.play();
  const nw::ClassInfo& ci = AudioSource::static_class();
  ASSERT_TRUE(ci.find_field("volume") && ci.find_field("pitch") && ci.find_field("loop") &&
              ci.find_field("playOnEnable"));
  ASSERT_TRUE(ci.find_field("volume")->set(s, nw::Value(0.3)));
  ASSERT_TRUE(ci.find_field("pitch")->set(s, nw::Value(2.0)));
  // The fields are written without calling the source's setters here, so a frame is stepped before
  // the running voice is checked for the new values.
  frames(1);
  auto v = rec.voices("console");
  ASSERT_EQ(v.size(), 1u);
  EXPECT_FLOAT_EQ(v[0].volume, 0.3f);
  EXPECT_FLOAT_EQ(v[0].pitch, 2.0f);

  nw::Description d;
  s.describe(d);
  auto playing = std::find_if(d.begin(), d.end(), [](auto& kv) { return kv.first == "isPlaying"; });
  // Must stay fatal: the next line dereferences the iterator, which is not allowed at the end of
  // the list.
  ASSERT_NE(playing, d.end());
  EXPECT_EQ(std::get<bool>(playing->second.v), true);
}

TEST_F(AudioWorld, ACloneCopiesSettingsButNotTheSound) {
  auto& s = source("template", tone("hum", 1.0));
  s.set_volume(0.6f);
  s.set_loop(true);
  s.play();
  auto& copy = world.clone(s.object());
  auto* cs = copy.get<AudioSource>();
  ASSERT_NE(cs, nullptr);
  EXPECT_FLOAT_EQ(cs->volume(), 0.6f);
  EXPECT_TRUE(cs->loop());
  EXPECT_FALSE(cs->is_playing());
  // Stopping the copy must leave the original's voice alone, which would fail if cloning had
  // carried the voice id over.
  cs->stop();
  EXPECT_TRUE(s.is_playing());
}

TEST(AudioSourceWithoutModule, StaysSilentAndSafe) {
  nw::World w;
  auto& s = w.create("lonely").add<AudioSource>();
  s.set_clip(tone("x", 0.1));
  s.play();
  s.play_one_shot(tone("y", 0.1));
  s.set_volume(0.2f);
  w.step_frame(1.0 / 60);
  EXPECT_FALSE(s.is_playing());
  // This also requires that modules from earlier tests in the same process no longer count as the
  // current one after their worlds are gone.
  EXPECT_EQ(nw::AudioModule::current(), nullptr);
}

// ------------------------------------------------------------ the OpenAL device

class OpenAl : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the device is opened, because OpenAL Soft picks its driver then. The null
    // driver runs voices in real time without any sound hardware.
    setenv("ALSOFT_DRIVERS", "null", 1);
    // Old lines are thrown away so that no_al_errors() judges only what this test caused.
    nw::drain_log();
    backend = nw::open_openal_backend(&why);
    if (!backend) GTEST_SKIP() << "no OpenAL device: " << why;
  }
  // Polls the device for up to two seconds of wall time.
  bool ends_within_2s(nw::VoiceId v) {
    for (int i = 0; i < 200 && backend->is_playing(v); ++i) {
      // The device plays in wall time, so the sleep is what lets the voice advance; the recording
      // backend would move by the time given to update() alone. 200 rounds of 10 ms make the 2 s
      // limit.
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      backend->update(0.01f);
    }
    return !backend->is_playing(v);
  }
  bool no_al_errors() {
    // Reading drains the log, so a second call sees only the lines written since the first.
    for (auto& l : nw::drain_log())
      if (l.find("OpenAL error") != std::string::npos) return false;
    return true;
  }
  std::string why;
  std::unique_ptr<nw::AudioBackend> backend;
};

TEST_F(OpenAl, PlaysStopsAndEndsVoices) {
  EXPECT_STREQ(backend->name(), "openal");
  auto clip = tone("blip", 0.05, 22050);
  auto shot = backend->start(clip, params(0.5f, 1.2f));
  auto looped = backend->start(clip, params(0.5f, 1, true));
  ASSERT_NE(shot, nw::kNoVoice);
  ASSERT_NE(looped, nw::kNoVoice);
  EXPECT_TRUE(backend->is_playing(shot));
  backend->set_volume(shot, -1);  // silence, clamped
  backend->set_pitch(shot, 100);  // clamped
  backend->set_listener_volume(0.5f);
  EXPECT_TRUE(ends_within_2s(shot));
  EXPECT_TRUE(backend->is_playing(looped));
  backend->stop(looped);
  EXPECT_FALSE(backend->is_playing(looped));
  backend->set_volume(looped, 1);  // stale id: no-op
  EXPECT_EQ(backend->start(nullptr, params()), nw::kNoVoice);
  EXPECT_TRUE(no_al_errors());
}

TEST_F(OpenAl, BusyPoolHandsTheOldestOneOffVoiceOver) {
  auto clip = tone("long", 2.0, 22050);
  auto loop_voice = backend->start(clip, params(0.1f, 1, true));
  std::vector<nw::VoiceId> ids;
  // 80 clips of 2 s are started back to back, more than the pool holds, so later starts must take
  // voices from earlier ones. The loop was started before them all and still has to be spared.
  for (int i = 0; i < 80; ++i) ids.push_back(backend->start(clip, params(0.1f)));
  EXPECT_TRUE(std::all_of(ids.begin(), ids.end(), [](auto v) { return v != nw::kNoVoice; }));
  EXPECT_FALSE(backend->is_playing(ids.front()));
  EXPECT_TRUE(backend->is_playing(ids.back()));
  EXPECT_TRUE(backend->is_playing(loop_voice));
  // A voice taken over gets a new id, so all 80 ids differ and an old one cannot reach the new
  // sound.
  EXPECT_EQ(std::set<nw::VoiceId>(ids.begin(), ids.end()).size(), ids.size());
  EXPECT_TRUE(no_al_errors());
}

TEST(AudioModuleChoice, FallsBackToRecordingWithoutADevice) {
  auto none = nw::AudioModule::create_backend(false);
  EXPECT_STREQ(none->name(), "recording");
  setenv("ALSOFT_DRIVERS", "null", 1);
  auto dev = nw::AudioModule::create_backend(true);
  ASSERT_NE(dev, nullptr);  // a device, or the recording fallback: never nothing
  if (dev->as_recording()) {
    auto log = nw::drain_log();
    // Falling back is reported by exactly one log line that begins with the audio prefix.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.find("audio:") == 0; }), 1);
  }
}

// ------------------------------------------------------------ the game's sounds

TEST(SoundBank, EveryClipIsUsableAndPleasantToTheEar) {
  const auto& bank = nwc::sound_bank();
  std::set<std::string> names;
  int clips = 0, loops = 0;
  bank.each([&](const ClipPtr& c) {
    // A fatal check inside this lambda leaves only the current call, so the remaining clips are
    // still visited and counted.
    ASSERT_NE(c, nullptr);
    SCOPED_TRACE(c->name);
    ++clips;
    EXPECT_TRUE(names.insert(c->name).second) << "duplicate name";
    ASSERT_FALSE(c->empty());
    EXPECT_EQ(c->sample_rate, 44100);
    float peak = 0;
    double sum = 0;
    for (float x : c->samples) {
      ASSERT_TRUE(std::isfinite(x));
      peak = std::max(peak, std::fabs(x));
      sum += x;
    }
    EXPECT_LE(peak, 0.8f);
    EXPECT_GT(peak, 0.1f);  // audible
    // The mean of the samples must stay close to zero; an offset wastes range and makes a click
    // when a clip starts or stops.
    EXPECT_LT(std::fabs(sum / double(c->samples.size())), 0.02) << "DC offset";

    const auto& s = c->samples;
    if (nwc::is_loop_clip(*c)) {
      ++loops;
      // The wrap from the last sample to the first is no bigger a jump than
      // the clip makes on its own (no click at the loop point).
      std::vector<float> steps;
      for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
      // Finds the jump at the 99.9 % mark without sorting everything: for 44100 samples there are
      // 44099 jumps and the index is 44054, so the 44 entries after it are at least as large. The
      // limit is thus a jump the clip makes repeatedly, not its single largest.
      std::nth_element(steps.begin(), steps.begin() + long(steps.size() * 999 / 1000), steps.end());
      EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 999 / 1000]);
    } else {
      // Clips that play once must begin and end almost at zero, since a step from or to silence
      // would be heard as a click.
      EXPECT_LT(std::fabs(s.front()), 1e-3f);
      EXPECT_LT(std::fabs(s.back()), 1e-3f);
    }
  });
  // These totals are exact, so adding or removing a sound, or changing which ones loop, means
  // updating them here.
  EXPECT_EQ(clips, 12);
  EXPECT_EQ(loops, 4);
  EXPECT_NEAR(bank.brake->length(), 0.6, 0.05);
  EXPECT_TRUE(nwc::is_loop_clip(*bank.engine_loop) && nwc::is_loop_clip(*bank.low_fuel_beep) &&
              nwc::is_loop_clip(*bank.boost_loop) && nwc::is_loop_clip(*bank.ambience));
}

}  // namespace
