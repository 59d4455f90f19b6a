/*
 * Keeps the game's values in a map and pushes changes to a backend through the persist hooks.
 * Setters change the map first and mark the entry not durable; write_pending then writes it and
 * whatever else is waiting. An open batch delays this until the outermost one ends. not_durable_
 * has to equal the number of entries whose durable flag is false, because pending() and the choice
 * of a transaction rest on it.
 */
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

template <class T>
const T* PrefStore::typed(std::string_view key) const {
  const Value* v = find(key);
  return v ? std::get_if<T>(v) : nullptr;
}

int32_t PrefStore::get_int(std::string_view key, int32_t def) const {
  const int32_t* i = typed<int32_t>(key);
  return i ? *i : def;
}

float PrefStore::get_float(std::string_view key, float def) const {
  const float* f = typed<float>(key);
  return f ? *f : def;
}

std::string PrefStore::get_string(std::string_view key, std::string def) const {
  const std::string* s = typed<std::string>(key);
  return s ? *s : def;
}

bool PrefStore::set_int(std::string_view key, int32_t v) { return set_value(key, Value(v)); }
bool PrefStore::set_float(std::string_view key, float v) { return set_value(key, Value(v)); }
bool PrefStore::set_string(std::string_view key, std::string v) { return set_value(key, Value(std::move(v))); }

bool PrefStore::set_value(std::string_view key, Value&& v) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Entry{std::move(v), false}).first;
    ++not_durable_;
  } else {
    if (it->second.durable && same_value(it->second.value, v)) return true;
    it->second.value = std::move(v);
    // An entry already waiting was counted when it first turned not durable, so it is not counted
    // twice.
    if (it->second.durable) ++not_durable_;
    it->second.durable = false;
  }
  if (batch_depth_ > 0) return true;  // written when the batch ends
  write_pending(&it->second, &it->first);
  return it->second.durable;
}

bool PrefStore::write_pending(Entry* first, const std::string* first_key) {
  // A single change needs no transaction: when a setter gets here with one pending, that one is
  // its own entry.
  if (pending() <= 1) {
    const bool ok = retry_pending(first, first_key);
    in_transaction_.clear();
    return ok;
  }
  if (!persist_begin()) return false;
  in_transaction_.clear();
  erase_in_transaction_ = false;
  bool ok = retry_pending(first, first_key) && persist_commit();
  if (!ok) {
    persist_rollback();
    // The rollback undid these writes as well, so they go back to waiting. With a and b pending, a
    // written and b refused, not_durable_ goes from 2 to 1 and back to 2.
    for (Entry* e : in_transaction_) {
      e->durable = false;
      ++not_durable_;
    }
    if (erase_in_transaction_) erase_pending_ = true;
  }
  in_transaction_.clear();
  return ok;
}

PrefStore::Batch::Batch(PrefStore& store) : store_(store) { ++store_.batch_depth_; }

PrefStore::Batch::~Batch() {
  if (open_) commit();
}

bool PrefStore::Batch::commit() {
  // A repeated commit() writes nothing and reports whether anything in the store is still waiting.
  if (!open_) return store_.pending() == 0;
  open_ = false;
  return store_.end_batch();
}

bool PrefStore::end_batch() {
  if (--batch_depth_ > 0) return true;  // the outer batch writes it all
  return pending() == 0 || write_pending(nullptr, nullptr);
}

bool PrefStore::retry_pending(Entry* first, const std::string* first_key) {
  // The erase goes first; run after the values, it would wipe them from the backend. If it fails,
  // no value is tried.
  if (erase_pending_) {
    if (!persist_erase_all()) return false;
    erase_pending_ = false;
    erase_in_transaction_ = true;
  }
  const auto attempt = [this](const std::string& key, Entry& e) {
    if (e.durable) return true;
    e.durable = persist_set(key, e.value);
    if (e.durable) {
      --not_durable_;
      // std::map keeps its entries at fixed addresses, so the pointer holds until write_pending
      // clears the list.
      in_transaction_.push_back(&e);
    }
    return e.durable;
  };
  if (first && !attempt(*first_key, *first)) return false;
  if (not_durable_ == 0) return true;
  for (auto& [key, e] : values_)
    if (!attempt(key, e)) return false;
  return true;
}

// Inside a batch nothing is written here, and the result is false while a change is pending.
bool PrefStore::flush() { return pending() == 0 || (batch_depth_ == 0 && write_pending(nullptr, nullptr)); }

size_t PrefStore::pending() const { return not_durable_ + (erase_pending_ ? 1 : 0); }

bool PrefStore::has(std::string_view key) const { return find(key) != nullptr; }

bool PrefStore::erase_all() {
  // Dropped entries need no write of their own, so their count goes too. Inside a batch the erase
  // waits, and runs before the values set after it.
  values_.clear();
  not_durable_ = 0;
  if (batch_depth_ > 0) {
    erase_pending_ = true;
    return true;
  }
  erase_pending_ = !persist_erase_all();
  return !erase_pending_;
}

size_t PrefStore::size() const { return values_.size(); }

bool PrefStore::persist_set(std::string_view, const Value&) { return true; }
bool PrefStore::persist_erase_all() { return true; }

void PrefStore::load_value(std::string key, Value value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::move(key), Entry{std::move(value), true});
    return;
  }
  // The loaded value replaces one still waiting, which then no longer counts as pending.
  if (!it->second.durable) --not_durable_;
  it->second = Entry{std::move(value), true};
}

}  // namespace nw
