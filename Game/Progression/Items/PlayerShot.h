#pragma once
// The player's shots as the shot pool reaches them: a cached transform and
// the two operations the pool drives, launch (which makes it active) and
// reset. The shot kinds are subclasses so a returned shot finds its own
// free list. Their flight and
// hits come with the upgrade systems; until then launch and reset go to the
// progression services (nothing happens by default, recorded in tests).
//
//   shot->Launch();   // after the pool has placed it

#include "ScriptingAPI/Component.h"

namespace NuvraEngine
{
class Transform;
}

namespace Game
{
class PlayerShot : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(PlayerShot, NuvraEngine::ScriptBehaviour)
public:
    NuvraEngine::Transform* get_CachedTransform();
    virtual void Launch();
    virtual void ResetShot();

    NuvraEngine::Transform* cachedTransform;
};

// The fan shots of the volley character.
class VolleyShot : public PlayerShot
{
    VORPEX_CLASS(VolleyShot, PlayerShot)
};

// The stream of the leveling character.
class StreamShot : public PlayerShot
{
    VORPEX_CLASS(StreamShot, PlayerShot)
};

// The leveling character's charged shot.
class ChargedShot : public PlayerShot
{
    VORPEX_CLASS(ChargedShot, PlayerShot)
};
} // namespace Game
