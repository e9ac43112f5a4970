#pragma once
// EnemyGuard: an enemy's guard stance, its armour pieces and how they break.
// Each force range is (minimum, maximum) in x and y.

#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyGuard : public System::Object
{
    VORPEX_CLASS(EnemyGuard, System::Object)
public:
    bool get_Up() { return up; }
    void set_Up(bool value) { up = value; }

    bool marked;
    bool startsUp;
    System::ArrayOf<NuvraEngine::GameObject*>* armourPieces;
    System::ArrayOf<NuvraEngine::GameObject*>* brokenPieces;
    // A guard-breaking hit breaks the guard instead of staggering.
    bool fragile;
    bool blocks;
    float staggerTime;
    bool piecesFly;
    bool immuneSourceCheck;
    NuvraEngine::Vector2 pieceForce;
    NuvraEngine::Vector2 pieceLift;
    bool up;
};
} // namespace Game
