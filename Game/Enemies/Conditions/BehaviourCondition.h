#pragma once
// BehaviourCondition: a condition asset that gates a behaviour's start.
// Behaviours hold their list; the condition kinds and their tests come
// with the conditions themselves.

#include "ScriptingAPI/ScriptableObject.h"

namespace Game
{
class BehaviourCondition : public NuvraEngine::ScriptableObject
{
    VORPEX_CLASS(BehaviourCondition, NuvraEngine::ScriptableObject)
};
} // namespace Game
