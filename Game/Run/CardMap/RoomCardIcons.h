#pragma once
// CardIconSet: the content icons a room card can lay out on its face: the
// twenty icon prefabs in their fixed order, the positions the placed icons
// pack into, and the live instance of each. A plain record held by the card.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "ScriptingAPI/Math/Vectors.h"

#include <cstdint>

namespace NuvraEngine
{
class GameObject;
}

namespace Game
{
class CardIconSet : public System::Object
{
    VORPEX_CLASS(CardIconSet, System::Object)
public:
    static constexpr int32_t kIconCount = 20;
    // The icon placed at MarkedIconPosition with MarkedIconScale (12th).
    static constexpr int32_t kMarkedIcon = 11;

    NuvraEngine::GameObject* GetPrefab(int32_t icon) { return PrefabSlot(icon); }
    NuvraEngine::GameObject*& PrefabSlot(int32_t icon);
    NuvraEngine::GameObject*& InstanceSlot(int32_t icon);

    NuvraEngine::GameObject* IconParent;
    NuvraEngine::GameObject* Prefab1;
    NuvraEngine::GameObject* Prefab2;
    NuvraEngine::GameObject* Prefab3;
    NuvraEngine::GameObject* Prefab4;
    NuvraEngine::GameObject* Prefab5;
    NuvraEngine::GameObject* Prefab6;
    NuvraEngine::GameObject* Prefab7;
    NuvraEngine::GameObject* Prefab8;
    NuvraEngine::GameObject* Prefab9;
    NuvraEngine::GameObject* Prefab10;
    NuvraEngine::GameObject* Prefab11;
    NuvraEngine::GameObject* Prefab12;
    NuvraEngine::GameObject* Prefab13;
    NuvraEngine::GameObject* Prefab14;
    NuvraEngine::GameObject* Prefab15;
    NuvraEngine::GameObject* Prefab16;
    NuvraEngine::GameObject* Prefab17;
    NuvraEngine::GameObject* Prefab18;
    NuvraEngine::GameObject* Prefab19;
    NuvraEngine::GameObject* Prefab20;
    System::ArrayOf<NuvraEngine::Vector3>* IconPositions;
    float IconScale;
    NuvraEngine::Vector3 MarkedIconPosition;
    float MarkedIconScale;
    NuvraEngine::GameObject* Instance1;
    NuvraEngine::GameObject* Instance2;
    NuvraEngine::GameObject* Instance3;
    NuvraEngine::GameObject* Instance4;
    NuvraEngine::GameObject* Instance5;
    NuvraEngine::GameObject* Instance6;
    NuvraEngine::GameObject* Instance7;
    NuvraEngine::GameObject* Instance8;
    NuvraEngine::GameObject* Instance9;
    NuvraEngine::GameObject* Instance10;
    NuvraEngine::GameObject* Instance11;
    NuvraEngine::GameObject* Instance12;
    NuvraEngine::GameObject* Instance13;
    NuvraEngine::GameObject* Instance14;
    NuvraEngine::GameObject* Instance15;
    NuvraEngine::GameObject* Instance16;
    NuvraEngine::GameObject* Instance17;
    NuvraEngine::GameObject* Instance18;
    NuvraEngine::GameObject* Instance19;
    NuvraEngine::GameObject* Instance20;
};
} // namespace Game
