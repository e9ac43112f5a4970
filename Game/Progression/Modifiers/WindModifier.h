#pragma once
// Wind: gusts push the player in a random horizontal direction. The first
// comes the settings' first delay (plus a random spread) after activation;
// each gust lasts the gust duration, pushes along the gust curve and
// schedules the next one a duration (plus spread) later. The gust effect
// rides on the game camera. Times are game time; the room stops updating
// the modifier once it is cleared, so a gust stops pushing there, and the
// end returns a gust's effect to the pool.

#include "Game/Progression/Modifiers/RunModifier.h"
#include "ScriptingAPI/Math/Vectors.h"

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class WindModifier : public RunModifier
{
    VORPEX_CLASS(WindModifier, RunModifier)
public:
    static constexpr const char* kWindSound = "modifier_wind";
    // What the gust effect's fades are shortened by against the gust, and
    // what its lifetime adds to it, in seconds.
    static constexpr float kFadeLead = 0.6f;
    static constexpr float kLifetimeTail = 0.5f;

    System::String* GetName() override;
    void OnActivate() override;
    void OnUpdate() override;
    void OnEnd() override;
    // Next gust at now + delay + a uniform value in [0, spread].
    void ScheduleNextGust(float delay);

    float nextGustTime;
    float gustStart;
    float gustEnd;
    NuvraEngine::Vector3 gustDirection;
    NuvraEngine::GameObject* gustInstance;
    bool gustActive;

private:
    void StartGust(float now);
};
} // namespace Game
