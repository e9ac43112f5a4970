#pragma once
// CompressedAnimationCurve: a rotation curve as a compressed clip stores
// it: key times as hundredths of a second between keys, values as 32-bit
// quaternions and slopes as 6-bit quantised floats (in-slopes only when
// every key's out-slope equals its in-slope).
//
//   CompressedAnimationCurve packed;
//   packed.CompressQuaternionCurve(rotation);
//   QuaternionCurve back;
//   packed.DecompressQuaternionCurve(back);      // times shifted to start at 0 or later
//
// Stored data whose counts disagree (values that are not one quaternion per
// time, slopes fewer than 4 or more than 8 per key, bytes short of what
// the counts need) is never read: the curve decompresses empty with an
// error.

#include "Runtime/Animation/CurveContainers.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/PackedBitVector.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra
{
struct CompressedAnimationCurve
{
    static constexpr const char* kTypeName = "CompressedAnimationCurve";
    static constexpr int kSlopeBitSize = 6;

    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 0;
    EngineString m_Path;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Path, "m_Path");
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }

    // Key times as deltas of hundredths from the earlier of 0 and the first
    // key; the offset is not kept.
    static void CompressTimes(const AnimationCurveQuat& curve, PackedIntVector& times);
    // One key per stored time; false (keys untouched) when the data is bad.
    static bool DecompressTimes(const PackedIntVector& times, AnimationCurveQuat::KeyList& keys);

    void CompressQuaternionCurve(const QuaternionCurve& curve);
    // False, with one error and an empty curve, when the data disagrees.
    bool DecompressQuaternionCurve(QuaternionCurve& curve) const;
};

// A clip's rotation curves into out, one each; logs once per call when a
// curve starts before time 0, as such keys come back shifted.
void CompressRotationCurves(const QuaternionCurve* curves, size_t count, const char* clipName, int32_t clipInstanceID,
                            dynamic_array<CompressedAnimationCurve>& out);
// The rotation curves back, one per compressed curve.
void DecompressRotationCurves(const dynamic_array<CompressedAnimationCurve>& compressed,
                              dynamic_array<QuaternionCurve>& out);
} // namespace Nuvra
