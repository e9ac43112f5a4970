#pragma once
// InputKindOffset: moves a UI object to y -42 while the input device is of
// kind 1, and to `normalY` (22, set at start) otherwise; x and z stay.

#include "ScriptingAPI/Component.h"

namespace Game
{
class InputKindOffset : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(InputKindOffset, NuvraEngine::ScriptBehaviour)
public:
    static constexpr float kNormalY = 22.0f;
    static constexpr float kKindOneY = -42.0f;
    static constexpr int32_t kOffsetKind = 1;

    void Start();
    void Update();
    void Apply(bool kindOne);

    // Serialized, in this order; the first is not used.
    NuvraEngine::Component* unused;
    float normalY;
    bool lastKindWasOne;
};
} // namespace Game
