#pragma once
// LogDrop: a drop that grants nothing and only writes a line to the log
// (a marker for checking where drops land).

#include "Game/Progression/Pickups/Drop.h"

namespace Game
{
class LogDrop : public Drop
{
    VORPEX_CLASS(LogDrop, Drop)
public:
    static constexpr const char* kLine = "Log drop collected";
    void OnCollect() override;
};
} // namespace Game
