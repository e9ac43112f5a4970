#pragma once
// PlayerTether: a line object stretched from its own transform to an end.
// A target marker's tether reaches the player's body and is refreshed by
// its marker every frame; a chain link given two ends keeps itself
// stretched between them until one of them goes.
//
//   tether->Refresh();                          // toward the player's body
//   link->SetEnds(firstAnchor, secondAnchor);   // refreshes itself

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class PlayerTether : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerTether, NuvraEngine::ScriptBehaviour)
public:
    void SetEnds(NuvraEngine::Transform* from, NuvraEngine::Transform* to);
    void Update();
    // Faces the end and scales the line to the distance along its depth.
    void Refresh();

    // The stretched object (its local z scale is the length).
    NuvraEngine::GameObject* line;
    NuvraEngine::Transform* start;
    NuvraEngine::Transform* end;
    float length;
};
} // namespace Game
