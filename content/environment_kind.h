#pragma once
// The five roadside environments; the numbers are the indices the ride
// scene's environment, backdrop and sky lists use.
namespace nwc {

enum class Environment : int { Countryside = 0, Desert = 1, City = 2, Snow = 3, Night = 4 };
inline constexpr int kEnvironmentCount = 5;

inline const char* environment_name(Environment e) {
  switch (e) {
    case Environment::Countryside: return "Countryside";
    case Environment::Desert: return "Desert";
    case Environment::City: return "City";
    case Environment::Snow: return "Snow";
    case Environment::Night: return "Night";
  }
  return "Countryside";
}

}  // namespace nwc
