/*
 * Forwards the scripts' heap size query to the engine's internal call and lists that one method in
 * the managed class under the same get_usedHeapSize name.
 */
#include "ScriptingAPI/Platform/Profiler.h"

#include "Platform/Vorpex/InternalCallSlot.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

namespace NuvraEngine
{
uint32_t Profiler::get_usedHeapSize()
{
    return Nuvra::Vorpex::InternalCall<"NuvraEngine.Profiler::get_usedHeapSize", uint32_t()>::Invoke();
}

VORPEX_BEGIN_CLASS(Profiler, "NuvraEngine", "Profiler", kEngineImageName, kTypeAttributePublic | kTypeAttributeSealed)
    VORPEX_METHOD_EX("get_usedHeapSize", &Self::get_usedHeapSize, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
