/*
 * Simulates playback with two stores that start() fills together: a log of what was asked for,
 * which only drain() empties, and a table of slots for the voices now sounding. update() advances
 * the voices and frees those that end, stop() frees one early, and start() reuses freed slots
 * first. Calls that take a voice id resolve it through find(), which rejects ended voices.
 */
#include "engine/audio/recording_backend.h"

#include <cmath>

namespace nw {

// Voice id = generation in the high half, slot index + 1 in the low half, so
// 0 is never a voice and a reused slot never answers for an old id.
static VoiceId make_id(uint32_t slot, uint32_t gen) { return (VoiceId(gen) << 32) | (slot + 1); }

// Unpacks what make_id() built. The id 0x200000001 means slot 0 in its second use, and it fails
// once that voice ends or a third one takes the slot.
RecordingBackend::Slot* RecordingBackend::find(VoiceId v) {
  const uint32_t idx = uint32_t(v & 0xffffffffu);
  if (idx == 0 || idx > slots_.size()) return nullptr;
  Slot& s = slots_[idx - 1];
  return (s.live && s.gen == uint32_t(v >> 32)) ? &s : nullptr;
}

const RecordingBackend::Slot* RecordingBackend::find(VoiceId v) const {
  return const_cast<RecordingBackend*>(this)->find(v);
}

RecordingBackend::RecordingBackend() {
  log_.reserve(kMaxEvents);
  slots_.reserve(64);
  free_.reserve(64);
}

VoiceId RecordingBackend::start(const ClipPtr& clip, const VoiceParams& p) {
  if (!clip || clip->empty()) return kNoVoice;
  Record* r;
  if (log_.size() < kMaxEvents) {
    r = &log_.emplace_back();
  } else {
    r = &log_[log_head_];
    log_head_ = (log_head_ + 1) % kMaxEvents;
    ++dropped_;
  }
  r->source.assign(p.source);
  r->clip.assign(clip->name);
  r->kind = p.kind;
  // The log keeps volume and pitch as asked; the slot below gets the clamped pitch.
  r->volume = p.volume;
  r->pitch = p.pitch;
  r->loop = p.loop;
  r->frame = p.frame;
  r->time = p.time;

  uint32_t idx;
  if (!free_.empty()) {
    idx = free_.back();
    free_.pop_back();
  } else {
    idx = uint32_t(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[idx];
  ++s.gen;
  s.live = true;
  s.kind = p.kind;
  s.source.assign(p.source);
  s.clip = clip;
  s.volume = p.volume;
  s.pitch = clamp_pitch(p.pitch);
  s.loop = p.loop;
  s.position = 0;
  s.length = clip->length();
  return make_id(idx, s.gen);
}

void RecordingBackend::stop(VoiceId v) {
  if (Slot* s = find(v)) {
    s->live = false;
    s->clip.reset();
    // Reached only for a live voice, so stopping twice cannot put the slot on the free list twice.
    free_.push_back(uint32_t(v & 0xffffffffu) - 1);
  }
}

void RecordingBackend::set_volume(VoiceId v, float volume) {
  if (Slot* s = find(v)) s->volume = volume;
}

void RecordingBackend::set_pitch(VoiceId v, float pitch) {
  if (Slot* s = find(v)) s->pitch = clamp_pitch(pitch);
}

void RecordingBackend::set_looping(VoiceId v, bool loop) {
  if (Slot* s = find(v)) s->loop = loop;
}

bool RecordingBackend::is_playing(VoiceId v) const { return find(v) != nullptr; }

void RecordingBackend::update(float real_dt) {
  if (!(real_dt > 0)) return;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.live) continue;
    s.position += double(real_dt) * s.pitch;
    if (s.position < s.length) continue;
    if (s.loop) {
      // Keeps the overshoot, so 2.5 seconds into a 1 second clip becomes 0.5.
      s.position = s.length > 0 ? std::fmod(s.position, s.length) : 0;
    } else {
      s.live = false;
      s.clip.reset();
      free_.push_back(i);
    }
  }
}

std::vector<AudioEvent> RecordingBackend::drain() {
  std::vector<AudioEvent> out;
  out.reserve(log_.size());
  for (size_t k = 0; k < log_.size(); ++k) {
    // After 8194 starts without a drain the head is at 2, so this reads records 2 to 8191 and then
    // 0 and 1. Until the log is full the head stays 0.
    const Record& r = log_[(log_head_ + k) % log_.size()];
    out.push_back(
        {std::string(r.source.view()), std::string(r.clip.view()), r.kind, r.volume, r.pitch, r.loop, r.frame, r.time});
  }
  log_.clear();
  log_head_ = 0;
  return out;
}

std::vector<RecordingBackend::VoiceState> RecordingBackend::voices(std::string_view source) const {
  std::vector<VoiceState> out;
  for (uint32_t i = 0; i < slots_.size(); ++i) {
    const Slot& s = slots_[i];
    if (!s.live || (!source.empty() && s.source.view() != source)) continue;
    // A live slot holds its clip, so the name can be read without a null check.
    out.push_back(
        {make_id(i, s.gen), std::string(s.source.view()), s.clip->name, s.kind, s.volume, s.pitch, s.loop, s.position});
  }
  return out;
}

size_t RecordingBackend::playing_count() const {
  size_t n = 0;
  for (const Slot& s : slots_) n += s.live ? 1 : 0;
  return n;
}

}  // namespace nw
