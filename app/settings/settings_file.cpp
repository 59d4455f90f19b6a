/*
 * Reads the game's TOML settings file into a GameSettings and copies the result into the running
 * game. parse_settings() first checks the raw text line by line against a small grammar, then
 * hands it to toml++, then walks the parsed tables and reads each key through its entry in kRules.
 * Problems come back as one line of text with a line number and, where one can be found, the key.
 * load_settings() adds the file reading and logging, and apply_settings() is a separate step that
 * writes the global settings.
 */
#include "app/settings/settings_file.h"

// Must stand before the include. With exceptions off, toml::parse() returns a result that is
// tested for failure, which parse_settings() relies on.
#define TOML_EXCEPTIONS 0
#define TOML_ENABLE_FORMATTERS 0
#include <toml++/toml.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/appsvc/app_services.h"
#include "engine/core/log.h"
#include "engine/math/number_text.h"
#include "game/common/settings.h"

namespace nwa {
namespace {

using nw::sdk::ConsentStatus;
// The error text in seconds() spells this limit out, so change both together.
constexpr double kMaxSeconds = 3600;
// Counted in bytes, not characters: an 'é' in UTF-8 uses two. The message in text() repeats the
// number.
constexpr size_t kMaxText = 256;

// Each reader takes the value into its place, or says what is wrong with it.
std::string flag(const toml::node& n, bool& out) {
  // No conversion takes place: 1 or "true" in quotes is refused.
  const auto* v = n.as_boolean();
  if (!v) return "expected true or false";
  out = v->get();
  return "";
}

std::string seconds(const toml::node& n, double& out) {
  double d;
  // TOML keeps integers and floats apart, so both are accepted here: 2 and 2.0 mean the same.
  if (const auto* i = n.as_integer()) d = double(i->get());
  else if (const auto* f = n.as_floating_point()) d = f->get();
  else return "expected a number of seconds";
  // The finite check is needed for nan, which is neither below 0 nor above 3600 and would pass the
  // other two tests.
  if (!std::isfinite(d) || d < 0 || d > kMaxSeconds) return "expected seconds from 0 to 3600";
  out = d;
  return "";
}

std::string text(const toml::node& n, std::string& out) {
  const auto* v = n.as_string();
  if (!v) return "expected a text in double quotes";
  const std::string& s = v->get();
  if (s.size() > kMaxText) return "expected at most 256 bytes of text";
  // The bytes are read as unsigned because, where char is signed, the bytes of an 'é' would be
  // negative and look like control characters. A tab is refused here although the line grammar
  // lets it through.
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return "expected a text without control characters";
  out = s;
  return "";
}

std::string address(const toml::node& n, std::string& out) {
  // Read into a local first, so out changes only once the address check has passed too.
  std::string s;
  if (std::string e = text(n, s); !e.empty()) return e;
  if (!nw::is_web_address(s)) return "expected an http:// or https:// address";
  out = s;
  return "";
}

// Matches the spelling exactly, upper and lower case included. The position in enum_names() is
// used as the enum value, so the names must be in enumerator order, starting at 0 without gaps.
std::string status(const toml::node& n, ConsentStatus& out) {
  const auto* v = n.as_string();
  const auto names = nw::sdk::enum_names(ConsentStatus{});
  if (v)
    for (size_t i = 0; i < names.size(); ++i)
      if (v->get() == names[i]) {
        out = ConsentStatus(i);
        return "";
      }
  return "expected \"undetermined\", \"notrequired\", \"required\" or \"obtained\"";
}

// Ties a full dotted key to the function that reads it. The lambdas in the table capture nothing,
// which is what lets them convert to this plain function pointer.
struct Rule {
  const char* path;
  std::string (*read)(const toml::node&, GameSettings&);
};

// Every key of the file; README.md lists them with their meaning.
const Rule kRules[] = {
    {"game.devKeys", [](const toml::node& n, GameSettings& s) { return flag(n, s.devKeys); }},
    {"ads.testMode", [](const toml::node& n, GameSettings& s) { return flag(n, s.adsTestMode); }},
    {"ads.appOpenUnit", [](const toml::node& n, GameSettings& s) { return text(n, s.appOpenUnit); }},
    {"ads.bannerUnit", [](const toml::node& n, GameSettings& s) { return text(n, s.bannerUnit); }},
    {"ads.interstitialUnit", [](const toml::node& n, GameSettings& s) { return text(n, s.interstitialUnit); }},
    {"ads.rewardedUnit", [](const toml::node& n, GameSettings& s) { return text(n, s.rewardedUnit); }},
    {"ads.thirdParty", [](const toml::node& n, GameSettings& s) { return flag(n, s.thirdParty); }},
    {"leaderboard.id", [](const toml::node& n, GameSettings& s) { return text(n, s.leaderboardId); }},
    {"store.address", [](const toml::node& n, GameSettings& s) { return address(n, s.storeAddress); }},
    {"store.moreGames", [](const toml::node& n, GameSettings& s) { return address(n, s.moreGamesAddress); }},
    {"sandbox.network.reachable", [](const toml::node& n, GameSettings& s) { return flag(n, s.networkReachable); }},
    {"sandbox.ads.fill", [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.ads.fill); }},
    {"sandbox.ads.loadError", [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.ads.loadError); }},
    {"sandbox.ads.showFails", [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.ads.showFails); }},
    {"sandbox.ads.latency", [](const toml::node& n, GameSettings& s) { return seconds(n, s.sandbox.ads.latency); }},
    {"sandbox.ads.closeAfter",
     [](const toml::node& n, GameSettings& s) { return seconds(n, s.sandbox.ads.closeAfter); }},
    {"sandbox.ads.rewardAfter",
     [](const toml::node& n, GameSettings& s) { return seconds(n, s.sandbox.ads.rewardAfter); }},
    {"sandbox.consent.status",
     [](const toml::node& n, GameSettings& s) { return status(n, s.sandbox.consent.status); }},
    {"sandbox.consent.formAvailable",
     [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.consent.formAvailable); }},
    {"sandbox.consent.updateError",
     [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.consent.updateError); }},
    {"sandbox.consent.loadError",
     [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.consent.loadError); }},
    {"sandbox.consent.showError",
     [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.consent.showError); }},
    {"sandbox.consent.latency",
     [](const toml::node& n, GameSettings& s) { return seconds(n, s.sandbox.consent.latency); }},
    {"sandbox.update.available",
     [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.update.available); }},
    {"sandbox.update.requestFails",
     [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.update.requestFails); }},
    {"sandbox.update.latency",
     [](const toml::node& n, GameSettings& s) { return seconds(n, s.sandbox.update.latency); }},
    {"sandbox.update.installSeconds",
     [](const toml::node& n, GameSettings& s) { return seconds(n, s.sandbox.update.installSeconds); }},
    {"sandbox.games.signIn", [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.games.signIn); }},
    {"sandbox.games.reportFails",
     [](const toml::node& n, GameSettings& s) { return flag(n, s.sandbox.games.reportFails); }},
    {"sandbox.games.latency", [](const toml::node& n, GameSettings& s) { return seconds(n, s.sandbox.games.latency); }},
};

// A table has to be listed along with its parents before walk() goes into it. For example, a new
// rule "audio.volume" also needs "audio" here, or the whole table is reported as an unknown key.
const char* const kTables[] = {"game",           "ads",
                               "leaderboard",    "store",
                               "sandbox",        "sandbox.network",
                               "sandbox.ads",    "sandbox.consent",
                               "sandbox.update", "sandbox.games"};

bool is_table_path(std::string_view p) {
  for (const char* t : kTables)
    if (p == t) return true;
  return false;
}

const Rule* rule_for(std::string_view p) {
  for (const Rule& r : kRules)
    if (p == r.path) return &r;
  return nullptr;
}

// One refused key: where it stands, its full dotted name and what is wrong.
struct Problem {
  uint32_t line = 0;
  std::string key, what;
};

// Goes through the tables recursively, building the dotted path: latency inside [sandbox.ads]
// becomes "sandbox.ads.latency". It carries on after a problem and collects them all, because the
// tables are not visited in file order and the caller wants the earliest line.
void walk(const toml::table& t, const std::string& prefix, GameSettings& s, std::vector<Problem>& out) {
  for (const auto& [k, node] : t) {
    const std::string path = prefix.empty() ? std::string(k.str()) : prefix + "." + std::string(k.str());
    // A line of 0 means the key carries no position; the value's position is used then.
    const uint32_t line = k.source().begin.line ? k.source().begin.line : node.source().begin.line;
    if (is_table_path(path)) {
      // A plain value under a table's name, such as ads = 3, gets its own message instead of
      // "unknown key".
      if (const auto* sub = node.as_table()) walk(*sub, path, s, out);
      else out.push_back({line, path, "expected a table of settings"});
      continue;
    }
    const Rule* r = rule_for(path);
    if (!r) {
      out.push_back({line, path, "unknown key"});
      continue;
    }
    // Good keys are stored in s even when others fail, so the caller must drop s if out is not
    // empty.
    if (std::string e = r->read(node, s); !e.empty()) out.push_back({line, path, e});
  }
}

// Strips spaces and tabs at both ends, and at the back also the '\r' of a Windows line end.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// For a syntax error: the key that the given line defines (with its table),
// read from the raw text; "" when the line defines none.
std::string key_on_line(std::string_view text, uint32_t line) {
  std::string table;
  uint32_t n = 1;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view l = trim(text.substr(pos, end - pos));
    const bool header = !l.empty() && l.front() == '[';
    if (header) {
      std::string_view h = l;
      while (!h.empty() && h.front() == '[') h.remove_prefix(1);
      // Without a closing bracket, find() gives npos and substr() takes the rest, so the broken
      // line "[ads" still yields "ads".
      const size_t close = h.find(']');
      table = std::string(trim(h.substr(0, close)));
    }
    if (n == line) {
      if (header) return table;
      const size_t eq = l.find('=');
      if (eq == std::string_view::npos || eq == 0) return "";
      std::string key(trim(l.substr(0, eq)));
      // Takes one character off each end, so a quoted key such as "fill" is shown without its
      // quotes.
      if (key.size() >= 2 && (key.front() == '"' || key.front() == '\'')) key = key.substr(1, key.size() - 2);
      return table.empty() ? key : table + "." + key;
    }
    if (end == text.size()) break;
    pos = end + 1;
    ++n;
  }
  return "";
}

// Line breaks and tabs in the parser's description become spaces, which keeps the error to one
// line.
std::string one_line(std::string_view s) {
  std::string out;
  for (char c : s) out += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
  return out;
}

// toml++ 3.3 has error paths that end in a failed assertion or undefined
// behaviour ("[@a]", "l=[ }", an "unreachable" branch asked whether 'é' is
// white space after a bad number): found by the fuzzer. The game's settings
// are a tiny part of TOML, so every line is checked against it first and a
// line outside it is refused with its number; only lines of that shape reach
// the parser:
//   blank or # comment | [table.name] | key.name = true|false|number|"text"|'text'
// each optionally followed by a comment. Text may hold any UTF-8 between its
// quotes; everything else is ASCII.
const char* line_outside_settings_grammar(std::string_view l) {
  // The position all the lambdas below share and move forward. The function returns null for a
  // line that fits, otherwise a string literal, so callers may keep the pointer.
  size_t i = 0;
  const auto ws = [&] {
    while (i < l.size() && (l[i] == ' ' || l[i] == '\t')) ++i;
  };
  // A dotted name: parts of letters, digits, '_' and '-', one '.' between two.
  const auto name = [&] {
    for (;;) {
      // Each part needs at least one character: "sandbox.ads" passes, while "ads.", ".ads" and
      // "a..b" do not.
      const size_t from = i;
      while (i < l.size() && (std::isalnum(static_cast<unsigned char>(l[i])) || l[i] == '_' || l[i] == '-')) ++i;
      if (i == from) return false;
      if (i == l.size() || l[i] != '.') return true;
      ++i;
    }
  };
  const auto rest_is_comment = [&] {
    ws();
    return i == l.size() || l[i] == '#';
  };
  ws();
  if (i == l.size() || l[i] == '#') return nullptr;
  if (l[i] == '[') {
    ++i;
    ws();
    // An array of tables, [[name]], is refused here too, because the second '[' cannot start a
    // name.
    if (!name()) return "a table name is letters, digits, '_', '-' and '.'";
    ws();
    if (i == l.size() || l[i] != ']') return "a table line is [name]";
    ++i;
    return rest_is_comment() ? nullptr : "a table line is [name]";
  }
  if (!name()) return "a setting is key = value";
  ws();
  if (i == l.size() || l[i] != '=') return "a setting is key = value";
  ++i;
  ws();
  if (i == l.size()) return "a setting needs a value";
  const char q = l[i];
  if (q == '"' || q == '\'') {
    for (++i; i < l.size() && l[i] != q; ++i) {
      // Steps over the escaped character, so the \" in "a\"b" does not end the text. Single-quoted
      // text has no escapes in TOML.
      if (q == '"' && l[i] == '\\') ++i;  // an escape: the parser checks it
      if (i < l.size() && static_cast<unsigned char>(l[i]) < 0x20 && l[i] != '\t')
        return "a text holds a control character";
    }
    // The test is >= because a backslash at the very end of the line moves i one past the length.
    if (i >= l.size()) return "a text needs its closing quote";
    ++i;
  } else {
    const size_t from = i;
    // Checks only the characters, not the meaning: a word like maybe passes here and is left for
    // the parser to refuse.
    while (i < l.size() &&
           (std::isalnum(static_cast<unsigned char>(l[i])) || l[i] == '.' || l[i] == '+' || l[i] == '-' || l[i] == '_'))
      ++i;
    if (i == from) return "a value is true, false, a number or a quoted text";
  }
  // This also keeps out multi-line texts: in key = """ the first two quotes make an empty text and
  // the third is left over.
  return rest_is_comment() ? nullptr : "one value to a line, then at most a comment";
}

struct Refused {
  size_t line = 0;
  const char* what = nullptr;
};
Refused outside_settings_grammar(std::string_view t) {
  size_t line = 1;
  for (size_t pos = 0; pos <= t.size(); ++line) {
    size_t end = t.find('\n', pos);
    if (end == std::string_view::npos) end = t.size();
    std::string_view l = t.substr(pos, end - pos);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);  // a Windows line end; a lone CR is refused below
    if (l.find('\r') != std::string_view::npos) return {line, "a carriage return inside a line"};
    // Outside its quotes a line is ASCII (a comment may hold anything).
    char quote = 0;
    // Tracks whether k is inside quotes, where other bytes are allowed, and stops at a '#' outside
    // them. A text left open is not reported here; the grammar check after the loop does that.
    for (size_t k = 0; k < l.size(); ++k) {
      const char c = l[k];
      if (quote) {
        if (quote == '"' && c == '\\') ++k;
        else if (c == quote) quote = 0;
        continue;
      }
      if (c == '#') break;
      if (c == '"' || c == '\'') quote = c;
      else if (static_cast<unsigned char>(c) >= 0x80) return {line, "a character that is not ASCII outside a text"};
    }
    // Runs on the line without its '\r', which the grammar would otherwise take for something
    // after the value.
    if (const char* what = line_outside_settings_grammar(l)) return {line, what};
    if (end == t.size()) break;
    pos = end + 1;
  }
  return {};
}

}  // namespace

// r.settings is assigned only when there is no problem at all, so a file with one bad key has none
// of its values applied.
SettingsRead parse_settings(std::string_view text) {
  SettingsRead r;
  // Has to come before toml::parse(), which must see only text that passed this check.
  if (const Refused no = outside_settings_grammar(text); no.line) {
    const std::string key = key_on_line(text, uint32_t(no.line));
    r.error = "line " + std::to_string(no.line) + (key.empty() ? "" : ", key " + key) + ": " + no.what;
    return r;
  }
  toml::parse_result parsed = toml::parse(text);
  if (!parsed) {
    const toml::parse_error& e = parsed.error();
    const uint32_t line = e.source().begin.line;
    const std::string key = key_on_line(text, line);
    r.error = "line " + std::to_string(line) + (key.empty() ? "" : ", key " + key) + ": " + one_line(e.description());
    return r;
  }
  GameSettings s;
  std::vector<Problem> problems;
  walk(parsed.table(), "", s, problems);
  if (problems.empty()) {
    r.settings = std::move(s);
    return r;
  }
  const Problem* first = &problems.front();
  for (const Problem& p : problems)
    if (p.line < first->line) first = &p;
  r.error = "line " + std::to_string(first->line) + ", key " + first->key + ": " + first->what;
  return r;
}

// An explicit data directory wins, then XDG_CONFIG_HOME, then HOME. A variable counts only if it
// holds an absolute path. The result is empty when none applies, and load_settings() takes that as
// having no file.
std::string settings_path(const std::string& data_dir) {
  if (!data_dir.empty()) return data_dir + "/settings.toml";
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/nitroway/settings.toml";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.config/nitroway/settings.toml";
  return "";
}

GameSettings load_settings(const std::string& path) {
  if (path.empty()) return {};
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives the defaults without a log line; only a file that was read
  // and refused is logged.
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  SettingsRead r = parse_settings(text.str());
  if (!r.ok()) nw::log_line("settings: " + path + " " + r.error + "; starting on the default settings");
  return r.settings;
}

// A new setting needs its own line here as well as a rule in kRules; otherwise the file accepts it
// and the game never sees it. The sandbox part is copied as a whole, and sandbox may be null when
// there is none to fill.
void apply_settings(const GameSettings& s, nw::sdk::SandboxSettings* sandbox) {
  nwg::Settings::devKeys = s.devKeys;
  nwg::Settings::adsTestMode = s.adsTestMode;
  nwg::Settings::appOpenUnit = s.appOpenUnit;
  nwg::Settings::bannerUnit = s.bannerUnit;
  nwg::Settings::interstitialUnit = s.interstitialUnit;
  nwg::Settings::rewardedUnit = s.rewardedUnit;
  nwg::Settings::thirdParty = s.thirdParty;
  nwg::Settings::leaderboardId = s.leaderboardId;
  nwg::Settings::storeAddress = s.storeAddress;
  nwg::Settings::moreGamesAddress = s.moreGamesAddress;
  // The file knows only reachable or not, so true becomes the local-network kind.
  nw::AppServices::set_reachability(s.networkReachable ? nw::Reachability::ViaLocalNetwork
                                                       : nw::Reachability::NotReachable);
  if (sandbox) *sandbox = s.sandbox;
}

}  // namespace nwa
