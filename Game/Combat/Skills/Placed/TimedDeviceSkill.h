#pragma once
// TimedDeviceSkill: places a device at the aim point that stands for
// lifetime seconds and is then told to finish (its object goes a second
// later). A new cast first finishes the previous device, a moment later.

#include "Game/Combat/Skills/LeveledUpgrade.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class TimedDeviceSkill : public LeveledUpgrade
{
    VORPEX_CLASS(TimedDeviceSkill, LeveledUpgrade)
public:
    static constexpr const char* kCastSound = "skillDevicePlace";
    static constexpr const char* kFinishSound = "skillDeviceFinish";
    // How long an ended device's finish waits, and how long its object
    // outlives its lifetime.
    static constexpr float kEndDelay = 0.2f;
    static constexpr float kLinger = 1.0f;

    void Use() override;
    void End() override;

    // Finishes the given device after the wait: the device it was started
    // for, never one a later cast placed.
    static Nuvra::Vorpex::ManagedEnumerator FinishLater(NuvraEngine::GameObject* placed, float wait);

    NuvraEngine::GameObject* devicePrefab;
    NuvraEngine::GameObject* device;
    float lifetime;
};
} // namespace Game
