#include "ScriptingAPI/Component.h"

#include "ScriptingAPI/ISerializationCallbackReceiver.h"
#include "ScriptingAPI/ScriptableObject.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
VORPEX_BEGIN_CLASS(Component, "NuvraEngine", "Component", kEngineImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(Behaviour, "NuvraEngine", "Behaviour", kEngineImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ScriptBehaviour, "NuvraEngine", "ScriptBehaviour", kEngineImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ScriptableObject, "NuvraEngine", "ScriptableObject", kEngineImageName, kTypeAttributePublic)
VORPEX_END_CLASS()

VORPEX_BEGIN_INTERFACE(ISerializationCallbackReceiver, "NuvraEngine", "ISerializationCallbackReceiver", kEngineImageName)
    VORPEX_METHOD_EX("OnBeforeSerialize", &Self::OnBeforeSerialize, kMethodPublic | kMethodVirtual | kMethodAbstract)
    VORPEX_METHOD_EX("OnAfterDeserialize", &Self::OnAfterDeserialize, kMethodPublic | kMethodVirtual | kMethodAbstract)
VORPEX_END_CLASS()
} // namespace NuvraEngine
