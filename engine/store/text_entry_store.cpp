/*
 * Maps typed preference values to entries of a text table and back, so a store that can hold only
 * text still returns ints, floats and strings. Opening checks the format entry first, then decodes
 * the matching entries and hands them to load_value; later changes go through the persist_
 * methods, which encode one value per entry. Two flags steer this: usable_ lets writes reach the
 * table, and failing_ keeps a run of failures to one log line. The key and value codecs hold no
 * state and must stay exact inverses, or saved entries stop loading.
 */
#include "engine/store/text_entry_store.h"

#include "engine/core/log.h"
#include "engine/math/number_text.h"
#include "engine/render/font/utf8.h"

namespace nw {
namespace text_entry {
namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string to_hex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type keeps c >> 4 within 0 to 15; a negative char would index outside kHex. Byte
  // 0x4A gives "4a".
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;  // upper case is not what we write: not ours
}

std::optional<std::string> from_hex(std::string_view hex) {
  // Two digits make one byte, so an odd length cannot be whole. "4a" reads back as 4 * 16 + 10 =
  // 74, and empty input gives an empty string.
  if (hex.size() % 2) return std::nullopt;
  std::string out(hex.size() / 2, '\0');
  for (size_t i = 0; i < out.size(); ++i) {
    const int hi = hex_digit(hex[2 * i]), lo = hex_digit(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out[i] = char(hi * 16 + lo);
  }
  return out;
}

}  // namespace

bool is_plain_text(std::string_view s) {
  // The loop has no step of its own: next_codepoint moves i past what it read, and at keeps the
  // start for the comparison.
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '\0') return false;
    const size_t at = i;
    // A real U+FFFD is three bytes EF BF BD; anything else decoding to it is malformed.
    if (next_codepoint(s, i) == kReplacementChar && s.substr(at, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

// The separator records which form follows, so a plain key that happens to look like hex is not
// decoded. With prefix "p", key "61" becomes "p:61", while a lone byte 0xFF becomes "p%ff".
std::string entry_key(std::string_view prefix, std::string_view key) {
  std::string out(prefix);
  if (is_plain_text(key)) {
    out += ':';
    out += key;
  } else {
    out += '%';
    out += to_hex(key);
  }
  return out;
}

bool is_entry_name(std::string_view prefix, std::string_view name) {
  // The size test comes first because the character just after the prefix is read. That character
  // also keeps a longer prefix apart: "ab" does not claim "abc:x".
  return name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
         (name[prefix.size()] == ':' || name[prefix.size()] == '%');
}

std::optional<std::string> key_of(std::string_view prefix, std::string_view name) {
  if (!is_entry_name(prefix, name)) return std::nullopt;
  const char kind = name[prefix.size()];
  const std::string_view rest = name.substr(prefix.size() + 1);
  if (kind == ':') return std::string(rest);
  if (kind == '%') return from_hex(rest);
  return std::nullopt;
}

std::string format_key(std::string_view prefix) { return std::string(prefix) + "#format"; }

std::string encode(const PrefStore::Value& v) {
  if (const int32_t* i = std::get_if<int32_t>(&v)) return "i:" + int_text(*i);
  if (const float* f = std::get_if<float>(&v)) return "f:" + float_shortest(*f);
  const std::string& s = std::get<std::string>(v);
  // A string holding "a" and a NUL byte becomes "h:6100".
  return is_plain_text(s) ? "s:" + s : "h:" + to_hex(s);
}

std::optional<PrefStore::Value> decode(std::string_view text) {
  // Two characters are the least an entry can have: "s:" is a valid empty string, while "i:"
  // passes here and is left to parse_int.
  if (text.size() < 2 || text[1] != ':') return std::nullopt;
  const std::string_view body = text.substr(2);
  switch (text[0]) {
    case 'i': {
      int32_t i;
      if (parse_int(body, i)) return PrefStore::Value(i);
      break;
    }
    case 'f': {
      float f;
      if (parse_float_shortest(body, f)) return PrefStore::Value(f);
      break;
    }
    case 's': return PrefStore::Value(std::string(body));
    case 'h':
      if (auto bytes = from_hex(body)) return PrefStore::Value(std::move(*bytes));
      break;
  }
  return std::nullopt;
}

}  // namespace text_entry

std::unique_ptr<TextEntryStore> TextEntryStore::open(std::unique_ptr<TextTable> table, std::string prefix,
                                                     const std::string& stamp) {
  std::unique_ptr<TextEntryStore> s(new TextEntryStore(std::move(table), std::move(prefix)));
  s->load(stamp);
  return s;
}

void TextEntryStore::load(const std::string& stamp) {
  const std::string where = table_->where();
  if (!table_->available()) {
    log_printf("prefs: cannot use %s; settings will last only until the game quits", where.c_str());
    failing_ = true;  // already said; failed writes need no more lines
    return;
  }
  const std::string fkey = text_entry::format_key(prefix_);
  std::vector<std::string> ours;
  for (std::string& name : table_->keys())
    if (name == fkey || text_entry::is_entry_name(prefix_, name)) ours.push_back(std::move(name));

  // The format is settled before any entry is decoded, and the early returns leave usable_ false,
  // so nothing is written over entries that were not understood.
  if (const std::optional<std::string> format = table_->get(fkey)) {
    int32_t version = 0;
    if (parse_int(*format, version) && version > text_entry::kFormatVersion) {
      log_printf(
          "prefs: %s holds settings of a newer version of the game; leaving them alone, "
          "settings will last only until the game quits",
          where.c_str());
      failing_ = true;
      return;
    }
    if (!parse_int(*format, version) || version < 1) {
      move_aside(ours, stamp);
      if (failing_) return;
      // These names have been moved; left in the list, each would be counted as unreadable below.
      ours.clear();
    }
  }
  // The table is asked again because move_aside removes the format entry along with the rest.
  if (!table_->get(fkey) && !table_->set(fkey, int_text(text_entry::kFormatVersion))) {
    log_printf("prefs: %s refuses writes; settings will last only until the game quits", where.c_str());
    failing_ = true;
  }
  usable_ = true;

  int skipped = 0;
  for (const std::string& name : ours) {
    if (name == fkey) continue;
    // Key "a" has one canonical name, so under prefix "p" an entry "p%61" decodes to "a" but is
    // skipped, and cannot compete with "p:a".
    std::optional<std::string> key = text_entry::key_of(prefix_, name);
    std::optional<std::string> text = table_->get(name);
    std::optional<Value> value = text ? text_entry::decode(*text) : std::nullopt;
    // A key that does not sit under its own canonical name is not one we wrote.
    if (key && value && text_entry::entry_key(prefix_, *key) == name) load_value(std::move(*key), std::move(*value));
    else ++skipped;
  }
  if (skipped) log_printf("prefs: ignored %d unreadable entries in %s", skipped, where.c_str());
}

void TextEntryStore::move_aside(const std::vector<std::string>& names, const std::string& stamp) {
  const std::string aside = prefix_ + "-damaged-" + stamp;
  const std::string where = table_->where();
  for (const std::string& name : names) {
    const std::optional<std::string> text = table_->get(name);
    // Only the prefix is swapped: "p:a" becomes "p-damaged-<stamp>:a". The "-" after "p" means
    // is_entry_name will not match the copy at the next start.
    if (text && !table_->set(aside + name.substr(prefix_.size()), *text)) {
      log_printf(
          "prefs: the settings in %s are damaged and could not be moved aside; "
          "settings will last only until the game quits",
          where.c_str());
      failing_ = true;
      return;
    }
  }
  // Removal waits until the copying loop has finished, so a refused copy leaves the originals in
  // place.
  for (const std::string& name : names) table_->remove(name);
  log_printf("prefs: the settings in %s are damaged (unknown format); moved them to %s* and started empty",
             where.c_str(), aside.c_str());
}

bool TextEntryStore::write_done(bool ok, const char* what, std::string_view key) {
  if (ok) {
    // A success ends the run, so the next failure is logged again.
    failing_ = false;
    return true;
  }
  if (!failing_) {
    log_printf("prefs: could not %s \"%.*s\" in %s; keeping it in memory until the game quits", what, int(key.size()),
               key.data(), table_->where().c_str());
  }
  failing_ = true;
  return false;
}

bool TextEntryStore::persist_set(std::string_view key, const Value& value) {
  if (!usable_) return false;
  return write_done(table_->set(text_entry::entry_key(prefix_, key), text_entry::encode(value)), "save", key);
}

bool TextEntryStore::persist_erase_all() {
  if (!usable_) return false;
  bool ok = true;
  for (const std::string& name : table_->keys())
    if (text_entry::is_entry_name(prefix_, name)) ok = table_->remove(name) && ok;
  return write_done(ok, "erase", "all settings");
}

}  // namespace nw
