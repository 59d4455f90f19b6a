// The preference store against a hostile or failing file system: planted
// schema objects, loose permissions, full disks at start and mid-game, and
// changes that must reach the disk as soon as it takes them again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "tests/temp_folder.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> store_log() {
  std::vector<std::string> out;
  for (std::string& line : drain_log())
    if (line.rfind("prefs:", 0) == 0) out.push_back(std::move(line));
  return out;
}

int file_mode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

void exec(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

std::vector<std::string> schema_names(const std::string& path) {
  sqlite3* db = nullptr;
  std::vector<std::string> out;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return out;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT type || ' ' || name FROM sqlite_master ORDER BY 1", -1, &st, nullptr);
  while (sqlite3_step(st) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// The kernel refuses to grow any file past `bytes` while this lives: from
// SQLite's side that is a full disk. Applies to root as well.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    old_handler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit saved_{};
  void (*old_handler_)(int) = nullptr;
};

class StoreSafety : public ::testing::Test {
 protected:
  void SetUp() override { drain_log(); }
  std::unique_ptr<SqliteStore> open() { return SqliteStore::open(path_); }
  nwtest::TempFolder folder_{"nw_store_safety"};
  const std::string dir_ = folder_.path(), path_ = folder_.file("prefs.sqlite");
};

TEST_F(StoreSafety, ObjectsPlantedInTheFileAreDroppedAndTheValuesKept) {
  {
    auto s = open();
    ASSERT_TRUE(s->set_int("TotalCoins", 250));
    ASSERT_TRUE(s->set_string("BikeSpeed1", "0.3|0.4|0.5"));
  }
  // A trigger that rewrites the coins behind the game, a view, a table and
  // an index of someone else's, one with a name made to break a query.
  exec(path_,
       "CREATE TRIGGER steal AFTER INSERT ON prefs BEGIN UPDATE prefs SET ival = 0 WHERE key = 'TotalCoins'; END;"
       "CREATE TRIGGER \"odd\"\"; DROP TABLE prefs; --\" BEFORE DELETE ON prefs BEGIN SELECT 1; END;"
       "CREATE VIEW peek AS SELECT * FROM prefs;"
       "CREATE TABLE extra(x); INSERT INTO extra VALUES(1);"
       "CREATE INDEX by_type ON prefs(type);");
  drain_log();

  auto s = open();
  ASSERT_TRUE(s->persistent());
  EXPECT_EQ(s->get_int("TotalCoins"), 250);
  EXPECT_EQ(s->get_string("BikeSpeed1"), "0.3|0.4|0.5");
  const auto log = store_log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("5 objects the game did not create"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("trigger \"steal\""), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("dropped them"), std::string::npos) << log[0];

  ASSERT_TRUE(s->set_int("TotalCoins", 1250));
  ASSERT_TRUE(s->set_int("MagnetCount", 1));
  ASSERT_TRUE(s->erase_all());
  ASSERT_TRUE(s->set_int("TotalCoins", 40));
  s.reset();
  EXPECT_EQ(schema_names(path_), std::vector<std::string>{"table prefs"});
  s = open();
  EXPECT_EQ(s->get_int("TotalCoins"), 40);
  EXPECT_TRUE(store_log().empty()) << "a clean store says nothing";
}

TEST_F(StoreSafety, TriggersDoNotFireEvenWhereTheyCannotBeDropped) {
  {
    auto s = open();
    ASSERT_TRUE(s->set_int("TotalCoins", 250));
  }
  exec(path_, "CREATE TRIGGER steal AFTER UPDATE ON prefs BEGIN UPDATE prefs SET ival = 0; END;");
  ::chmod(path_.c_str(), 0400);
  ::chmod(dir_.c_str(), 0500);
  drain_log();
  {
    auto s = open();
    EXPECT_EQ(s->get_int("TotalCoins"), 250);
  }
  ::chmod(dir_.c_str(), 0700);
  ::chmod(path_.c_str(), 0600);
  if (::geteuid() == 0) return;  // root writes anyway; the next open drops it
  EXPECT_FALSE(store_log().empty());
}

// Found by the fuzzer: a wrong free-page count in the header passes the
// check at open, but freeing pages (dropping the planted objects) makes the
// next open see the damage. The coins written in between must survive it.
TEST_F(StoreSafety, ValuesOfADamagedStoreThatCanStillBeReadAreKept) {
  {
    auto s = open();
    ASSERT_TRUE(s->set_int("TotalCoins", 250));
    ASSERT_TRUE(s->set_string("BikeSpeed1", "0.3|0.4|0.5"));
  }
  exec(path_,
       "PRAGMA journal_mode = DELETE; CREATE TRIGGER t AFTER INSERT ON prefs BEGIN SELECT 1; END;"
       "CREATE VIEW v AS SELECT * FROM prefs;");
  {
    std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(36);
    f.write("\xf5\xff\xff\xff", 4);  // total free pages
  }
  {
    auto s = open();
    ASSERT_TRUE(s->set_int("TotalCoins", 1234));
  }
  drain_log();
  auto s = open();
  EXPECT_EQ(s->get_int("TotalCoins"), 1234);
  EXPECT_EQ(s->get_string("BikeSpeed1"), "0.3|0.4|0.5");
  const auto log = store_log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("is damaged"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("2 saved values"), std::string::npos) << log[0];
  EXPECT_EQ(log[0].find('\n'), std::string::npos) << "one line, whatever SQLite's reason holds";
  s.reset();
  s = open();
  EXPECT_EQ(s->get_int("TotalCoins"), 1234) << "the new store holds them for good";
  EXPECT_TRUE(store_log().empty());
}

// Truncated, zero-filled or garbage files: moved aside, one log line, and a
// store with nothing but what could still be read of ours (every value kept
// being the one that was saved).
TEST_F(StoreSafety, TruncatedZeroedOrGarbageFilesAreMovedAsideWithOneLine) {
  const auto saved_game = [this] {
    auto s = open();
    for (int i = 0; i < 300; ++i) s->set_string("key" + std::to_string(i), std::string(40, char('a' + i % 26)));
    s->set_int("TotalCoins", 4200);
  };
  const auto cut = [this](double fraction) {
    std::string bytes;
    {
      std::ifstream in(path_, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        << bytes.substr(0, size_t(double(bytes.size()) * fraction));
  };
  const struct {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"cut to 100 bytes", [&] { cut(100.0 / double(fs::file_size(path_))); }},
      {"cut in half", [&] { cut(0.5); }},
      {"zero-filled", [&] { std::ofstream(path_, std::ios::binary | std::ios::trunc) << std::string(16384, '\0'); }},
      {"garbage",
       [&] {
         std::string g(20000, '\0');
         for (size_t i = 0; i < g.size(); ++i) g[i] = char((i * 2654435761u) >> 13);
         std::ofstream(path_, std::ios::binary | std::ios::trunc) << g;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    saved_game();
    c.damage();
    drain_log();
    auto s = open();
    ASSERT_TRUE(s->persistent());
    const auto log = store_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("is damaged"), std::string::npos) << log[0];
    size_t copies = 0;
    for (const auto& e : fs::directory_iterator(dir_))
      copies += e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(copies, 1u);
    s->each([](const std::string& key, const PrefStore::Value& v) {
      if (key == "TotalCoins") EXPECT_EQ(std::get<int32_t>(v), 4200);
      else EXPECT_EQ(std::get<std::string>(v).size(), 40u) << key;
    });
    EXPECT_TRUE(s->set_int("works", 1));
    s.reset();
    EXPECT_EQ(open()->get_int("works"), 1);
    EXPECT_TRUE(store_log().empty());
  }
}

// A batch is one transaction on the disk: killed before it ends, none of it
// is there; killed right after, all of it.
TEST_F(StoreSafety, ABatchKilledHalfWayLeavesNoneOfIt) {
  {
    auto s = open();
    ASSERT_TRUE(s->set_int("TotalCoins", 5000));
  }
  for (bool finish : {false, true}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto s = SqliteStore::open(path_);
      PrefStore::Batch b(*s);
      s->set_int("TotalCoins", 4000);
      s->set_int("isBIKE1Purchased", 1);
      if (finish && !b.commit()) ::_exit(1);
      ::kill(::getpid(), SIGKILL);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child's batch failed";
    auto s = open();
    EXPECT_EQ(s->get_int("TotalCoins"), finish ? 4000 : 5000) << finish;
    EXPECT_EQ(s->get_int("isBIKE1Purchased"), finish ? 1 : 0) << finish;
  }
}

TEST_F(StoreSafety, AStoreFileOthersCanReadIsMadePrivate) {
  {
    auto s = open();
    ASSERT_TRUE(s->set_int("k", 1));
  }
  ::chmod(path_.c_str(), 0644);
  {
    auto s = open();
    EXPECT_EQ(s->get_int("k"), 1);
    EXPECT_EQ(file_mode(path_), 0600);
    ASSERT_TRUE(s->set_int("k", 2));
    EXPECT_EQ(file_mode(path_ + "-wal"), 0600);
  }
  // A WAL and index left loose by a crash are tightened too.
  exec(path_, "PRAGMA journal_mode = WAL");
  for (const char* side : {"", "-wal", "-shm"})
    if (fs::exists(path_ + side)) ::chmod((path_ + side).c_str(), 0664);
  auto s = open();
  for (const char* side : {"", "-wal", "-shm"}) {
    if (fs::exists(path_ + side)) { EXPECT_EQ(file_mode(path_ + side), 0600) << side; }
  }
}

TEST_F(StoreSafety, ADiskFullAtStartStillReadsTheSavedGame) {
  {
    auto s = open();
    ASSERT_TRUE(s->set_int("TotalCoins", 4200));
    ASSERT_TRUE(s->set_int("isBIKE1Purchased", 1));
  }
  ASSERT_FALSE(fs::exists(path_ + "-shm")) << "a clean close leaves no index";
  std::unique_ptr<SqliteStore> s;
  {
    // No file may grow: the WAL's shared index cannot even be sized.
    FullDisk full(0);
    drain_log();
    s = open();
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->get_int("TotalCoins"), 4200) << "the saved game is read, not replaced by an empty one";
    EXPECT_EQ(s->get_int("isBIKE1Purchased"), 1);
    EXPECT_FALSE(s->set_int("TotalCoins", 4300));
    EXPECT_EQ(s->get_int("TotalCoins"), 4300);
    EXPECT_EQ(s->pending(), 1u);
  }
  // Space again: the next change writes the earlier one too.
  EXPECT_TRUE(s->set_int("BestScore", 77));
  EXPECT_EQ(s->pending(), 0u);
  s.reset();
  s = open();
  EXPECT_EQ(s->get_int("TotalCoins"), 4300);
  EXPECT_EQ(s->get_int("BestScore"), 77);
}

TEST_F(StoreSafety, ChangesAFullDiskRefusedAreWrittenAtTheNextChangeAndAtQuit) {
  auto s = open();
  ASSERT_TRUE(s->set_int("TotalCoins", 100));
  {
    FullDisk full(fs::file_size(path_ + "-wal"));
    EXPECT_FALSE(s->set_int("TotalCoins", 350));  // coins of a ride
    EXPECT_FALSE(s->set_int("BestScore", 900));
    EXPECT_EQ(s->pending(), 2u);
    EXPECT_FALSE(s->flush());
  }
  EXPECT_EQ(store_log().size(), 1u) << "one line for the run of failures";
  EXPECT_TRUE(s->set_int("VR", 0));  // any later change carries the pending ones
  EXPECT_EQ(s->pending(), 0u);
  {
    FullDisk full(fs::file_size(path_ + "-wal"));
    EXPECT_FALSE(s->set_int("TotalCoins", 600));
  }
  s.reset();  // quitting writes what is still pending
  s = open();
  EXPECT_EQ(s->get_int("TotalCoins"), 600);
  EXPECT_EQ(s->get_int("BestScore"), 900);
}

// The order the backend sees: a pending erase before anything written after
// it, the change being made before the older pending ones, and several
// pending changes in one transaction.
class Journaling : public PrefStore {
 public:
  bool fail = false;
  std::vector<std::string> calls;

 protected:
  bool persist_set(std::string_view key, const Value&) override {
    calls.push_back(std::string(fail ? "refused " : "set ") + std::string(key));
    return !fail;
  }
  bool persist_erase_all() override {
    calls.push_back(fail ? "refused erase" : "erase");
    return !fail;
  }
  bool persist_begin() override {
    calls.push_back("begin");
    return true;
  }
  bool persist_commit() override {
    calls.push_back(fail_commit ? "refused commit" : "commit");
    return !fail_commit;
  }
  void persist_rollback() override { calls.push_back("rollback"); }

 public:
  bool fail_commit = false;
};

TEST(PrefStorePending, RetriesKeepTheOrderThatMakesTheDiskMatchTheGame) {
  Journaling s;
  EXPECT_TRUE(s.set_int("a", 1));
  s.fail = true;
  EXPECT_FALSE(s.erase_all());
  EXPECT_FALSE(s.set_int("b", 2)) << "after a pending erase nothing is written ahead of it";
  EXPECT_EQ(s.pending(), 2u);
  s.fail = false;
  s.calls.clear();
  EXPECT_TRUE(s.set_int("c", 3));
  EXPECT_EQ(s.calls, (std::vector<std::string>{"begin", "erase", "set c", "set b", "commit"}));
  EXPECT_EQ(s.pending(), 0u);
  s.calls.clear();
  EXPECT_TRUE(s.set_int("c", 3));
  EXPECT_TRUE(s.flush());
  EXPECT_TRUE(s.calls.empty()) << "nothing pending, nothing written";
  EXPECT_FALSE(s.has("a"));
  EXPECT_EQ(s.get_int("b"), 2);
}

TEST(PrefStorePending, TheSameValueAfterAFailureIsWrittenNotSkipped) {
  Journaling s;
  s.fail = true;
  EXPECT_FALSE(s.set_int("coins", 10));
  s.fail = false;
  s.calls.clear();
  EXPECT_TRUE(s.set_int("coins", 10));
  EXPECT_EQ(s.calls, std::vector<std::string>{"set coins"});
  EXPECT_EQ(s.pending(), 0u);
}

TEST(PrefStoreBatch, ChangesLandTogetherInOneTransactionOrStayPending) {
  Journaling s;
  {
    PrefStore::Batch outer(s);
    EXPECT_TRUE(s.set_int("TotalCoins", 750));
    {
      PrefStore::Batch inner(s);
      EXPECT_TRUE(s.set_int("isBIKE1Purchased", 1));
    }
    EXPECT_TRUE(s.calls.empty()) << "nothing before the outermost batch ends";
    EXPECT_EQ(s.get_int("TotalCoins"), 750) << "but the game reads the new values at once";
    EXPECT_TRUE(outer.commit());
  }
  EXPECT_EQ(s.calls, (std::vector<std::string>{"begin", "set TotalCoins", "set isBIKE1Purchased", "commit"}));
  EXPECT_EQ(s.pending(), 0u);

  // A commit the disk refuses undoes the whole batch: all of it stays pending.
  s.calls.clear();
  s.fail_commit = true;
  {
    PrefStore::Batch b(s);
    s.set_int("TotalCoins", 500);
    s.set_int("MagnetCount", 1);
    EXPECT_FALSE(b.commit());
  }
  EXPECT_EQ(s.calls.back(), "rollback");
  EXPECT_EQ(s.pending(), 2u);
  s.fail_commit = false;
  s.calls.clear();
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(s.calls, (std::vector<std::string>{"begin", "set MagnetCount", "set TotalCoins", "commit"}));

  // A refused write inside it: the ones before it are undone too.
  s.calls.clear();
  {
    PrefStore::Batch b(s);
    s.set_int("a", 1);
    s.set_int("b", 2);
    s.fail = true;
  }
  EXPECT_EQ(s.calls.back(), "rollback");
  EXPECT_EQ(s.pending(), 2u);
}

TEST(PrefStorePending, MemoryStoreFailuresArePendingUntilFlushed) {
  MemoryStore s;
  s.set_fail_writes(true);
  s.set_int("x", 1);
  s.set_float("y", 2);
  EXPECT_EQ(s.pending(), 2u);
  s.set_fail_writes(false);
  EXPECT_TRUE(s.flush());
  EXPECT_EQ(s.pending(), 0u);
}

}  // namespace
}  // namespace nw
