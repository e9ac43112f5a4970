#pragma once
// The offset component of a speed effect: the effect follows the body it
// is parented to, shifted by the offset the character hands it.

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace Game
{
class SpeedEffectOffset : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SpeedEffectOffset, NuvraEngine::ScriptBehaviour)
public:
    void SetOffset(NuvraEngine::Vector3 value);

    NuvraEngine::Vector3 offset;
};
} // namespace Game
