// Sound: `audio` drains the voices started since the last `audio` (recorded
// only by the recording backend, which headless runs use), and the
// audio.listenerVolume value.
#include <cmath>

#include "app/console/requests.h"
#include "engine/audio/audio_module.h"

namespace nwa {
namespace {

void on_audio(const Request& r, Answer& a) {
  if (!check_argc(r, a, 0, 0, "audio")) return;
  nw::AudioModule* m = nw::AudioModule::current();
  // Opened before the module is checked, so without an audio module the answer is still ok, with
  // an empty list.
  a.json().key("events").begin_array();
  if (m)
    for (const nw::AudioEvent& e : m->drain_events()) {
      a.json().begin_object();
      a.json().key("source").string(e.source);
      a.json().key("clip").string(e.clip);
      a.json().key("kind").string(e.kind_name());
      a.json().key("volume").number(double(e.volume));
      a.json().key("pitch").number(double(e.pitch));
      a.json().key("loop").boolean(e.loop);
      // The cast selects the uint64_t overload of number() explicitly.
      a.json().key("frame").number(uint64_t(e.frame));
      a.json().end_object();
    }
  a.json().end_array();
}

}  // namespace

// Both functions of the value look up the current module on each call and hold no pointer, so
// registering does not need the module to exist yet and a replaced one is picked up. Without a
// module, reading gives an empty value and setting returns an error.
void add_audio_requests(Console& c) {
  c.add_request("audio", on_audio);
  c.add_value("audio.listenerVolume", {[] {
                                         nw::AudioModule* m = nw::AudioModule::current();
                                         return m ? nw::Value(m->listener_volume()) : nw::Value();
                                       },
                                       [](const nw::Value& v) -> std::string {
                                         nw::AudioModule* m = nw::AudioModule::current();
                                         if (!m) return "there is no audio module";
                                         // is_number() is tested before number() is read. The
                                         // isfinite test is needed for NaN, which would slip past
                                         // the comparison with 0, and it refuses infinity too.
                                         if (!v.is_number() || !std::isfinite(v.number()) || v.number() < 0)
                                           return "audio.listenerVolume takes a number of 0 or more";
                                         m->set_listener_volume(float(v.number()));
                                         return "";
                                       }});
}

}  // namespace nwa
