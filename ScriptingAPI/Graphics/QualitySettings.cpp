#include "ScriptingAPI/Graphics/QualitySettings.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
using Nuvra::Vorpex::InternalCall;

int32_t QualitySettings::GetQualityLevel()
{
    return InternalCall<"NuvraEngine.QualitySettings::GetQualityLevel", int32_t()>::Invoke();
}
void QualitySettings::SetQualityLevel(int32_t index, bool applyExpensiveChanges)
{
    InternalCall<"NuvraEngine.QualitySettings::SetQualityLevel", void(int32_t, bool)>::Invoke(index,
                                                                                               applyExpensiveChanges);
}
int32_t QualitySettings::get_activeColorSpace()
{
    return InternalCall<"NuvraEngine.QualitySettings::get_activeColorSpace", int32_t()>::Invoke();
}

VORPEX_BEGIN_CLASS(QualitySettings, "NuvraEngine", "QualitySettings", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("GetQualityLevel", &Self::GetQualityLevel, kMethodPublic)
    VORPEX_METHOD_EX("get_activeColorSpace", &Self::get_activeColorSpace, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
