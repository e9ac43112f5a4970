#pragma once
// Checked: the accessor for references a component's fields and neighbours
// must hold. A missing one (null, or an engine object that was destroyed)
// is a programming error and raises the managed NullReferenceException,
// which the engine logs before it goes on; the caller never reaches
// through it.
//
//   Checked(DealTarget)->get_transform();
//   Checked(record)->category;

#include "ScriptingAPI/Obj.h"

#include <type_traits>

namespace Game
{
template <class T>
T* Checked(T* object)
{
    if constexpr (std::is_base_of_v<NuvraEngine::Object, T>)
    {
        if (!NuvraEngine::Object::op_Implicit(object))
            NuvraEngine::RaiseNullObjReference();
    }
    else if (object == nullptr)
    {
        NuvraEngine::RaiseNullObjReference();
    }
    return object;
}
} // namespace Game
