#pragma once
// TargetPoint: a point of the navigation graph that a dead enemy leaves
// and that summoners and chasers claim from the registry's pool. The
// enemy holds the one it claimed; the combat systems grow this class.

#include "Platform/Vorpex/ClassRegistration.h"

namespace Game
{
class TargetPoint : public System::Object
{
    VORPEX_CLASS(TargetPoint, System::Object)
};
} // namespace Game
