#pragma once
// TouchSound: plays its sound when something touches its object, unless
// that is the floor the object stands on.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collider;
class Collision;
class GameObject;
} // namespace NuvraEngine

namespace Game
{
class SoundEvent;

class TouchSound : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TouchSound, NuvraEngine::ScriptBehaviour)
public:
    void OnCollisionEnter(NuvraEngine::Collision* collision);
    void OnTriggerEnter(NuvraEngine::Collider* other);

    SoundEvent* sound;

private:
    void Touched(NuvraEngine::GameObject* other);
};
} // namespace Game
