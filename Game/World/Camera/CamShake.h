#pragma once
// One screen shake: a shake profile asset (amplitude from start to end
// over its duration, eased) and the record the camera keeps while the
// shake runs (its start in unscaled time and the tick accumulator that
// says when the next random offset is due). Unscaled time throughout, so
// shakes run at normal speed in slow motion.
//
//   CamShake* shake = CamShake::Make(profile);   // due at once
//   float amplitude = shake->Sample();             // -1 once it is over
//   if (shake->IsDue()) ...                        // re-roll the offset

#include "ScriptingAPI/ScriptableObject.h"

#include <cstdint>

namespace Game
{
class ShakeProfile : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(ShakeProfile, NuvraEngine::ScriptableObject)
public:
    void ManagedConstructor() override;

    // The amplitude after `elapsed` unscaled seconds, -1 once past the
    // duration. The eased progress starts at 0.1 and is not clamped.
    float Evaluate(float elapsed);
    // 0 square root, 1 and 2 linear, 3 square, 4 cube, 5 the arch
    // 4(t - t^2), anything else linear.
    static float ApplyEase(int32_t kind, float t);

    int32_t frequency;
    float startAmplitude;
    float endAmplitude;
    float duration;
    int32_t easeKind;
};

class CamShake : public System::Object
{
    VORPEX_CLASS(CamShake, System::Object)
public:
    static CamShake* Make(ShakeProfile* profile);
    void Init(ShakeProfile* profile);
    // Advances the accumulator by this frame's unscaled time and answers
    // the amplitude; a profile that is gone logs an error and answers -1.
    float Sample();
    // True once the accumulator reached the interval, which restarts it.
    bool IsDue();

    ShakeProfile* _Script;
    float interval;
    float startTime;
    float accumulator;
};
} // namespace Game
