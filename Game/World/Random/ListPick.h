#pragma once
// ListPick: one element of a list at a uniformly random index, drawn with
// the engine's global random state (so it repeats per seed). An empty list
// raises the list's index error.
//
//   GameObject* prefab = ListPick::PickRandom(prefabs);

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace System
{
class String;
}

namespace Game
{
class ListPick : public System::Object
{
    VORPEX_CLASS(ListPick, System::Object)
public:
    static NuvraEngine::GameObject* PickRandom(System::Collections::Generic::List<NuvraEngine::GameObject*>* list);
    static System::String* PickRandom(System::Collections::Generic::List<System::String*>* list);
    static int32_t PickRandom(System::Collections::Generic::List<int32_t>* list);
};
} // namespace Game
