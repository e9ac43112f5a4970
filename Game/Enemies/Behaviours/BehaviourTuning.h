#pragma once
// The tuning objects several behaviours share, assigned in content and
// only read: the movement and attack set-up, and the path following.

#include "ScriptingAPI/ScriptableObject.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class EnemyMoveTuning : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(EnemyMoveTuning, NuvraEngine::ScriptableObject)
public:
    // What an attack spawns, and where attacks and their effects appear.
    NuvraEngine::GameObject* projectilePrefab;
    NuvraEngine::GameObject* muzzle;
    bool twinMuzzle;
    NuvraEngine::GameObject* secondMuzzle;
    NuvraEngine::GameObject* muzzleFlashPrefab;
    // Used in place of `muzzle` for the flash while it is alive.
    NuvraEngine::GameObject* muzzleFlashAnchor;
    // Degrees per second.
    float turnSpeed;
};

class EnemyPathTuning : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(EnemyPathTuning, NuvraEngine::ScriptableObject)
public:
    // Seconds between path requests, and the repeating search's period.
    float repathRate;
    float slowdownDistance;
    float pickNextWaypointDistance;
    float forwardLook;
    float endReachedDistance;
    bool closestOnPathCheck;
    bool moveWithoutFacing;
    // Factor on the owner's movement speed along the path.
    float speed;
};
} // namespace Game
