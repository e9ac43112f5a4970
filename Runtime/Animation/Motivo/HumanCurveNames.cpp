/*
 * Builds the name of each humanoid curve at its fixed index, hashes the names into ids and answers
 * lookups in both directions. InitializeHumanCurveNames must run first: it writes the names
 * section by section, derives the ids from them and sorts only the id table. Names therefore stay
 * addressable by curve index, while an id is found by scanning the entries.
 */
#include "Runtime/Animation/Motivo/HumanCurveNames.h"

#include "Runtime/Animation/Motivo/HumanPose.h"
#include "Runtime/Animation/Motivo/HumanTables.h"
#include "Runtime/Core/Utilities/Crc32.h"

#include <cstdio>
#include <cstring>

namespace Nuvra::Motivo
{
namespace
{
constexpr size_t kNameCapacity = 128;

// Written once at start-up, read-only afterwards.
char s_Names[kHumanCurveCount][kNameCapacity];
// Once sorted, a position here no longer equals a curve index, so each entry carries its own
// m_Index.
HumanCurveId s_Ids[kHumanCurveCount];
bool s_Initialized = false;

void SetName(int32_t index, const char* format, const char* a, const char* b = "")
{
    // A longer name is cut to 127 characters and still ends in a zero.
    std::snprintf(s_Names[index], kNameCapacity, format, a, b);
}

// Seven names of one transform: prefix T.x .. Q.w.
void SetTransformNames(int32_t start, const char* prefix)
{
    static const char* const kSuffixes[kCurvesPerTransform] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
    for (int32_t i = 0; i < kCurvesPerTransform; ++i)
        SetName(start + i, "%s%s", prefix, kSuffixes[i]);
}

// Same order as HumanGoalIndex: goal 2 is the left hand, whose seven names fill indices 28 to 34.
constexpr int32_t kGoalBones[kGoalCount] = {kLeftFoot, kRightFoot, kLeftHand, kRightHand};
} // namespace

void InitializeHumanCurveNames()
{
    if (s_Initialized)
        return;
    SetTransformNames(kMotionCurveStart, "Motion");
    SetTransformNames(kRootCurveStart, "Root");
    for (int32_t goal = 0; goal < kGoalCount; ++goal)
        SetTransformNames(kGoalCurveStart + kCurvesPerTransform * goal, GetBoneName(kGoalBones[goal]));
    for (int32_t muscle = 0; muscle < kMuscleCount; ++muscle)
        SetName(kMuscleCurveStart + muscle, "%s%s", GetMuscleName(muscle));
    for (int32_t finger = 0; finger < kFingerCount; ++finger)
    {
        for (int32_t value = 0; value < kFingerValueCount; ++value)
        {
            // With four values per finger, finger 2 and value 3 give offset 11: index 105 for the
            // left hand, 125 for the right.
            const int32_t offset = kFingerValueCount * finger + value;
            std::snprintf(s_Names[kLeftHandCurveStart + offset], kNameCapacity, "LeftHand.%s.%s", GetFingerName(finger),
                          GetFingerDoFName(value));
            std::snprintf(s_Names[kRightHandCurveStart + offset], kNameCapacity, "RightHand.%s.%s",
                          GetFingerName(finger), GetFingerDoFName(value));
        }
    }
    static const char* const kAxes[3] = {"x", "y", "z"};
    for (int32_t tdof = 0; tdof < kTDoFCount; ++tdof)
    {
        // Entry 1 is the chest, so its axis 2 lands at 134 + 3 + 2 = 139 as ChestTDOF.z.
        for (int32_t axis = 0; axis < 3; ++axis)
            SetName(kTDoFCurveStart + 3 * tdof + axis, "%sTDOF.%s", GetBoneName(GetTDoFBone(tdof)), kAxes[axis]);
    }

    for (int32_t i = 0; i < kHumanCurveCount; ++i)
        s_Ids[i] = HumanCurveId{i, Crc32(s_Names[i], std::strlen(s_Names[i]))};
    // Sorted by id, as the stored tables are; the scan below does not rely
    // on it.
    for (int32_t i = 1; i < kHumanCurveCount; ++i)
    {
        const HumanCurveId moving = s_Ids[i];
        int32_t j = i;
        // The strict comparison leaves equal ids in index order, so a scan meets the smaller index
        // first.
        for (; j > 0 && CompareHumanCurveCRC(moving, s_Ids[j - 1]); --j)
            s_Ids[j] = s_Ids[j - 1];
        s_Ids[j] = moving;
    }
    // Set last: until the ids are complete, the table reads as null and a search answers -1.
    s_Initialized = true;
}

bool CompareHumanCurveCRC(const HumanCurveId& a, const HumanCurveId& b)
{
    return a.m_Id < b.m_Id;
}

const HumanCurveId* GetHumanCurveTable()
{
    return s_Initialized ? s_Ids : nullptr;
}

const char* GetHumanCurveName(int32_t index)
{
    // Needs no test of s_Initialized, since the zeroed static rows read as empty strings before
    // start-up.
    return (index >= 0 && index < kHumanCurveCount) ? s_Names[index] : "";
}

int32_t FindHumanCurveIndex(uint32_t id)
{
    if (!s_Initialized)
        return -1;
    for (const HumanCurveId& entry : s_Ids)
    {
        if (entry.m_Id == id)
            return entry.m_Index;
    }
    return -1;
}
} // namespace Nuvra::Motivo
