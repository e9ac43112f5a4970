#pragma once
// SmoothRandom: slowly wandering random values driven by the game clock.
// One shared hybrid multifractal (made on first use, kept for the process)
// is sampled along its x axis at a position proportional to the scaled
// game time, on fixed rows of y, so each component drifts smoothly and
// differently from the others.
//
//   Vector3 sway = SmoothRandom::GetVector(3.0f);   // speed 0 holds still

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Math/Vectors.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace Game
{
class MultifractalNoise;

class SmoothRandom : public System::Object
{
    VORPEX_CLASS(SmoothRandom, System::Object)
public:
    static constexpr float kH = 1.27f;
    static constexpr float kLacunarity = 2.04f;
    static constexpr float kOctaves = 8.36f;

    static MultifractalNoise* get_Noise();
    static NuvraEngine::Vector3 GetVector(float speed);
    static float GetValue(float speed);

    static inline MultifractalNoise* s_Noise = nullptr;
};
} // namespace Game
