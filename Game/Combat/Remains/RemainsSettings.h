#pragma once
// The three stored records of a dead enemy's remains: what tells that the
// body rests (its root part, the rest delay, the pose and speed limits),
// how the remains sink away, and what they place or move out at start.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class RemainsBodySettings : public System::Object
{
    VORPEX_CLASS(RemainsBodySettings, System::Object)
public:
    // The part whose height says when the remains rest.
    NuvraEngine::Transform* bodyRoot;
    // Recorded by the registry on level 2; leaves a level object there.
    bool level2Tracked;
    // Seconds before the first rest test.
    float settleDelay;
    bool restoreLocalPositions;
    bool capVelocity;
};

class RemainsSinkSettings : public System::Object
{
    VORPEX_CLASS(RemainsSinkSettings, System::Object)
public:
    void ManagedConstructor() override;

    bool sinkWhenResting;
    // Sink the listed parts instead of the whole object.
    bool sinkParts;
    System::Collections::Generic::List<NuvraEngine::GameObject*>* parts;
    float sinkDelay;
    // The sinking object goes once the sink timer passes this.
    float sinkDuration;
};

class RemainsSpawnSettings : public System::Object
{
    VORPEX_CLASS(RemainsSpawnSettings, System::Object)
public:
    bool detachExisting;
    NuvraEngine::GameObject* existingObject;
    bool spawnPrefab;
    NuvraEngine::GameObject* prefab;
    bool spawnSecond;
    NuvraEngine::GameObject* secondPrefab;
    bool randomYaw;
    bool destroyLater;
    float destroyDelay;
};
} // namespace Game
