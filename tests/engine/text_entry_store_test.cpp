// The browser's preference store, on a map standing in for local storage.
#include "engine/store/text_entry_store.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store_round_trip.h"

namespace nw {
namespace {

using Entries = std::map<std::string, std::string>;

// Local storage as a map that outlives the stores opened on it, and that can
// refuse writes (full) or be switched off.
class MapTable final : public TextTable {
 public:
  // Held by shared_ptr, so a test can flip `full` or `available` after a store has been opened,
  // and the store's table sees the change on its next call.
  struct State {
    Entries entries;
    bool available = true;
    bool full = false;
  };
  explicit MapTable(std::shared_ptr<State> s) : s_(std::move(s)) {}
  bool available() const override { return s_->available; }
  std::vector<std::string> keys() const override {
    std::vector<std::string> out;
    for (const auto& [k, v] : s_->entries) out.push_back(k);
    return out;
  }
  std::optional<std::string> get(const std::string& key) const override {
    auto it = s_->entries.find(key);
    return it == s_->entries.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  // A refused write leaves the old entry in place. Only `set` looks at `full`: a full table can
  // still remove entries.
  bool set(const std::string& key, const std::string& value) override {
    if (s_->full || !s_->available) return false;
    s_->entries[key] = value;
    return true;
  }
  // Returns true for an absent key as well, since false here means that storage is off and not
  // that nothing was found.
  bool remove(const std::string& key) override {
    if (!s_->available) return false;
    s_->entries.erase(key);
    return true;
  }
  std::string where() const override { return "the test table"; }

 private:
  std::shared_ptr<State> s_;
};

// Drains the whole log and drops the lines without the "prefs:" prefix, so a second call in one
// test sees only what was logged since the first.
std::vector<std::string> store_log() {
  std::vector<std::string> out;
  for (std::string& line : drain_log())
    if (line.rfind("prefs:", 0) == 0) out.push_back(std::move(line));
  return out;
}

class TextEntryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { drain_log(); }
  // Each call puts a new table on the same state, which is how the tests imitate quitting and
  // starting the game again. The last argument is the stamp that turns up in the names of entries
  // moved aside.
  std::unique_ptr<TextEntryStore> open() {
    return TextEntryStore::open(std::make_unique<MapTable>(state_), "nitroway", "20260101-120000");
  }
  Entries& entries() { return state_->entries; }
  std::shared_ptr<MapTable::State> state_ = std::make_shared<MapTable::State>();
};

TEST_F(TextEntryStoreTest, ValuesSurviveReopeningBitExactWithTheirTypes) {
  ASSERT_TRUE(open()->persistent());
  expect_values_survive_reopening([this] { return open(); });
  EXPECT_TRUE(store_log().empty());
}

TEST_F(TextEntryStoreTest, EachKeyIsOneEntryNamingItsTypeAndOtherEntriesAreLeftAlone) {
  entries()["otherApp:setting"] = "theirs";
  auto s = open();
  s->set_int("TotalCoins", 1250);
  s->set_float("volume", 0.1f);
  s->set_string("name", "Ada");
  // The explicit length keeps the zero byte, which would otherwise end the literal. Bytes that are
  // not plain text are stored in hex under type h, here as ff00.
  s->set_string("bytes", std::string("\xff\x00", 2));
  // A key that is not plain text is written wholly in hex after '%' in place of ':', so even its
  // readable 'k' becomes 6b.
  s->set_int(std::string("k\xff", 2), 1);
  EXPECT_EQ(entries(), (Entries{{"nitroway#format", "1"},
                                {"nitroway:TotalCoins", "i:1250"},
                                {"nitroway:volume", "f:0.1"},
                                {"nitroway:name", "s:Ada"},
                                {"nitroway:bytes", "h:ff00"},
                                {"nitroway%6bff", "i:1"},
                                {"otherApp:setting", "theirs"}}));
  // Erasing takes away the values but keeps the format mark, so the emptied store is still
  // recognised at the next opening.
  EXPECT_TRUE(s->erase_all());
  EXPECT_EQ(entries(), (Entries{{"nitroway#format", "1"}, {"otherApp:setting", "theirs"}}));
}

TEST_F(TextEntryStoreTest, UnreadableEntriesAreIgnoredWithOneLineAndReplacedByTheNextWrite) {
  entries() = {
      {"nitroway#format", "1"},
      {"nitroway:ok", "i:7"},
      {"nitroway:word", "i:seven"},       // not a number
      {"nitroway:wide", "i:4294967296"},  // past int32
      {"nitroway:float", "f:1.5.2"},
      {"nitroway:kind", "q:1"},   // unknown type
      {"nitroway:bare", "7"},     // no type at all
      {"nitroway:hex", "h:abc"},  // odd hex
      {"nitroway%zz", "i:1"},     // bad hex key
      {"nitroway%41", "i:1"},     // "A" in hex: never how we write it
  };
  auto s = open();
  // Ten entries less the format mark and "ok" leave the eight that the log line counts. 4294967296
  // is 2^32, where int32 ends at 2^31 - 1.
  EXPECT_EQ(s->size(), 1u);
  EXPECT_EQ(s->get_int("ok"), 7);
  EXPECT_EQ(s->get_int("word", -1), -1);
  EXPECT_FALSE(s->has("A"));
  EXPECT_EQ(store_log(), std::vector<std::string>{"prefs: ignored 8 unreadable entries in the test table"});
  EXPECT_TRUE(s->set_int("word", 3));
  EXPECT_EQ(entries()["nitroway:word"], "i:3");
  EXPECT_EQ(open()->get_int("word"), 3);
}

// The old format mark moves along with the values under the stamped prefix, so nothing is lost,
// and a fresh mark "1" makes the store usable at once.
TEST_F(TextEntryStoreTest, EntriesOfAnUnknownFormatAreMovedAsideAndTheStoreStartsEmpty) {
  entries() = {{"nitroway#format", "banana"}, {"nitroway:TotalCoins", "i:99"}, {"elsewhere", "x"}};
  auto s = open();
  EXPECT_TRUE(s->persistent());
  EXPECT_FALSE(s->has("TotalCoins"));
  EXPECT_EQ(entries(), (Entries{{"nitroway#format", "1"},
                                {"nitroway-damaged-20260101-120000#format", "banana"},
                                {"nitroway-damaged-20260101-120000:TotalCoins", "i:99"},
                                {"elsewhere", "x"}}));
  const auto log = store_log();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("damaged"), std::string::npos) << log[0];
  EXPECT_TRUE(s->set_int("TotalCoins", 5));
  EXPECT_EQ(open()->get_int("TotalCoins"), 5);
}

// "2" is a readable but higher format, unlike "banana" above, so the entries are neither moved nor
// overwritten. Writes return false and live in memory only.
TEST_F(TextEntryStoreTest, AStoreOfANewerGameIsLeftAlone) {
  entries() = {{"nitroway#format", "2"}, {"nitroway:TotalCoins", "z:future"}};
  const Entries before = entries();
  auto s = open();
  EXPECT_FALSE(s->persistent());
  EXPECT_EQ(s->size(), 0u);
  EXPECT_FALSE(s->set_int("TotalCoins", 5));
  EXPECT_EQ(s->get_int("TotalCoins"), 5);  // readable until the game quits
  EXPECT_FALSE(s->erase_all());
  EXPECT_EQ(entries(), before);
  // One line covers the opening and both refused calls after it.
  EXPECT_EQ(store_log().size(), 1u);
}

TEST_F(TextEntryStoreTest, StorageSwitchedOffGivesAMemoryOnlyStoreThatSaysSoOnce) {
  state_->available = false;
  auto s = open();
  EXPECT_FALSE(s->persistent());
  EXPECT_FALSE(s->set_string("name", "Ada"));
  EXPECT_FALSE(s->set_int("n", 1));
  EXPECT_EQ(s->get_string("name"), "Ada");
  // The opening and two failed writes share this single line. Its text includes what the table's
  // where() returns.
  EXPECT_EQ(store_log(),
            std::vector<std::string>{"prefs: cannot use the test table; settings will last only until the game quits"});
}

TEST_F(TextEntryStoreTest, AFullStorageFailsWritesWithOneLinePerRunOfFailuresAndKeepsValues) {
  auto s = open();
  ASSERT_TRUE(s->set_int("a", 1));
  state_->full = true;
  EXPECT_FALSE(s->set_int("a", 2));
  EXPECT_FALSE(s->set_string("b", "x"));
  // A failed write still updates the value in memory, so the game reads 2 while the entry in
  // storage remains "i:1".
  EXPECT_EQ(s->get_int("a"), 2);
  EXPECT_EQ(s->get_string("b"), "x");
  EXPECT_EQ(store_log().size(), 1u);
  state_->full = false;
  // Memory already holds 2 here, so a store that skipped writes of unchanged values would leave
  // "i:1" behind for good.
  EXPECT_TRUE(s->set_int("a", 2));  // retried: the failed write was not durable
  EXPECT_EQ(entries()["nitroway:a"], "i:2");
  state_->full = true;
  EXPECT_FALSE(s->set_int("c", 3));
  EXPECT_EQ(store_log().size(), 1u);  // a new run of failures, a new line
}

}  // namespace
}  // namespace nw
