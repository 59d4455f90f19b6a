// The preference store: pref get|set int|float|string KEY [VALUE], pref has
// KEY, pref clear. `exists` in a get answer says whether the key holds a
// value of any type (a value of another type still reads as the default).

#include "app/console/requests.h"
#include "engine/math/number_text.h"
#include "engine/store/pref_store.h"

namespace nwa {
namespace {

constexpr const char* kUsage =
    "pref get int|float|string KEY | pref set int|float|string KEY VALUE | pref has KEY | pref clear";

// None marks a type word that isn't known; it makes both get and set fall through to the usage
// text.
enum class Kind { Int, Float, String, None };
Kind kind_of(const std::string& w) {
  if (w == "int") return Kind::Int;
  if (w == "float") return Kind::Float;
  if (w == "string") return Kind::String;
  return Kind::None;
}

void on_pref(const Request& r, Answer& a) {
  if (r.argc() == 0) {
    a.fail(std::string("usage: ") + kUsage);
    return;
  }
  nw::PrefStore& store = nw::PrefStore::current();
  const std::string& op = r.arg(0);
  if (op == "clear" && r.argc() == 1) {
    a.json().key("durable").boolean(store.erase_all());
    return;
  }
  if (op == "has" && r.argc() == 2) {
    a.json().key("value").boolean(store.has(r.arg(1)));
    return;
  }
  // Worked out after `clear` and `has` are done, so `pref has int` asks about a key called int and
  // isn't read as a type.
  const Kind kind = r.argc() >= 2 ? kind_of(r.arg(1)) : Kind::None;
  if (op == "get" && r.argc() == 3 && kind != Kind::None) {
    const std::string& key = r.arg(2);
    a.json().key("value");
    if (kind == Kind::Int) a.json().number(int64_t(store.get_int(key, 0)));
    else if (kind == Kind::Float) a.json().number(double(store.get_float(key, 0)));
    else a.json().string(store.get_string(key, ""));
    // The value alone can't tell a stored 0 from a key that was never set; this field can.
    a.json().key("exists").boolean(store.has(key));
    return;
  }
  if (op == "set" && r.argc() == 4 && kind != Kind::None) {
    const std::string& key = r.arg(2);
    const std::string& text = r.arg(3);
    bool durable = false;
    if (kind == Kind::Int) {
      int32_t v;
      // A quoted number is refused here but accepted as a string: `pref set int coins "5"` fails,
      // `pref set string coins "5"` stores the text. A refused value returns before the store is
      // touched.
      if (r.quoted(3) || !nw::parse_int(text, v)) {
        a.fail("an int preference takes a whole number from -2147483648 to 2147483647");
        return;
      }
      durable = store.set_int(key, v);
    } else if (kind == Kind::Float) {
      float v;
      if (r.quoted(3) || !nw::parse_float(text, v)) {
        a.fail("a float preference takes a number");
        return;
      }
      durable = store.set_float(key, v);
    } else {
      durable = store.set_string(key, text);
    }
    // Passes on what the store's setter returned. A false here is part of a successful answer, not
    // a failed request.
    a.json().key("durable").boolean(durable);
    return;
  }
  a.fail(std::string("usage: ") + kUsage);
}

}  // namespace

void add_pref_requests(Console& c) { c.add_request("pref", on_pref); }

}  // namespace nwa
