#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/number_text.h"
#include "engine/store/sqlite_store.h"
#include "engine/store/store_files.h"

namespace nw {
namespace {

// Marks the file as ours, so a foreign database is never mistaken for a store.
constexpr int64_t kAppId = 0x4E575046;
constexpr int64_t kSchemaVersion = 1;
// Compared verbatim with what the file holds: we are the only writer of it.
constexpr char kCreateTable[] =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
    "type INTEGER NOT NULL CHECK(type IN (1, 2, 3)), "
    "ival INTEGER, fval TEXT, sval TEXT) WITHOUT ROWID";
enum StoredType { kInt = 1, kFloat = 2, kString = 3 };

bool is_damage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a statement and hands back the first column of its first row.
int query_text(sqlite3* db, const char* sql, std::string& out) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      out.assign(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(st, 0)));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      out.clear();
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return rc;
}

int query_int(sqlite3* db, const char* sql, int64_t& out) {
  std::string text;
  const int rc = query_text(db, sql, text);
  out = std::strtoll(text.c_str(), nullptr, 10);
  return rc;
}

std::string column_string(sqlite3_stmt* st, int col) {
  const unsigned char* t = sqlite3_column_text(st, col);
  return std::string(t ? reinterpret_cast<const char*>(t) : "", size_t(sqlite3_column_bytes(st, col)));
}

// SQLite's reasons can run over lines (the integrity check lists what it
// found): one line, cut when long.
std::string one_line(std::string s) {
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  if (s.size() > 200) s = s.substr(0, 200) + "...";
  return s;
}

// A name from the file, fit for one log line: quoted, control characters
// as '?', cut when long.
std::string printable(const std::string& name) {
  std::string out = "\"";
  for (size_t i = 0; i < name.size() && i < 40; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    out += c < 0x20 || c == 0x7f ? '?' : char(c);
  }
  if (name.size() > 40) out += "...";
  return out + "\"";
}

std::string immutable_uri(const std::string& path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri += char(c);
    } else {
      uri += '%';
      uri += hex[c >> 4];
      uri += hex[c & 15];
    }
  }
  return uri + "?immutable=1";
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::string& path) {
  std::unique_ptr<SqliteStore> s(new SqliteStore(path));
  std::string why;
  OpenResult r = s->try_open(why);
  why = one_line(why);
  if (r == OpenResult::kDamaged) {
    // Whatever can still be read of our own values goes into the new store:
    // damage in one page must not cost the player the whole saved game.
    std::vector<std::pair<std::string, Value>> kept;
    s->salvage(kept);
    s->close();
    const std::string aside = store_files::move_aside(path);
    if (aside.empty()) {
      log_printf(
          "prefs: %s is damaged (%s) and could not be moved aside (%s); "
          "settings will last only until the game quits",
          path.c_str(), why.c_str(), std::strerror(errno));
      s->failing_ = true;
      return s;
    }
    std::string damage = why;
    r = s->try_open(why);
    why = one_line(why);
    size_t rewritten = 0;
    if (r == OpenResult::kOk)
      for (auto& [key, value] : kept) {
        if (std::holds_alternative<int32_t>(value)) rewritten += s->set_int(key, std::get<int32_t>(value));
        else if (std::holds_alternative<float>(value)) rewritten += s->set_float(key, std::get<float>(value));
        else rewritten += s->set_string(key, std::move(std::get<std::string>(value)));
      }
    if (kept.empty())
      log_printf("prefs: %s is damaged (%s); moved it to %s and started an empty store", path.c_str(), damage.c_str(),
                 aside.c_str());
    else
      log_printf(
          "prefs: %s is damaged (%s); moved it to %s and started a new store with the %zu saved values that "
          "could still be read (%zu written)",
          path.c_str(), damage.c_str(), aside.c_str(), kept.size(), rewritten);
  }
  if (r != OpenResult::kOk) {
    s->close();
    log_printf("prefs: cannot use %s (%s); settings will last only until the game quits", path.c_str(), why.c_str());
    s->failing_ = true;  // already said; failed writes need no more lines
  }
  return s;
}

SqliteStore::~SqliteStore() {
  // The last chance for changes a full disk refused earlier.
  if (db_ && !flush())
    log_printf("prefs: %zu change%s could not be saved to %s before quitting", pending(), pending() == 1 ? "" : "s",
               path_.c_str());
  close();
}

SqliteStore::OpenResult SqliteStore::try_open(std::string& why) {
  why.clear();
  const std::string dir = store_files::parent_dir(path_);
  if (!store_files::make_dirs(dir)) {
    why = "cannot create " + dir + ": " + std::strerror(errno);
    return OpenResult::kFailed;
  }
  // Created here rather than by SQLite, whose new files follow the umask.
  if (!store_files::exists(path_) && !store_files::create_private_file(path_) && errno != EEXIST) {
    why = std::string("cannot create the file: ") + std::strerror(errno);
    return OpenResult::kFailed;
  }
  // A file left readable by others (an older game, a copy) is made private;
  // SQLite gives its WAL and index the database file's mode.
  for (const char* side : {"", "-wal", "-shm"}) store_files::make_private(path_ + side);

  // The usual way first. A full disk has no room for the WAL's shared index:
  // the exclusive way keeps that index in memory and still reads (and
  // replays) the WAL, and writes work again once there is space. A
  // read-only place allows neither: read the file as an unchanging one.
  OpenResult r = OpenResult::kFailed;
  for (Access access : {Access::kShared, Access::kExclusive, Access::kImmutable}) {
    std::string reason;
    r = connect(access, reason);
    if (why.empty()) why = reason;  // the first reason is the one worth reading
    if (r != OpenResult::kFailed) break;
    close();
  }
  if (r != OpenResult::kOk) return r;
  if (OpenResult s = check_schema(why); s != OpenResult::kOk) return s;
  if (!prepare(why)) return OpenResult::kFailed;
  load_all();
  return OpenResult::kOk;
}

SqliteStore::OpenResult SqliteStore::connect(Access access, std::string& why) {
  const bool immutable = access == Access::kImmutable;
  const int flags = immutable ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE;
  int rc = sqlite3_open_v2(immutable ? immutable_uri(path_).c_str() : path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    return OpenResult::kFailed;
  }
  sqlite3_extended_result_codes(db_, 1);
  // The file is outside input: nothing in it may run code or change the
  // schema behind the game's back. Triggers and views the game never made
  // stay inert until they are dropped (check_schema).
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  sqlite3_busy_timeout(db_, 2000);
  if (access == Access::kExclusive) sqlite3_exec(db_, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);

  std::string check;
  rc = query_text(db_, "PRAGMA integrity_check", check);
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return is_damage(rc) ? OpenResult::kDamaged : OpenResult::kFailed;
  }
  if (check != "ok") {
    why = "integrity check: " + check;
    return OpenResult::kDamaged;
  }
  return OpenResult::kOk;
}

SqliteStore::OpenResult SqliteStore::check_schema(std::string& why) {
  int64_t app_id = 0, version = 0, objects = 0;
  int rc = query_int(db_, "PRAGMA application_id", app_id);
  if (rc == SQLITE_OK) rc = query_int(db_, "PRAGMA user_version", version);
  if (rc == SQLITE_OK) rc = query_int(db_, "SELECT count(*) FROM sqlite_master", objects);
  if (rc != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return is_damage(rc) ? OpenResult::kDamaged : OpenResult::kFailed;
  }
  const bool fresh = app_id == 0 && version == 0 && objects == 0;
  if (!fresh) {
    if (app_id != kAppId) {
      why = "not a preference store";
      return OpenResult::kDamaged;
    }
    if (version > kSchemaVersion) {  // a newer game's store: leave it alone
      why = "written by a newer version of the game";
      return OpenResult::kFailed;
    }
    std::string sql;
    rc = query_text(db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", sql);
    if (rc != SQLITE_OK || version != kSchemaVersion || sql != kCreateTable) {
      why = "unexpected schema";
      return OpenResult::kDamaged;
    }
    drop_foreign_objects();
  }

  // The WAL with a full sync on every commit is what makes each write
  // survive a crash or power loss once the call returns.
  std::string mode;
  if (query_text(db_, "PRAGMA journal_mode = WAL", mode) != SQLITE_OK || mode != "wal") {
    if (!sqlite3_db_readonly(db_, "main"))
      log_printf("prefs: %s could not switch to WAL (%s); using the rollback journal", path_.c_str(), mode.c_str());
  }
  sqlite3_exec(db_, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);

  if (fresh) {
    const std::string create = std::string("BEGIN IMMEDIATE; ") + kCreateTable +
                               "; PRAGMA application_id = " + std::to_string(kAppId) +
                               "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT";
    if (sqlite3_exec(db_, create.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
      why = std::string("cannot create the table: ") + sqlite3_errmsg(db_);
      sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
      return OpenResult::kFailed;
    }
  }
  return OpenResult::kOk;
}

void SqliteStore::drop_foreign_objects() {
  // Everything but the prefs table is foreign: the game makes nothing else
  // (SQLite's own sqlite_* objects aside, which nobody can plant by hand).
  std::vector<std::pair<std::string, std::string>> found;  // type, name
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_,
                         "SELECT type, name FROM sqlite_master WHERE name <> 'prefs' AND name NOT LIKE 'sqlite\\_%' "
                         "ESCAPE '\\' AND type IN ('table', 'view', 'trigger', 'index')",
                         -1, &st, nullptr) != SQLITE_OK)
    return;
  while (sqlite3_step(st) == SQLITE_ROW) found.emplace_back(column_string(st, 0), column_string(st, 1));
  sqlite3_finalize(st);
  if (found.empty()) return;

  std::string list;
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const auto& [type, name] : found) {
    // Names come from the file: quoted as identifiers, never spliced.
    char* sql = sqlite3_mprintf("DROP %s IF EXISTS \"%w\"",
                                type == "table"     ? "TABLE"
                                : type == "view"    ? "VIEW"
                                : type == "trigger" ? "TRIGGER"
                                                    : "INDEX",
                                name.c_str());
    ok = ok && sql && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_free(sql);
    if (!list.empty()) list += ", ";
    list += type + " " + printable(name);
  }
  ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  log_printf("prefs: %s held %zu object%s the game did not create (%s); %s, the saved values kept", path_.c_str(),
             found.size(), found.size() == 1 ? "" : "s", list.c_str(),
             ok ? "dropped them" : "could not drop them (they stay inert)");
}

bool SqliteStore::prepare(std::string& why) {
  const char* put = "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)";
  if (sqlite3_prepare_v3(db_, put, -1, SQLITE_PREPARE_PERSISTENT, &put_, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &erase_, nullptr) != SQLITE_OK) {
    why = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

int SqliteStore::read_rows(std::vector<std::pair<std::string, Value>>& out) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, type, ival, fval, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK) return 0;
  int skipped = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::string key = column_string(st, 0);
    const int type = sqlite3_column_int(st, 1);
    if (type == kInt && sqlite3_column_type(st, 2) == SQLITE_INTEGER) {
      const int64_t v = sqlite3_column_int64(st, 2);
      if (v >= INT32_MIN && v <= INT32_MAX) {
        out.emplace_back(std::move(key), Value(int32_t(v)));
        continue;
      }
    } else if (type == kFloat && sqlite3_column_type(st, 3) == SQLITE_TEXT) {
      float f;
      if (parse_float_shortest(column_string(st, 3), f)) {  // the shortest exact text
        out.emplace_back(std::move(key), Value(f));
        continue;
      }
    } else if (type == kString && sqlite3_column_type(st, 4) == SQLITE_TEXT) {
      out.emplace_back(std::move(key), Value(column_string(st, 4)));
      continue;
    }
    ++skipped;
  }
  sqlite3_finalize(st);
  return skipped;
}

void SqliteStore::load_all() {
  std::vector<std::pair<std::string, Value>> rows;
  const int skipped = read_rows(rows);
  for (auto& [key, value] : rows) load_value(std::move(key), std::move(value));
  if (skipped) log_printf("prefs: ignored %d unreadable entries in %s", skipped, path_.c_str());
}

void SqliteStore::salvage(std::vector<std::pair<std::string, Value>>& out) {
  // Only from a file that is one of ours; rows stop at the first bad page.
  int64_t app_id = 0;
  if (!db_ || query_int(db_, "PRAGMA application_id", app_id) != SQLITE_OK || app_id != kAppId) return;
  read_rows(out);
}

void SqliteStore::close() {
  sqlite3_finalize(put_);
  sqlite3_finalize(erase_);
  put_ = erase_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteStore::write_done(int rc, const char* what, std::string_view key) {
  if (rc == SQLITE_DONE) {
    if (!in_transaction_) failing_ = false;  // durable only at the commit
    return true;
  }
  if (!failing_) {
    log_printf(
        "prefs: could not %s \"%.*s\" in %s (%s); keeping it in memory and trying again at the next change "
        "and at quit",
        what, int(key.size()), key.data(), path_.c_str(), sqlite3_errmsg(db_));
  }
  failing_ = true;
  return false;
}

bool SqliteStore::persist_set(std::string_view key, const Value& value) {
  if (!db_) return false;
  sqlite3_bind_text(put_, 1, key.empty() ? "" : key.data(), int(key.size()), SQLITE_STATIC);
  std::string float_text;
  if (const int32_t* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(put_, 2, kInt);
    sqlite3_bind_int(put_, 3, *i);
  } else if (const float* f = std::get_if<float>(&value)) {
    float_text = float_shortest(*f);
    sqlite3_bind_int(put_, 2, kFloat);
    sqlite3_bind_text(put_, 4, float_text.data(), int(float_text.size()), SQLITE_STATIC);
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_int(put_, 2, kString);
    sqlite3_bind_text(put_, 5, s.data(), int(s.size()), SQLITE_STATIC);
  }
  const bool ok = write_done(sqlite3_step(put_), "save", key);
  sqlite3_reset(put_);
  sqlite3_clear_bindings(put_);
  return ok;
}

bool SqliteStore::persist_erase_all() {
  if (!db_) return false;
  const bool ok = write_done(sqlite3_step(erase_), "erase", "all settings");
  sqlite3_reset(erase_);
  return ok;
}

// Several changes in one transaction: the full sync happens once, at the
// commit, and a crash before it leaves none of them.
bool SqliteStore::persist_begin() {
  if (!db_) return false;
  const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return write_done(rc, "start saving", "several settings");
  in_transaction_ = true;
  return true;
}

bool SqliteStore::persist_commit() {
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  in_transaction_ = false;
  return write_done(rc == SQLITE_OK ? SQLITE_DONE : rc, "save", "several settings");
}

void SqliteStore::persist_rollback() {
  in_transaction_ = false;
  // A failed statement may have ended the transaction already.
  if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace nw
