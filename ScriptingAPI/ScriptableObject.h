#pragma once
// NuvraEngine.ScriptableObject: the base of script-defined data assets. Its
// constructor (creating the native object) comes with the object API.

#include "ScriptingAPI/Object.h"

namespace NuvraEngine
{
class ScriptableObject : public Object
{
    VORPEX_CLASS(ScriptableObject, NuvraEngine::Object)
};
VORPEX_MANAGED_NAME(ScriptableObject, "NuvraEngine.ScriptableObject")
} // namespace NuvraEngine
