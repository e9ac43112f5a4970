#pragma once
// BlockerToggle: the hint overlay panel's input blocker. The panel clears
// its flag and switches it off when it closes.

#include "ScriptingAPI/Component.h"

namespace Game
{
class BlockerToggle : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(BlockerToggle, NuvraEngine::ScriptBehaviour)
public:
    bool get_Flag() { return flag; }
    void set_Flag(bool value) { flag = value; }
    // The blocker's object on (true) or off (false).
    void SwitchOff(bool on);

    // Run time.
    bool flag;
};
} // namespace Game
