#pragma once
// RunCardState: the floor's persistent card-state companion as the
// upgrades reach it: two values the card map reads (the first set by one
// upgrade, the second by another) and their reset. Made on first use, as
// a persistent object; none while the application quits. The card map's
// own use of the values, and its snapshot block, come with the card map.
//
//   RunCardState* state = RunCardState::get_Instance();
//   if (state != nullptr) state->firstValue = 2;

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class RunCardState : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RunCardState, NuvraEngine::ScriptBehaviour)
public:
    void Awake();
    void OnDestroy();

    static RunCardState* get_Instance();
    // Value `index` (0: the first, 1: the second) back to `value`; another
    // index changes nothing.
    void Reset(int32_t index, int32_t value);

    int32_t firstValue;
    int32_t secondValue;

private:
    static inline RunCardState* Instance = nullptr;
};
} // namespace Game
