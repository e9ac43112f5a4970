#pragma once
// SimpleHealthBar: the plain bar over a prop: scaled along x by a value,
// green until the ratio falls below `yellowBelow`, red below `redBelow`
// (a rising value never turns it green again), turned towards the main
// camera object every frame.
//
//   bar->SetValue(0.3f);   // 30 % of the bar's starting width

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class SimpleHealthBar : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SimpleHealthBar, NuvraEngine::ScriptBehaviour)
public:
    void Start();
    void Update() { FaceTarget(); }
    void FaceTarget();
    void SetValue(float value);
    void DestroySelf();

    NuvraEngine::GameObject* bar;
    float yellowBelow;
    float redBelow;
    NuvraEngine::GameObject* lookTarget;
    float fullScaleX;
};
} // namespace Game
