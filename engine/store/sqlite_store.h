#pragma once
// The desktop preference store: one SQLite file (WAL, synchronous=FULL), each
// write its own transaction, durable when the setter returns.
//
// The file is outside input. It is opened with SQLite's defensive settings
// (no schema writes, untrusted schema, triggers and views off), the file and
// its WAL are made private (0600) if they were not, and every table, view,
// trigger and index the game did not create is dropped, with one log line;
// the saved values stay.
//
// Opening never fails and never crashes the game:
// - a file that is not a valid store (fails the integrity check, or holds a
//   foreign schema) is moved aside as "<file>.damaged-<YYYYmmdd-HHMMSS>", one
//   log line says so, and the store starts with whatever values of ours could
//   still be read from it (none from a truncated, zeroed or foreign file);
// - a store on a full disk is opened in exclusive mode (the WAL's index in
//   memory), one on a read-only disk as an unchanging file: the saved game is
//   read either way, and writes fail until there is space;
// - a file that cannot be opened or created at all leaves the store working
//   from memory only (persistent() is false, every write returns false);
// - failed writes return false with one log line per run of failures; the
//   values stay readable and are written again at the next change and when
//   the store closes (see PrefStore).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/pref_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace nw {

class SqliteStore : public PrefStore {
 public:
  // `path` is the database file; missing directories are created (0700) and
  // a new file gets mode 0600.
  static std::unique_ptr<SqliteStore> open(const std::string& path);
  ~SqliteStore() override;

  // True while a database is open (writes may still fail, e.g. read-only).
  bool persistent() const { return db_ != nullptr; }
  const std::string& path() const { return path_; }

 protected:
  bool persist_set(std::string_view key, const Value& value) override;
  bool persist_erase_all() override;
  bool persist_begin() override;
  bool persist_commit() override;
  void persist_rollback() override;

 private:
  enum class OpenResult { kOk, kDamaged, kFailed };
  enum class Access { kShared, kExclusive, kImmutable };
  explicit SqliteStore(std::string path) : path_(std::move(path)) {}
  OpenResult try_open(std::string& why);
  OpenResult connect(Access access, std::string& why);
  OpenResult check_schema(std::string& why);
  void drop_foreign_objects();
  bool prepare(std::string& why);
  // Reads every well-formed row of the prefs table; returns how many were not.
  int read_rows(std::vector<std::pair<std::string, Value>>& out);
  void load_all();
  // The values of a damaged file of ours that can still be read.
  void salvage(std::vector<std::pair<std::string, Value>>& out);
  void close();
  bool write_done(int rc, const char* what, std::string_view key);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  bool failing_ = false;  // inside a run of failed writes (already logged)
  bool in_transaction_ = false;
};

}  // namespace nw
