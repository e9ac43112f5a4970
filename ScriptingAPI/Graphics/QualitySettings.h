#pragma once
// NuvraEngine.QualitySettings: the global graphics quality level and the
// active colour space. Scripts let the player pick a level.
//
//   QualitySettings::SetQualityLevel(2);          // saved, applied with expensive changes
//   int32_t level = QualitySettings::GetQualityLevel();

#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedTypeName.h"

#include <cstdint>

namespace NuvraEngine
{
class QualitySettings : public System::Object
{
    VORPEX_CLASS(QualitySettings, System::Object)

    static int32_t GetQualityLevel();
    // The index is clamped to the levels there are.
    static void SetQualityLevel(int32_t index, bool applyExpensiveChanges);
    static void SetQualityLevel(int32_t index) { SetQualityLevel(index, true); }
    // 0 gamma, 1 linear.
    static int32_t get_activeColorSpace();
};
VORPEX_MANAGED_NAME(QualitySettings, "NuvraEngine.QualitySettings")
} // namespace NuvraEngine
