#include "engine/store/pref_store.h"

#include <cstring>
#include <utility>

#include "engine/store/memory_store.h"

namespace nw {
namespace {

PrefStore* g_current = nullptr;

// Floats compare by bits so that -0 vs 0 and NaN count as changes.
bool same_value(const PrefStore::Value& a, const PrefStore::Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return std::memcmp(fa, &fb, sizeof fb) == 0;
  }
  return a == b;
}

}  // namespace

PrefStore::~PrefStore() {
  if (g_current == this) g_current = nullptr;
}

PrefStore& PrefStore::current() {
  static MemoryStore fallback;
  return g_current ? *g_current : fallback;
}

void PrefStore::install(PrefStore* s) { g_current = s; }

const PrefStore::Value* PrefStore::find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second.value;
}

int32_t PrefStore::get_int(std::string_view key, int32_t def) const {
  const Value* v = find(key);
  const int32_t* i = v ? std::get_if<int32_t>(v) : nullptr;
  return i ? *i : def;
}

float PrefStore::get_float(std::string_view key, float def) const {
  const Value* v = find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string PrefStore::get_string(std::string_view key, std::string def) const {
  const Value* v = find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : def;
}

bool PrefStore::set_int(std::string_view key, int32_t v) { return set_value(key, Value(v)); }
bool PrefStore::set_float(std::string_view key, float v) { return set_value(key, Value(v)); }
bool PrefStore::set_string(std::string_view key, std::string v) { return set_value(key, Value(std::move(v))); }

bool PrefStore::set_value(std::string_view key, Value&& v) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Entry{std::move(v), false}).first;
  } else {
    if (it->second.durable && same_value(it->second.value, v)) return true;
    it->second.value = std::move(v);
  }
  it->second.durable = persist_set(it->first, it->second.value);
  return it->second.durable;
}

bool PrefStore::has(std::string_view key) const { return find(key) != nullptr; }

bool PrefStore::erase_all() {
  values_.clear();
  return persist_erase_all();
}

size_t PrefStore::size() const { return values_.size(); }

bool PrefStore::persist_set(std::string_view, const Value&) { return true; }
bool PrefStore::persist_erase_all() { return true; }

void PrefStore::load_value(std::string key, Value value) {
  values_.insert_or_assign(std::move(key), Entry{std::move(value), true});
}

}  // namespace nw
