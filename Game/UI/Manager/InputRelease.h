#pragma once
// InputRelease: hands a held input value back to the UI manager's input
// component a limited number of times (the map releases one at the start of
// every zoom into a card).
//
//   release->Release();   // nothing once RemainingCount is 0

#include "ScriptingAPI/Component.h"

#include <cstdint>

namespace Game
{
class InputRelease : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(InputRelease, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kUseDefault = -1.0f;

    void Release();

    int32_t RemainingCount;
    bool HasTarget;
    float Value;
};
} // namespace Game
