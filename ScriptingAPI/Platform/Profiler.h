#pragma once
// NuvraEngine.Profiler: the memory profiler's one query scripts have. The
// player carries no profiler, so the heap size reads 0.

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class Profiler : public System::Object
{
    VORPEX_CLASS(Profiler, System::Object)
    static uint32_t get_usedHeapSize();
};
VORPEX_MANAGED_NAME(Profiler, "NuvraEngine.Profiler")
} // namespace NuvraEngine
