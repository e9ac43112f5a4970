#pragma once
// What the shot classes share inside their folder: whether a reference a
// shot holds still answers (an engine object counts as gone once
// destroyed, a plain managed record only when missing), the tag of a
// contact, and the shot upgrades that are active.

#include "Game/Progression/Shots/PlayerShot.h"
#include "Game/Progression/Upgrades/Kind4UpgradeCollection.h"
#include "Game/Progression/Upgrades/UpgradeEffect.h"

#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Object.h"
#include "ScriptingAPI/Physics/Physics.h"

#include <string>
#include <type_traits>

namespace Game::ShotSupport
{
template <class T>
bool Live(T* object)
{
    if constexpr (std::is_base_of_v<NuvraEngine::Object, T>)
        return NuvraEngine::Object::op_Implicit(object);
    else
        return object != nullptr;
}

inline std::string Utf8(System::String* text)
{
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : std::string();
}

inline std::string TagOf(NuvraEngine::Collider* other)
{
    return Utf8(other->get_gameObject()->get_tag());
}

inline bool HasTag(NuvraEngine::Collider* other)
{
    return Live(other) && !TagOf(other).empty();
}

inline bool Active(UpgradeEffect* upgrade)
{
    return Live(upgrade) && upgrade->IsActive();
}

// The player's shot upgrade set, when there is one.
inline Kind4UpgradeCollection* Set()
{
    return Live(PlayerShot::Upgrades) ? PlayerShot::Upgrades : nullptr;
}

template <class T>
T* ActiveUpgrade(T* Kind4UpgradeCollection::*member)
{
    Kind4UpgradeCollection* set = Set();
    if (set == nullptr)
        return nullptr;
    T* upgrade = set->*member;
    return Active(upgrade) ? upgrade : nullptr;
}
} // namespace Game::ShotSupport
