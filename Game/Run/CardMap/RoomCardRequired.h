#pragma once
// The card's references to plain records and to the floor: a missing one is
// a programming error, raised as the managed null-reference exception (the
// engine logs it) rather than a read through a null pointer.

#include "ScriptingAPI/Obj.h"

namespace Game
{
template <class T>
T* Required(T* reference)
{
    if (reference == nullptr)
        NuvraEngine::RaiseNullObjReference();
    return reference;
}
} // namespace Game
