// The browser store's read path on any local-storage contents: the input is
// split into entries (one a line, name and value at the first tab), the
// store opens on them, and whatever they held it never crashes, and a value
// written to it reads back in memory and from the table it wrote to.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/text_entry_store.h"
#include "fuzz/fuzz_target.h"

namespace {

class FuzzTable final : public nw::TextTable {
 public:
  explicit FuzzTable(std::map<std::string, std::string>& m) : m_(m) {}
  bool available() const override { return true; }
  std::vector<std::string> keys() const override {
    std::vector<std::string> out;
    for (const auto& [k, v] : m_) out.push_back(k);
    return out;
  }
  std::optional<std::string> get(const std::string& key) const override {
    auto it = m_.find(key);
    if (it == m_.end()) return std::nullopt;
    return it->second;
  }
  bool set(const std::string& key, const std::string& value) override {
    m_[key] = value;
    return true;
  }
  bool remove(const std::string& key) override { return m_.erase(key) > 0; }
  std::string where() const override { return "the fuzzed table"; }

 private:
  std::map<std::string, std::string>& m_;
};

}  // namespace

NW_FUZZ_TARGET(local_storage_fuzz) {
  std::map<std::string, std::string> entries;
  std::string_view in(reinterpret_cast<const char*>(data), size);
  while (!in.empty()) {
    const size_t nl = in.find('\n');
    const std::string_view line = in.substr(0, nl);
    in = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
    const size_t tab = line.find('\t');
    entries[std::string(line.substr(0, tab))] = tab == std::string_view::npos ? "" : std::string(line.substr(tab + 1));
  }
  {
    auto s = nw::TextEntryStore::open(std::make_unique<FuzzTable>(entries), "nitroway", "20261224-000000");
    size_t n = 0;
    s->each([&n](const std::string&, const nw::PrefStore::Value&) { ++n; });
    if (n != s->size()) std::abort();
    const bool durable = s->set_int("TotalCoins", 1234);
    if (s->get_int("TotalCoins") != 1234) std::abort();
    if (durable && s->persistent()) {
      auto again = nw::TextEntryStore::open(std::make_unique<FuzzTable>(entries), "nitroway", "20261224-000001");
      if (again->get_int("TotalCoins") != 1234) std::abort();
    }
  }
  nw::drain_log();
  return 0;
}
