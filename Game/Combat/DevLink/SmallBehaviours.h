#pragma once
// Three tiny pieces beside the developer link: AxisRotator turns its object
// every frame by a fixed angle (degrees per frame, not per second) about
// its own left (mode 0), up (1) or forward (2) axis, and not at all in any
// other mode; LabelledMarker marks its object with a text; IntAttribute is
// an attribute holding one int.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/Component.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class AxisRotator : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(AxisRotator, NuvraEngine::ScriptBehaviour)
public:
    void Update();
    int32_t axisMode;
    float angle;
};

class LabelledMarker : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(LabelledMarker, NuvraEngine::ScriptBehaviour)
public:
    void ManagedConstructor() override;
    System::String* get_Label() const { return label; }
    System::String* label;
};

class IntAttribute : public System::Attribute
{
    VORPEX_CLASS(IntAttribute, System::Attribute)
public:
    int32_t value;
};
} // namespace Game
