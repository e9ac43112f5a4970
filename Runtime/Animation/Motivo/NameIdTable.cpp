/*
 * Pairs a fixed list of names with their hashes and serves the identifiers by index. The first
 * request hashes the whole list into a static array, and later ones read from it, so GetNameId
 * costs an array read plus the check that the table exists.
 */
#include "Runtime/Animation/Motivo/NameIdTable.h"

#include "Runtime/Animation/Motivo/PathHash.h"

#include <array>

namespace Nuvra::Motivo
{
namespace
{
// Position in this list is the index callers use, so inserting or reordering names shifts the
// constants in the header: "GravityWeight" must stay at 43 and "PositionX" at 92. A new name also
// needs a larger kNameIdCount, and a count above the number of names would leave null entries for
// BuildTable to hash.
constexpr const char* kNames[kNameIdCount] = {
    "T", "Q", "S", "A", "B", "C", "D", "E", "X", "Y", "Z", "W", "Result", "Min", "Max", "Value", "MinMin", "MinMax",
    "MaxMin", "MaxMax", "In", "Out", "RangeA", "RangeB", "RangeC", "RangeD", "RangeE", "WeightA", "WeightB",
    "WeightC", "WeightD", "WeightE", "OutA", "OutB", "OutC", "OutD", "OutE", "Num", "Den", "Rem", "DampTime",
    "DeltaTime", "PreviousValue", "GravityWeight", "SrcRefX", "DstRefX", "SrcPivotX", "DstPivotX", "RefWeight",
    "PivotWeight", "XI", "XO", "Condition", "StateTime", "StateSpeed", "StateExitTime", "DoTransition",
    "NextStateStartTime", "TransitionDuration", "TransitionOffset", "TransitionStartTime", "StateMachineWeight",
    "TransitionTime", "BlendWeight", "StateWeight", "StabilizeFeet", "RootX", "LeftFoot.WeightT",
    "LeftFoot.WeightR", "RightFoot.WeightT", "RightFoot.WeightR", "ComputeSource", "LookAt", "LeftFootX",
    "RightFootX", "LeftFootSpeedT", "LeftFootSpeedQ", "RightFootSpeedT", "RightFootSpeedQ", "LeftFootStableT",
    "LeftFootStableQ", "RightFootStableT", "RightFootStableQ", "RootSpeedT", "RootSpeedQ", "RootStableT",
    "RootStableQ", "LeftFootProjX", "RightFootProjX", "PlantFeet", "LeftFootSafeX", "RightFootSafeX", "PositionX",
    "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW", "ScaleX", "ScaleY",
    "ScaleZ", "DynamicCurve",
};

std::array<NameIdEntry, kNameIdCount> BuildTable()
{
    std::array<NameIdEntry, kNameIdCount> table{};
    for (uint32_t i = 0; i < kNameIdCount; ++i)
        table[i] = NameIdEntry{NameHash(kNames[i]), kNames[i]};
    return table;
}
} // namespace

const NameIdEntry* GetNameIdTable()
{
    // A function-local static: the first callers wait on the compiler's
    // one-time guard until the table is built, and its completion is
    // published to every thread that passes the guard afterwards.
    static const std::array<NameIdEntry, kNameIdCount> s_Table = BuildTable();
    // The array has static storage, so the pointer may be kept while the program runs.
    return s_Table.data();
}

uint32_t GetNameId(uint32_t index)
{
    return GetNameIdTable()[index].m_Id;
}
} // namespace Nuvra::Motivo
