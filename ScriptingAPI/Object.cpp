#include "ScriptingAPI/Object.h"

#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
VORPEX_BEGIN_CLASS(Object, "NuvraEngine", "Object", kEngineImageName, kTypeAttributePublic)
    VORPEX_FIELD(m_NativeInstanceID, kFieldPrivate | kFieldNotSerialized)
    VORPEX_FIELD(m_NativeObject, kFieldPrivate | kFieldNotSerialized)
VORPEX_END_CLASS()
} // namespace NuvraEngine
