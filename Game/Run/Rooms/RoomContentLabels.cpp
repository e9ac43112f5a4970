/*
 * Finds a label in the text table and raises the record flag at the same position, so the flag
 * array in Apply and kTexts must keep the same order and length.
 */
#include "Game/Run/Rooms/RoomContentLabels.h"

#include "Game/Run/Rooms/RoomData.h"
#include "Platform/Vorpex/ManagedString.h"

#include <cstring>

namespace Game
{
bool RoomContentLabels::Apply(RoomData* record, System::String* label)
{
    if (record == nullptr || label == nullptr)
        return false;
    // In table order.
    bool* flags[kCount] = {
        &record->ContentFlag1,  &record->ContentFlag2,  &record->ContentFlag3,  &record->ContentFlag4,
        &record->ContentFlag5,  &record->ContentFlag14, &record->IsMarked,      &record->HasKindParam,
        &record->ContentFlag6,  &record->ContentFlag7,  &record->ContentFlag8,  &record->ContentFlag9,
        &record->ContentFlag10, &record->ContentFlag11, &record->ContentFlag12,
    };
    const auto text = Nuvra::Vorpex::StringToUtf8(label);
    for (int32_t i = 0; i < kCount; ++i)
    {
        // The match is exact and case-sensitive. Position counts, not the letter: "ContentF" is
        // entry 5 and sets ContentFlag14, while ContentFlag6 belongs to "ContentG".
        if (std::strcmp(text.c_str(), kTexts[i]) == 0)
        {
            *flags[i] = true;
            return true;
        }
    }
    return false;
}
} // namespace Game
