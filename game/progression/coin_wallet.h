#pragma once
// The coin wallet: reads, adds and spends "TotalCoins" and shows the balance.
#include <cstdint>

#include "engine/core/world.h"
#include "engine/ui/text.h"

class TotalCoins : public nw::Behaviour {
  NW_COMPONENT(TotalCoins, nw::Behaviour)
 public:
  int32_t totalCoins = 0;                            // the balance as last read from the store
  nw::Ref<nw::TextBase> coinsTxt;                    // shows the balance
  static inline nw::Ref<TotalCoins> staticInstance;  // the wallet that started most recently

  static void reflect(nw::ClassBuilder<TotalCoins>& b);

  void UpdateCoins();
  void AddCoins(int coins);
  void deductCoins(int coins);
  int getCoinCount() const;
  void ClearCoins();

  void start() override;
  void on_enable() override;
  void update() override;
};
