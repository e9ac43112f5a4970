#pragma once
// RandomVariantShow: a display that shows one of two variants at random
// when it starts, and a marker once the first upgrade slot of the player's
// table is at its top level.
//
//   // content sets variantA, variantB and maxedMarker; Start does the rest

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class RandomVariantShow : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(RandomVariantShow, NuvraEngine::ScriptBehaviour)
public:
    void Show();
    void Start() { Show(); }
    // The choice for one draw in 0..1: variant A above one half.
    void ShowVariantFor(float draw);

    NuvraEngine::GameObject* variantA;
    NuvraEngine::GameObject* variantB;
    NuvraEngine::GameObject* maxedMarker;
};
} // namespace Game
