/*
 * Turns game time into a position on one shared noise field and reads fixed rows of it. Both
 * getters depend on the time and the speed alone, so calls at the same game time with the same
 * speed agree.
 */
#include "Game/World/Noise/SmoothRandom.h"

#include "Game/World/Noise/MultifractalNoise.h"

#include "ScriptingAPI/Platform/Time.h"

namespace Game
{
namespace
{
constexpr float kTimeScale = 0.01f;
constexpr float kVectorOffset = 0.58f;
constexpr float kValueOffset = 0.65f;
} // namespace

MultifractalNoise* SmoothRandom::get_Noise()
{
    // The first call takes a seed from the noise seed source, so a fixed seed has to be installed
    // before it to have an effect here.
    if (s_Noise == nullptr)
        s_Noise = MultifractalNoise::New(kH, kLacunarity, kOctaves);
    return s_Noise;
}

NuvraEngine::Vector3 SmoothRandom::GetVector(float speed)
{
    // At 10 s and speed 3, t is 0.3. Speed multiplies the whole elapsed time, so changing it
    // midway jumps to another position.
    const float t = NuvraEngine::Time::get_time() * kTimeScale * speed;
    MultifractalNoise* noise = get_Noise();
    return NuvraEngine::Vector3(noise->HybridMultifractal(t, 15.73f, kVectorOffset),
                                noise->HybridMultifractal(t, 63.94f, kVectorOffset),
                                noise->HybridMultifractal(t, 0.2f, kVectorOffset));
}

float SmoothRandom::GetValue(float speed)
{
    const float t = NuvraEngine::Time::get_time() * kTimeScale * speed;
    // The time scale applies a second time: at 10 s and speed 3 the position is 0.003.
    return get_Noise()->HybridMultifractal(t * kTimeScale, 15.7f, kValueOffset);
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SmoothRandom, "Game", "SmoothRandom", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_FIELD(s_Noise, kFieldPrivate | kFieldStatic)
VORPEX_END_CLASS()
