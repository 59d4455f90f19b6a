#pragma once
// A preference store on a table of text entries (the browser's local
// storage), with the desktop store's typed behaviour and damage handling.
//
// One entry per key, under a prefix that keeps the game's entries apart from
// anything else the table holds:
//   "<prefix>:<key>"       the key as it is (UTF-8 without NUL bytes), or
//   "<prefix>%<hex>"       the key's bytes in hex when it is not such text;
// its value names the type first:
//   "i:<decimal int32>"    "f:<shortest float text>" ("nan", "inf", "-inf" too)
//   "s:<UTF-8 text>"       "h:<hex bytes>" for a string that is not UTF-8
// and "<prefix>#format" holds the layout's version, "1".
//
// Opening never fails and never crashes the game:
// - an entry that does not read back (unknown type, bad number, bad hex) is
//   ignored with one log line, like a bad row of the desktop store; the next
//   write of its key replaces it;
// - a format entry that is not a version number means the entries are not
//   ours to read: they are moved aside under "<prefix>-damaged-<stamp>" and the
//   store starts empty, saying so in one line;
// - a newer format is left alone: the store works from memory only (every
//   write returns false), saying so in one line;
// - a table that cannot be used at all (storage switched off) leaves the
//   store in memory only, the same way.
// A write the table refuses (full) returns false with one log line per run
// of failures; the value stays readable until the game quits.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/pref_store.h"

namespace nw {

// A key -> text table: the browser's local storage, or a map in tests.
class TextTable {
 public:
  virtual ~TextTable() = default;
  // False when the table cannot be read or written at all.
  virtual bool available() const = 0;
  virtual std::vector<std::string> keys() const = 0;
  virtual std::optional<std::string> get(const std::string& key) const = 0;
  // False when the table refused the write (full, switched off).
  virtual bool set(const std::string& key, const std::string& value) = 0;
  virtual bool remove(const std::string& key) = 0;
  // For log lines: "the browser's local storage".
  virtual std::string where() const = 0;
};

// The text forms, exposed for tests and tools.
namespace text_entry {
inline constexpr int kFormatVersion = 1;
std::string entry_key(std::string_view prefix, std::string_view key);
// True for names of this prefix's key entries, readable or not.
bool is_entry_name(std::string_view prefix, std::string_view name);
// The key an entry name stands for; nullopt for names that are not entries
// of this prefix (or hold bad hex).
std::optional<std::string> key_of(std::string_view prefix, std::string_view name);
std::string format_key(std::string_view prefix);
std::string encode(const PrefStore::Value& v);
std::optional<PrefStore::Value> decode(std::string_view text);
// True for UTF-8 text without NUL bytes (what a table key or value can carry).
bool is_plain_text(std::string_view s);
}  // namespace text_entry

class TextEntryStore : public PrefStore {
 public:
  // `stamp` names the aside prefix of damaged entries (a time, in practice).
  static std::unique_ptr<TextEntryStore> open(std::unique_ptr<TextTable> table, std::string prefix,
                                              const std::string& stamp);
  ~TextEntryStore() override = default;

  // False when the store keeps nothing between runs (see above).
  bool persistent() const { return usable_; }

 protected:
  bool persist_set(std::string_view key, const Value& value) override;
  bool persist_erase_all() override;

 private:
  TextEntryStore(std::unique_ptr<TextTable> table, std::string prefix)
      : table_(std::move(table)), prefix_(std::move(prefix)) {}
  void load(const std::string& stamp);
  void move_aside(const std::vector<std::string>& names, const std::string& stamp);
  bool write_done(bool ok, const char* what, std::string_view key);

  std::unique_ptr<TextTable> table_;
  std::string prefix_;
  bool usable_ = false;
  bool failing_ = false;  // inside a run of failed writes (already logged)
};

}  // namespace nw
