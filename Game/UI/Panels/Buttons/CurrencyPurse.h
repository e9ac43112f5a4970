#pragma once
// CurrencyPurse: the player's purse as the priced resume reaches it: the
// balance, whether it can pay the resume cost, and paying it. The purse of
// the achievement manager fills it in; until then the installed purse is
// the empty one, which pays for nothing, and tests install a purse that
// can refuse.
//
//   if (GetCurrencyPurse().CanAfford() && GetCurrencyPurse().TrySpend()) ...

#include <cstdint>

namespace Game
{
class CurrencyPurse
{
public:
    virtual ~CurrencyPurse() = default;
    virtual int32_t get_Balance() { return 0; }
    // Whether the balance covers the resume cost.
    virtual bool CanAfford() { return false; }
    // Takes the resume cost; false (nothing taken) when it cannot.
    virtual bool TrySpend() { return false; }
};
CurrencyPurse& GetCurrencyPurse();
// Installs a purse (null: the empty one again); the previous one.
CurrencyPurse* SetCurrencyPurse(CurrencyPurse* purse);
} // namespace Game
