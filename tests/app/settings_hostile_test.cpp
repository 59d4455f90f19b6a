// Settings files the parser library could not take safely (found by the
// fuzzer: assertions and undefined behaviour in toml++ 3.3's error paths)
// are refused line by line first; every file of the game's own shape still
// reads as before.
#include <gtest/gtest.h>

#include <string>

#include "app/settings/settings_file.h"

namespace {

// The line number and the reason are looked for separately, so the wording between them is free to
// change.
TEST(SettingsHostile, ShapesOutsideTheSettingsAreRefusedWithTheirLine) {
  const struct {
    const char* text;
    const char* line;
    const char* says;
  } cases[] = {
      {"[@a]\n", "line 1", "a table name"},
      {"[game]\n[ @a]\n", "line 2", "a table name"},
      {"[[ads]]\n", "line 1", "a table name"},
      {"[.latency.ads]\n", "line 1", "a table name"},
      {"[ads.]\n", "line 1", "a table name"},
      {"[\rs\r]", "line 1", "a carriage return"},
      {"l=[ }:\n", "line 1", "a value is"},
      {"a = {b = 1}\n", "line 1", "a value is"},
      {"[game]\ndevKeys = 8888'BR/B\xc5\x8e\n", "line 2", "one value to a line"},
      {"lat\xc5\x8e = 1\n", "line 1", "not ASCII"},
      {"[ads]\ntestMode\n", "line 2", "a setting is key = value"},
      {"[ads]\ntestMode =\n", "line 2", "a setting needs a value"},
      {"[store]\naddress = \"https://x\n", "line 2", "a text needs its closing quote"},
      {"[store]\naddress = \"a\x01b\"\n", "line 2", "a text holds a control character"},
  };
  for (const auto& c : cases) {
    const nwa::SettingsRead r = nwa::parse_settings(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error.rfind(c.line, 0), 0u) << c.text << " -> " << r.error;
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << " -> " << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

// The counterpart of the refusals above. A carriage return passes when it ends a line, and bytes
// beyond ASCII pass inside a comment or a quoted text, though not in a key.
TEST(SettingsHostile, TheGamesOwnShapesStillRead) {
  const std::string text =
      "# R\xc3\xa9glages \xe2\x80\x94 any comment may say anything\r\n"
      "[game]\r\n"
      "devKeys = true   # as --dev-keys\r\n"
      "\r\n"
      "[sandbox.ads]\n"
      "latency = 1.25\n"
      "fill = false\n"
      "[leaderboard]\n"
      "id = \"caf\xc3\xa9's best \\\"scores\\\"\"\n"
      "[store]\n"
      "address = 'https://example.org/a#b'\n";
  const nwa::SettingsRead r = nwa::parse_settings(text);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.settings.devKeys);
  EXPECT_DOUBLE_EQ(r.settings.sandbox.ads.latency, 1.25);
  EXPECT_FALSE(r.settings.sandbox.ads.fill);
  // The double-quoted text has its escapes resolved: \" arrives as a plain quote, while the UTF-8
  // bytes come through unchanged.
  EXPECT_EQ(r.settings.leaderboardId, "caf\xc3\xa9's best \"scores\"");
  // Within quotes # belongs to the value; only outside them does it open a comment, as after
  // devKeys.
  EXPECT_EQ(r.settings.storeAddress, "https://example.org/a#b");
}

}  // namespace
