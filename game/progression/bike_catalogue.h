#pragma once
// The bike catalogue: each bike's speed, brake and handling triples
// (current, next, maximum on a 0..1 scale), the upgrade counters and prices.
#include <vector>

class BikeConfiguration {
 public:
  std::vector<float> speed;
  std::vector<float> brake;
  std::vector<float> handling;

  BikeConfiguration();  // stores the default table on the first run
  void Initialization();
  std::vector<float> GetBikeSpeed(int BikeIndex);
  std::vector<float> GetBikeBrake(int BikeIndex);
  std::vector<float> GetBikeHandling(int BikeIndex);
  bool UpdateBikeSpeed(int bikeIndex);
  bool UpdateBikeBrake(int bikeIndex);
  bool UpdateBikeHandling(int bikeIndex);
  bool calculateAmountAndDeduct(int bikeIndex, int updateIndex);

  // The default table (garage indices 0..4), stat 0 speed, 1 brake, 2 handling.
  static std::vector<float> default_triple(int bikeIndex, int stat);
  static constexpr int kBikesWithStats = 5;
};
