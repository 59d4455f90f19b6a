/*
 * Backs TextEntryStore with the browser's localStorage. JavaScript shims catch storage exceptions
 * and return 0 or a null pointer, which LocalStorageTable turns into false, nullopt or an empty
 * list. Text from the browser arrives as UTF-8 in a malloc'ed buffer that take() copies and frees.
 */
#include <emscripten.h>

#include <cstdlib>
#include <ctime>

#include "engine/store/local_storage_store.h"

namespace nw {
namespace {

// Every call is wrapped: storage may be switched off (the page's settings,
// some private windows), and a full storage throws on setItem.
// clang-format off
EM_JS(int, nw_storage_available, (), {
  try {
    // Only the access matters, as blocked storage throws here; the value is ignored, so a missing
    // key still counts as available.
    window.localStorage.getItem('nitroway#probe');
    return 1;
  } catch (e) { return 0; }
});

EM_JS(int, nw_storage_length, (), {
  try {
    return window.localStorage.length;
  } catch (e) { return 0; }
});

// A malloc'ed UTF-8 copy (the caller frees it), or 0 when there is none.
EM_JS(char*, nw_storage_text, (int kind, const char* key, int index), {
  var text = null;
  try {
    // kind 0 fetches the name of the entry at index and ignores key; any other kind fetches the
    // value under key and ignores index.
    text = kind == 0 ? window.localStorage.key(index) : window.localStorage.getItem(UTF8ToString(key));
  } catch (e) {}
  if (text === null) return 0;
  var n = lengthBytesUTF8(text) + 1;
  var out = _malloc(n);
  stringToUTF8(text, out, n);
  return out;
});

EM_JS(int, nw_storage_set, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) { return 0; }
});

EM_JS(int, nw_storage_remove, (const char* key), {
  try {
    window.localStorage.removeItem(UTF8ToString(key));
    return 1;
  } catch (e) { return 0; }
});
// clang-format on

std::optional<std::string> take(char* text) {
  // Null stands for a missing entry or a storage error; an entry holding an empty string comes
  // back as an empty string, not nullopt.
  if (!text) return std::nullopt;
  std::string s(text);
  std::free(text);
  return s;
}

class LocalStorageTable final : public TextTable {
 public:
  bool available() const override { return nw_storage_available() != 0; }
  std::vector<std::string> keys() const override {
    std::vector<std::string> out;
    // Lists the whole storage of the page's origin, other prefixes included; an entry gone by the
    // time its index is read is skipped.
    const int n = nw_storage_length();
    for (int i = 0; i < n; ++i)
      if (auto k = take(nw_storage_text(0, nullptr, i))) out.push_back(std::move(*k));
    return out;
  }
  std::optional<std::string> get(const std::string& key) const override {
    return take(nw_storage_text(1, key.c_str(), 0));
  }
  bool set(const std::string& key, const std::string& value) override {
    return nw_storage_set(key.c_str(), value.c_str()) != 0;
  }
  bool remove(const std::string& key) override { return nw_storage_remove(key.c_str()) != 0; }
  std::string where() const override { return "the browser's local storage"; }
};

std::string time_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

std::unique_ptr<TextEntryStore> open_local_storage_store(const std::string& prefix) {
  return TextEntryStore::open(std::make_unique<LocalStorageTable>(), prefix, time_stamp());
}

}  // namespace nw
