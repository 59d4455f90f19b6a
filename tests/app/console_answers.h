#pragma once
// A console request as a test makes it: the answer parsed, and for `ok` a
// failure reported with the request and the whole answer.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/console/console.h"

namespace nwatest {

inline nlohmann::json ask(nwa::Console& console, const std::string& line) {
  return nlohmann::json::parse(console.handle_line(line));
}

inline nlohmann::json ok(nwa::Console& console, const std::string& line) {
  nlohmann::json a = ask(console, line);
  EXPECT_TRUE(a.value("ok", false)) << line << " -> " << a.dump();
  return a;
}

}  // namespace nwatest
