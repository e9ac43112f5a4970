#pragma once
// ArcFlight: moves its object along a quadratic curve to a target that may
// move meanwhile (a collectible flying to the player, something thrown
// from the player to a spot). Without a target (or once it is destroyed)
// the object turns round and flies back to the player, who takes it.
//
//   flight->target = spot;
//   flight->LaunchFromPlayer();

#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
class Transform;
} // namespace NuvraEngine

namespace Game
{
class ArcFlight : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(ArcFlight, NuvraEngine::ScriptBehaviour)
public:
    // Below this a length counts as zero (the sideways bend is dropped).
    static constexpr float kMinLength = 1e-5f;

    void ManagedConstructor() override;
    void LaunchFromPlayer();
    void FlyToPlayer();
    void SetArrivalMessage(System::String* name, NuvraEngine::GameObject* receiver);
    void Update();
    // The curve's parameter now: 0 at the start, 1 (or more) at arrival.
    float Progress();

    // Serialized, in this order.
    NuvraEngine::Vector3 start;
    NuvraEngine::Vector3 control;
    NuvraEngine::Transform* target;
    float launchSpeed;
    float returnSpeed;
    float startTime;
    float inverseDuration;
    bool flying;
    float duration;
    bool holdUntilLaunched;
    bool destroyOnArrival;
    float arcOffset;
    bool messageOnArrival;
    bool attachOnArrival;
    NuvraEngine::GameObject* messageReceiver;
    System::String* arrivalMessage;
    int32_t detachLevels;

private:
    void SetUpPath(float speed);
    void Arrive();
};

// Scrolls the main texture of its renderer's material with the game clock.
class TextureScroller : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(TextureScroller, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    void Start();
    void Update();
    void DoubleSpeed() { scrollSpeed *= 2.0f; }
    void HalveSpeed() { scrollSpeed *= 0.5f; }

    float scrollSpeed;
    bool applyStartOffset;
    bool vertical;
    float startOffset;

private:
    void SetOffset(float value);
};
} // namespace Game
