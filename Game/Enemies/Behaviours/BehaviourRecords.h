#pragma once
// The small records a behaviour owns: what its end does to it and the
// others, the behaviour it chains to, and what it aims at. Plain stored
// records, one instance per behaviour.

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class EnemyBehaviour;

class BehaviourEndActions : public System::Object
{
    VORPEX_CLASS(BehaviourEndActions, System::Object)
public:
    bool disableSelf;
    bool enableOthers;
    // Behaviour names as their get_Name answers them.
    System::ArrayOf<System::String*>* behavioursToEnable;
    // 0 the named behaviours, 1 every behaviour of the owner, else none.
    int32_t enableMode;
};

class BehaviourLink : public System::Object
{
    VORPEX_CLASS(BehaviourLink, System::Object)
public:
    bool enabled;
    EnemyBehaviour* next;
    // The link acts when this behaviour begins (else when it ends).
    bool atBegin;
};

class TargetSelector : public System::Object
{
    VORPEX_CLASS(TargetSelector, System::Object)
public:
    // 0 the player; the owner resolves every kind.
    int32_t kind;
    int32_t index;
    bool randomRadius;
    float radius;
    float radiusMin;
    float radiusMax;
    // At wake-up `radius`, or a draw from [radiusMin, radiusMax].
    float resolvedRadius;
    bool needSight;
};
} // namespace Game
