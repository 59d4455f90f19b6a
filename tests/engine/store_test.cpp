/*
 * Checks the preference store from two sides: rules that need no disk are tried on MemoryStore,
 * while the SQLite tests put a real file through reopening, a killed process, damage, a full disk
 * and refused permissions. Those tests mostly prepare a file, open the store on it, compare what
 * memory reads with what the writes reported, then reopen to see what reached the disk. The log is
 * shared and reading it empties it, so a test clears it before the step whose lines it counts.
 * Umask, file size limit and environment belong to the whole process and are put back after use.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/data_dir.h"
#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "engine/store_round_trip.h"
#include "tests/temp_folder.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

// Compares floats by bit pattern, because == takes 0.0 and -0.0 as equal and would hide a lost
// sign. memcpy reads the bits without breaking the aliasing rules.
uint32_t bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Log lines from the store since the last call.
std::vector<std::string> store_log() {
  std::vector<std::string> out;
  // Draining removes lines with other prefixes too, and they are dropped here. Called as a bare
  // statement, this function just clears the log.
  for (std::string& line : drain_log())
    if (line.rfind("prefs:", 0) == 0) out.push_back(std::move(line));
  return out;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller opens it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives -1 for a file that cannot be examined, which matches no real mode, so a missing file fails
// a comparison with 0600.
int file_mode(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

std::vector<std::string> damaged_copies(const std::string& dir) {
  // Matches the stamp of eight and six digits, with an optional "-N" for a copy whose plain name
  // was already taken.
  static const std::regex name(R"(prefs\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (std::regex_match(n, name)) out.push_back(n);
  }
  // Directory iteration has no set order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

// ---- behaviour shared by every backend, seen through the memory store ----

TEST(PrefStore, ReadingWithAnotherTypeGivesTheDefault) {
  MemoryStore s;
  s.set_int("i", 7);
  s.set_float("f", 2.5f);
  s.set_string("s", "text");
  struct Case {
    const char* key;
    int32_t i;
    float f;
    const char* str;
  };
  // Each row holds what the three getters must return for one key. The defaults -1, -1.0f and
  // "def" differ from the stored values, so a silent conversion would show: "i" holds 7, yet
  // get_float must give -1 and not 7.
  const Case cases[] = {
      {"i", 7, -1.0f, "def"},
      {"f", -1, 2.5f, "def"},
      {"s", -1, -1.0f, "text"},
      {"missing", -1, -1.0f, "def"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.get_int(c.key, -1), c.i) << c.key;
    EXPECT_EQ(s.get_float(c.key, -1.0f), c.f) << c.key;
    EXPECT_EQ(s.get_string(c.key, "def"), c.str) << c.key;
  }
  // Rewriting a key with another type replaces the type too.
  s.set_float("i", 7.0f);
  EXPECT_EQ(s.get_int("i", -1), -1);
  EXPECT_EQ(s.get_float("i"), 7.0f);
  EXPECT_TRUE(s.has("i"));
  EXPECT_FALSE(s.has("missing"));
  // Still three keys: the float written to "i" took the place of the int instead of adding an
  // entry.
  EXPECT_EQ(s.size(), 3u);
  EXPECT_TRUE(s.erase_all());
  EXPECT_EQ(s.size(), 0u);
  EXPECT_FALSE(s.has("s"));
}

TEST(PrefStore, FailedWriteKeepsValueAndIsRetried) {
  MemoryStore s;
  s.set_fail_writes(true);
  EXPECT_FALSE(s.set_int("coins", 10));
  EXPECT_EQ(s.get_int("coins"), 10);
  s.set_fail_writes(false);
  // Same value again must reach the backend, not be skipped as unchanged.
  EXPECT_TRUE(s.set_int("coins", 10));
  // With the backend refusing writes again, a true result can only mean that it was not asked,
  // which tells a skipped write from a repeated one.
  s.set_fail_writes(true);
  EXPECT_TRUE(s.set_int("coins", 10)) << "already durable: nothing to write";
  EXPECT_FALSE(s.set_float("coins", 10.0f)) << "type change is a change";
  // The refused erase still empties the store in memory, just as a refused set still changes the
  // value read back.
  EXPECT_FALSE(s.erase_all());
  EXPECT_FALSE(s.has("coins"));
}

TEST(PrefStore, CurrentFallsBackAndFollowsInstall) {
  PrefStore::install(nullptr);  // the test harness installs a store per case
  // Kept by address, so the later checks prove that the very same fallback object comes back.
  PrefStore& fallback = PrefStore::current();
  {
    MemoryStore mine;
    PrefStore::install(&mine);
    EXPECT_EQ(&PrefStore::current(), &mine);
    PrefStore::current().set_int("k", 1);
    EXPECT_EQ(mine.get_int("k"), 1);
  }
  EXPECT_EQ(&PrefStore::current(), &fallback) << "a destroyed store uninstalls itself";
  MemoryStore other;
  PrefStore::install(&other);
  PrefStore::install(nullptr);
  EXPECT_EQ(&PrefStore::current(), &fallback);
}

// ---- the SQLite file ----

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { drain_log(); }
  std::unique_ptr<SqliteStore> reopen() { return SqliteStore::open(path_); }

  // Must stay declared before dir_ and path_: members are initialised in declaration order, and
  // both are built from this one.
  nwtest::TempFolder folder_{"nw_store"};
  const std::string dir_ = folder_.path(), path_ = folder_.file("prefs.db");
};

TEST_F(SqliteStoreTest, ValuesSurviveReopeningBitExactWithTheirTypes) {
  // This temporary store closes at the end of the statement, so the round trip starts on a file
  // that already exists.
  ASSERT_TRUE(reopen()->persistent());
  expect_values_survive_reopening([this] { return reopen(); });
  EXPECT_TRUE(store_log().empty());
}

TEST_F(SqliteStoreTest, WriteSurvivesProcessKilledRightAfterIt) {
  reopen()->set_int("score", 1);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto s = SqliteStore::open(path_);
    const bool ok = s->set_int("score", 1234) && s->set_float("volume", 0.3f) && s->set_string("rider", "ada");
    // SIGKILL runs no destructors, so the store gets no chance to close or flush. If a write
    // failed, the child exits with 1 instead, and the parent's signal check catches it.
    if (ok) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child's writes failed";
  ASSERT_TRUE(fs::exists(path_ + "-wal")) << "no clean close happened, so the WAL holds the writes";

  auto s = reopen();
  EXPECT_EQ(s->get_int("score"), 1234);
  EXPECT_EQ(bits(s->get_float("volume")), bits(0.3f));
  EXPECT_EQ(s->get_string("rider"), "ada");
  EXPECT_TRUE(store_log().empty());
}

std::string random_bytes(size_t n) {
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(1234);
  std::string out(n, '\0');
  for (char& c : out) c = char(rng());
  return out;
}

// Makes a valid SQLite file with someone else's table, so opening it succeeds and only its schema
// gives it away. It must return void because the ASSERT macros leave the function with a plain
// return.
void make_foreign_db(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE scores(name TEXT, points INTEGER);"
                         "INSERT INTO scores VALUES('x', 3);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

// A real store whose page 2 onwards is overwritten: header valid, tree not.
void make_corrupt_store(const std::string& path) {
  {
    // 200 values of 100 bytes make 20,000 bytes, enough to fill several 4096-byte pages. The inner
    // scope closes the store before its file is read and overwritten.
    auto s = SqliteStore::open(path);
    for (int i = 0; i < 200; ++i) s->set_string("key" + std::to_string(i), std::string(100, 'v'));
  }
  std::string bytes = read_file(path);
  ASSERT_GT(bytes.size(), 8192u);
  for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(i * 7);
  write_file(path, bytes);
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndStoreStartsEmpty) {
  struct Case {
    const char* what;
    void (*make)(const std::string&);
  };
  const Case cases[] = {
      {"random bytes", [](const std::string& p) { write_file(p, random_bytes(10000)); }},
      {"foreign schema", make_foreign_db},
      {"corrupt pages", make_corrupt_store},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case keeps copies moved aside by an earlier case out of the count
    // below.
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    c.make(path_);
    store_log();
    const std::string damaged = read_file(path_);

    auto s = reopen();
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->size(), 0u);
    const auto copies = damaged_copies(dir_);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(read_file(dir_ + "/" + copies[0]), damaged) << "moved, not rewritten";
    const auto log = store_log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(copies[0]), std::string::npos) << log[0];

    EXPECT_TRUE(s->set_int("works", 1));
    // Closes the old store first: in a plain assignment, reopen() would run while the old one
    // still had the file open.
    s.reset();
    s = reopen();
    EXPECT_EQ(s->get_int("works"), 1);
    EXPECT_TRUE(store_log().empty());
  }
}

TEST_F(SqliteStoreTest, MovingAsideNeverReplacesAnEarlierCopy) {
  // Take the names of this second and the next few, so the store must pick
  // a numbered one whichever second it runs in.
  std::vector<std::string> taken;
  const std::time_t now = std::time(nullptr);
  for (int d = 0; d < 3; ++d) {
    std::time_t t = now + d;
    std::tm tm{};
    localtime_r(&t, &tm);
    char stamp[32];
    // The clock and format here must match those the store uses for its stamp. Otherwise the names
    // would not clash and the test would prove nothing.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string name = path_ + ".damaged-" + stamp;
    write_file(name, "earlier copy");
    taken.push_back(name);
  }
  write_file(path_, random_bytes(5000));
  auto s = reopen();
  EXPECT_TRUE(s->set_int("k", 1));
  for (const std::string& name : taken) EXPECT_EQ(read_file(name), "earlier copy") << name;
  // The three earlier copies plus the new one make four, so the damaged file was kept under a name
  // of its own.
  EXPECT_EQ(damaged_copies(dir_).size(), taken.size() + 1);
}

TEST_F(SqliteStoreTest, StoreOfNewerGameIsLeftAlone) {
  {
    auto s = reopen();
    s->set_int("k", 1);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // Marks the file with a higher schema version, as a later game would. The store must then refuse
  // to write to it, yet not treat it as damaged.
  ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  const std::string before = read_file(path_);
  store_log();

  auto s = reopen();
  EXPECT_FALSE(s->persistent());
  EXPECT_FALSE(s->set_int("k", 2));
  EXPECT_EQ(s->get_int("k"), 2);
  EXPECT_EQ(store_log().size(), 1u);
  // Closing comes before the comparison, so a write made while shutting down would show up as a
  // changed file too.
  s.reset();
  EXPECT_TRUE(damaged_copies(dir_).empty());
  EXPECT_EQ(read_file(path_), before);
}

TEST_F(SqliteStoreTest, NewFilesAndDirectoriesAreOwnerOnly) {
  const mode_t old_umask = ::umask(0);  // the modes must not come from the umask
  const std::string nested = dir_ + "/a/b/prefs.db";
  auto s = SqliteStore::open(nested);
  ASSERT_TRUE(s->set_int("k", 1));
  ::umask(old_umask);
  // The modes are read while the store is open, since a clean close normally removes the -wal and
  // -shm files.
  EXPECT_EQ(file_mode(nested), 0600);
  EXPECT_EQ(file_mode(nested + "-wal"), 0600);
  EXPECT_EQ(file_mode(nested + "-shm"), 0600);
  EXPECT_EQ(file_mode(dir_ + "/a"), 0700);
  EXPECT_EQ(file_mode(dir_ + "/a/b"), 0700);
}

TEST_F(SqliteStoreTest, FullDiskFailsWritesWithOneLogLineAndKeepsValues) {
  auto s = reopen();
  ASSERT_TRUE(s->set_int("lap", 1));
  struct stat st;
  ASSERT_EQ(::stat((path_ + "-wal").c_str(), &st), 0);
  ASSERT_GT(st.st_size, 0);

  // The kernel refuses to grow any file past the limit: from SQLite's side
  // that is what a full disk looks like. Applies to root as well.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  // The limit equals the WAL's present size, so a change that has to append to it is refused while
  // existing content stays readable.
  limited.rlim_cur = rlim_t(st.st_size);
  // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that SQLite
  // can report.
  const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The results are only stored here and checked once the limit is lifted, because a failure
  // message going to a redirected output file could itself be refused.
  const bool w1 = s->set_int("lap", 2);
  const bool w2 = s->set_string("best", "1:02.5");
  const bool w3 = s->erase_all();
  const bool w4 = s->set_string("best", "1:02.5");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(w1);
  EXPECT_FALSE(w2);
  EXPECT_FALSE(w3);
  EXPECT_FALSE(w4);
  EXPECT_EQ(s->get_string("best"), "1:02.5");
  EXPECT_EQ(store_log().size(), 1u);

  // Space is back: the same value written again is stored.
  EXPECT_TRUE(s->set_string("best", "1:02.5"));
  s.reset();
  s = reopen();
  // Both lines together prove the order of the retry. With the erase replayed last, "best" would
  // be gone; with the erase forgotten, "lap" would still be there from the first write.
  EXPECT_EQ(s->get_string("best"), "1:02.5");
  EXPECT_FALSE(s->has("lap")) << "the refused erase was made before the write that came after it";
}

TEST_F(SqliteStoreTest, UnusablePathGivesMemoryOnlyStore) {
  // A plain file in the middle of the path stops directory creation even for root, so this case
  // needs no permission changes.
  write_file(dir_ + "/blocker", "a file where a directory should be");
  auto s = SqliteStore::open(dir_ + "/blocker/prefs.db");
  EXPECT_FALSE(s->persistent());
  EXPECT_FALSE(s->set_int("k", 3));
  EXPECT_FALSE(s->set_int("j", 4));
  EXPECT_EQ(s->get_int("k"), 3);
  EXPECT_EQ(store_log().size(), 1u);
}

// Returns what went wrong, or "" when all held. Needs permissions that bind
// the caller, so root runs it as an unprivileged user (see below).
std::string read_only_scenario(const std::string& dir) {
  const std::string path = dir + "/prefs.db";
  {
    auto s = SqliteStore::open(path);
    if (!s->set_int("lives", 3)) return "could not write the store to begin with";
  }
  const std::string locked = dir + "/locked";
  // The subfolder has to be made before the chmod calls below take write permission away from its
  // parent.
  if (::mkdir(locked.c_str(), 0700) != 0) return "mkdir failed";
  ::chmod(path.c_str(), 0400);
  ::chmod(locked.c_str(), 0500);
  ::chmod(dir.c_str(), 0500);
  drain_log();

  std::string err;
  // Remembers the first failure and carries on, so the permissions are still restored at the end.
  // Text is returned instead of using test macros because a failure recorded in a forked child
  // would never reach the parent.
  auto check = [&](bool ok, const char* what) {
    if (!ok && err.empty()) err = what;
  };
  {
    auto s = SqliteStore::open(path);
    check(s->get_int("lives") == 3, "saved value not readable from a read-only store");
    check(!s->set_int("lives", 4), "write to a read-only store reported success");
    check(s->get_int("lives") == 4, "failed write lost the value in memory");
    check(!s->set_string("rider", "ada"), "second write reported success");
    check(s->get_string("rider") == "ada", "second value lost");
    check(store_log().size() == 1, "expected exactly one log line for the failing writes");
  }
  drain_log();  // closing said the two changes could not be saved
  {
    auto s = SqliteStore::open(locked + "/prefs.db");
    check(!s->set_int("k", 1), "write in a read-only directory reported success");
    check(s->get_int("k") == 1, "value lost in a read-only directory");
    check(store_log().size() == 1, "expected one log line for an uncreatable store");
  }
  ::chmod(dir.c_str(), 0700);
  ::chmod(locked.c_str(), 0700);
  ::chmod(path.c_str(), 0600);
  return err;
}

TEST_F(SqliteStoreTest, ReadOnlyFileOrDirectoryFailsWritesAndKeepsValues) {
  if (::geteuid() != 0) {
    EXPECT_EQ(read_only_scenario(dir_), "");
    return;
  }
  // Root ignores file permissions, so run the scenario in a child that has
  // given up root for the unprivileged "nobody" ids.
  const uid_t nobody = 65534;
  // The child must own the folder, or it could not create the store or change the modes once it
  // has given up root.
  ASSERT_EQ(::chown(dir_.c_str(), nobody, nobody), 0);
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    std::string result;
    // Groups go first and the user last: after setuid the process no longer has the right to
    // change its groups. The geteuid check confirms that root is really gone.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0 || ::geteuid() == 0)
      result = "SKIP";
    else result = read_only_scenario(dir_);
    if (::write(fds[1], result.data(), result.size()) < 0) ::_exit(2);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string result;
  char buf[256];
  // Reads until end of file, which comes only when all write ends are closed; that is why the
  // parent closes its own copy first. An empty result means success.
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) result.append(buf, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child crashed";
  if (result == "SKIP") GTEST_SKIP() << "running as root and cannot drop to an unprivileged user";
  EXPECT_EQ(result, "");
}

TEST(DataDir, FollowsXdgThenHome) {
  const char* saved_xdg = std::getenv("XDG_DATA_HOME");
  const char* saved_home = std::getenv("HOME");
  // Copies the values, because setenv may invalidate what getenv returned. Afterwards the old
  // pointers serve only to tell an unset variable from an empty one.
  const std::string xdg = saved_xdg ? saved_xdg : "", home = saved_home ? saved_home : "";
  ::setenv("HOME", "/home/rider", 1);
  ::setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(default_data_dir(), "/data/nitroway");
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME is ignored, so the path falls back to the one under HOME, as when the
  // variable is unset.
  EXPECT_EQ(default_data_dir(), "/home/rider/.local/share/nitroway");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(default_data_dir(), "/home/rider/.local/share/nitroway");
  saved_xdg ? ::setenv("XDG_DATA_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  saved_home ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace nw
