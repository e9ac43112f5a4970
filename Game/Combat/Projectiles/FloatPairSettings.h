#pragma once
// FloatPairSettings: a pair of tuning numbers and one object reference
// that content keeps beside a projectile's tuning. No code reads it; it is
// carried through serialization only, so its defaults are what a new
// record holds.
//
//   FloatPairSettings* pair = Nuvra::Vorpex::New<FloatPairSettings>();  // 0.7 and 1.5

#include "Platform/Vorpex/ClassRegistration.h"

namespace NuvraEngine
{
class Object;
} // namespace NuvraEngine

namespace Game
{
class FloatPairSettings : public System::Object
{
    VORPEX_CLASS(FloatPairSettings, System::Object)
public:
    void ManagedConstructor() override;

    NuvraEngine::Object* get_Reference() { return reference; }
    void set_Reference(NuvraEngine::Object* value) { reference = value; }

    float first;
    float second;
    NuvraEngine::Object* reference;
};
} // namespace Game
