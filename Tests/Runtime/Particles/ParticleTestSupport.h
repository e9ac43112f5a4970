#pragma once
// Particle system tests: game objects holding a system made and destroyed
// per test, over a time manager driven by a manual clock.

#include "Runtime/Core/Utilities/PlayerClock.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Player/TimeManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::Testing
{
class ParticleSystemTest : public ::testing::Test
{
protected:
    ParticleSystemTest();
    ~ParticleSystemTest() override;

    // A game object with a transform and a particle system; an inactive one
    // has not woken the system.
    ParticleSystem& MakeSystem(const char* name, bool active = true);
    GameObject& MakeObject(const char* name);
    // A system made through the class factory, without a game object.
    ParticleSystem& MakeLoose();
    // Moves the clock and runs one frame of the time manager.
    void AdvanceTime(double seconds);

    ManualPlayerClock m_Clock;
    PlayerClock* m_PreviousClock = nullptr;
    TimeManager* m_Time = nullptr;
    std::vector<int32_t> m_Objects;
};

inline Transform& TransformOf(ParticleSystem& system)
{
    return *system.GetGameObject().QueryTransform();
}
} // namespace Nuvra::Testing
