#pragma once
// Small integer and float arrays kept in the preference store as one string:
// the elements in decimal text joined by "|".
#include <string>
#include <string_view>
#include <vector>

class StoredArrays {
 public:
  static bool SetIntArray(std::string_view key, const std::vector<int>& intArray);
  static bool SetFloatArray(std::string_view key, const std::vector<float>& floatArray);
  // Absent keys read as empty arrays. So does stored text that is not a
  // "|"-joined list of numbers (it can only come from tampering).
  static std::vector<int> GetIntArray(std::string_view key);
  static std::vector<float> GetFloatArray(std::string_view key);
};
