#pragma once
// The 155 humanoid curves a humanoid clip animates instead of transforms:
// root motion and root (7 each: T.x, T.y, T.z, Q.x, Q.y, Q.z, Q.w), the four
// goals (7 each), the 52 body muscles, 20 finger values per hand and the
// seven translation degrees of freedom (3 each). A curve's id is the CRC-32
// of its name; bound curves find their humanoid index by id.
//
//   InitializeHumanCurveNames();                        // once, at class start-up
//   FindHumanCurveIndex(Crc32("RootQ.w", 7));           // 13

#include <cstdint>

namespace Nuvra::Motivo
{
constexpr int32_t kHumanCurveCount = 155;
constexpr int32_t kMotionCurveStart = 0;
constexpr int32_t kRootCurveStart = 7;
constexpr int32_t kGoalCurveStart = 14;
constexpr int32_t kCurvesPerTransform = 7;
constexpr int32_t kMuscleCurveStart = 42;
constexpr int32_t kLeftHandCurveStart = 94;
constexpr int32_t kRightHandCurveStart = 114;
constexpr int32_t kTDoFCurveStart = 134;

// Fills the name and id tables; later calls do nothing. Not thread-safe:
// run at class start-up, before any clip is bound.
void InitializeHumanCurveNames();
// The name of a humanoid curve index; "" outside 0 to 154.
const char* GetHumanCurveName(int32_t index);
// The humanoid index of a curve id; -1 for none.
int32_t FindHumanCurveIndex(uint32_t id);

// One entry of the curve table: a humanoid index and the CRC-32 of its name.
struct HumanCurveId
{
    int32_t m_Index;
    uint32_t m_Id;
};
// The table's order: a below b when its CRC is smaller, read unsigned (the
// index takes no part).
bool CompareHumanCurveCRC(const HumanCurveId& a, const HumanCurveId& b);
// The kHumanCurveCount entries of the table, in that order; empty (null)
// before InitializeHumanCurveNames.
const HumanCurveId* GetHumanCurveTable();
} // namespace Nuvra::Motivo
