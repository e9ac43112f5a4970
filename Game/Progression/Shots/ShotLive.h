#pragma once
// Whether a reference a shot holds still answers: an engine object counts
// as gone once destroyed, a plain managed record only when missing.

#include "ScriptingAPI/Object.h"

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
} // namespace Game::ShotSupport
