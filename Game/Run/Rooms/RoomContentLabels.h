#pragma once
// The labels drops carry and the record flag each one sets when the room
// keeps what lies in it. Setting a flag never clears another; a label not
// in the table sets nothing.

#include <cstdint>

namespace System
{
class String;
}

namespace Game
{
class RoomData;

struct RoomContentLabels
{
    static constexpr int32_t kCount = 15;
    static constexpr const char* kTexts[kCount] = {
        "ContentA", "ContentB", "ContentC", "ContentD", "ContentE", "ContentF", "MarkedContent", "KindParamContent",
        "ContentG", "ContentH", "ContentI", "ContentJ", "ContentK", "ContentL", "ContentM",
    };
    // The flag the label names set on the record; false when it names none.
    static bool Apply(RoomData* record, System::String* label);
};
} // namespace Game
