#pragma once
// The sample's collision witness: on the first "OnCollisionEnter" or
// "OnCollisionEnter2D" its game object receives, it logs which object it
// touched and at which frame; later contacts log nothing.

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Collision;
class Collision2D;
} // namespace NuvraEngine

namespace Game
{
class CollisionReporter : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(CollisionReporter, NuvraEngine::ScriptBehaviour)
public:
    void OnCollisionEnter(NuvraEngine::Collision* collision);
    void OnCollisionEnter2D(NuvraEngine::Collision2D* collision);

    bool reported; // a first contact was logged (not stored)

private:
    void Report(const char* message, NuvraEngine::GameObject* other);
};
} // namespace Game
