#pragma once
// LaunchConfig: the stored record that drives a configured launch (launch
// mode 2): the difficulty, the preset ranks of characters 0..3 (valueA to
// valueD), which characters are playable, four values the flow hands out
// by index, and two gates. The further fields belong to
// other parts of the game.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"

#include <cstdint>

namespace Game
{
class LaunchConfig : public System::Object
{
    VORPEX_CLASS(LaunchConfig, System::Object)
public:
    int32_t difficulty;
    int32_t valueA;
    int32_t valueB;
    int32_t valueC;
    int32_t valueD;
    System::ArrayOf<bool>* characterUnlocked;
    System::ArrayOf<int32_t>* configValues;
    bool firstRunGate;
    bool introRun;
    bool flagA;
    bool flagB;
    int32_t valueE;
};
} // namespace Game
