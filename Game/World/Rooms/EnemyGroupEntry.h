#pragma once
// EnemyGroupEntry: one level's enemy group of the special room schedule,
// named as the level data finds its prefab.

#include "Platform/Vorpex/ClassRegistration.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace System
{
class String;
}

namespace Game
{
class EnemyGroupEntry : public System::Object
{
    VORPEX_CLASS(EnemyGroupEntry, System::Object)
public:
    static EnemyGroupEntry* New(System::String* name);

    System::String* groupName;
};
} // namespace Game
