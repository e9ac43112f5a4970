#pragma once
// TuningSet: a stored record of five tuning values, a switch and a sixth
// value, with the defaults its users expect; the users give them meaning.

#include "Platform/Vorpex/ClassRegistration.h"

namespace Game
{
class TuningSet : public System::Object
{
    VORPEX_CLASS(TuningSet, System::Object)
public:
    void ManagedConstructor() override;

    float a;
    float b;
    float c;
    float d;
    float e;
    bool flag;
    float f;
};
} // namespace Game
