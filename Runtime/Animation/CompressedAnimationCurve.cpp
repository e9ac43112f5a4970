/*
 * Packs rotation curves into compact integer streams and restores them. Times become differences
 * of whole hundredths of a second, values packed quaternions and slopes quantised floats, while
 * path and wrap modes are kept as they are. Decompression checks the stream counts against each
 * other first, and a curve that fails stays empty. The two free functions at the end apply this to
 * all rotation curves of a clip, index by index.
 */
#include "Runtime/Animation/CompressedAnimationCurve.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/FormatString.h"

#include <algorithm>

namespace Nuvra
{
namespace
{
constexpr int kComponents = 4;
// Keys before this are negative for the warning: compression moves them.
constexpr float kNegativeTimeLimit = -1e-5f;

// Compares exactly, because a match on every key lets the out slopes be dropped and rebuilt from
// the in slopes.
bool SameSlopes(const KeyframeQuat& key)
{
    return key.inSlope.x == key.outSlope.x && key.inSlope.y == key.outSlope.y && key.inSlope.z == key.outSlope.z &&
           key.inSlope.w == key.outSlope.w;
}

void AppendComponents(dynamic_array<float>& out, const Quaternionf& q)
{
    out.push_back(q.x);
    out.push_back(q.y);
    out.push_back(q.z);
    out.push_back(q.w);
}

// Reads x, y, z, w in the order AppendComponents writes them; the two have to change together.
Quaternionf QuaternionAt(const float* components)
{
    return Quaternionf(components[0], components[1], components[2], components[3]);
}
} // namespace

void CompressedAnimationCurve::CompressTimes(const AnimationCurveQuat& curve, PackedIntVector& times)
{
    const int count = curve.GetKeyCount();
    // Starts at zero, so only negative keys shift the curve. Keys at -0.5, 0 and 1 come back at 0,
    // 0.5 and 1.5, while a curve starting at 1 keeps its start.
    float lowest = 0.0f;
    for (int i = 0; i < count; ++i)
        lowest = std::min(lowest, curve.GetKey(i).time);
    dynamic_array<uint32_t> deltas(kMemAnimation);
    deltas.resize(size_t(count));
    uint32_t previous = 0;
    for (int i = 0; i < count; ++i)
    {
        // The conversion truncates: 0.256 seconds becomes 25 and is restored as 0.25. Subtracting
        // the lowest time keeps the value from being negative, which an unsigned conversion could
        // not represent.
        const uint32_t hundredths = uint32_t((curve.GetKey(i).time - lowest) * 100.0f);
        // Keys in ascending order give small differences: 0, 50 and 150 hundredths are stored as
        // 0, 50 and 100.
        deltas[size_t(i)] = hundredths - previous;
        previous = hundredths;
    }
    times.PackInts(deltas.data(), deltas.size());
}

bool CompressedAnimationCurve::DecompressTimes(const PackedIntVector& times, AnimationCurveQuat::KeyList& keys)
{
    if (!times.IsConsistent())
        return false;
    dynamic_array<uint32_t> deltas(kMemAnimation);
    deltas.resize(times.m_NumItems);
    if (!times.UnpackInts(deltas.data()))
        return false;
    keys.resize(times.m_NumItems);
    uint32_t sum = 0;
    for (uint32_t i = 0; i < times.m_NumItems; ++i)
    {
        // The sum stays in whole hundredths and is scaled per key, so rounding errors do not build
        // up along the curve.
        sum += deltas[i];
        keys[i].time = float(double(sum) * 0.01);
    }
    return true;
}

void CompressedAnimationCurve::CompressQuaternionCurve(const QuaternionCurve& source)
{
    const AnimationCurveQuat& curve = source.curve;
    const size_t count = size_t(curve.GetKeyCount());
    CompressTimes(curve, m_Times);

    dynamic_array<float> values(kMemAnimation);
    values.reserve(count * kComponents);
    bool sameSlopes = true;
    for (size_t i = 0; i < count; ++i)
    {
        AppendComponents(values, curve.GetKey(int(i)).value);
        sameSlopes = sameSlopes && SameSlopes(curve.GetKey(int(i)));
    }
    // Counted in quaternions, whereas the slopes below are counted in floats; the check on
    // decompression depends on that difference.
    m_Values.PackQuats(values.data(), count);

    dynamic_array<float> slopes(kMemAnimation);
    slopes.reserve(count * kComponents * 2);
    for (size_t i = 0; i < count; ++i)
        AppendComponents(slopes, curve.GetKey(int(i)).inSlope);
    // All in slopes come first, then all out slopes if any key differs. Three keys thus give 12
    // floats or 24, and that count alone tells decompression which layout it has.
    if (!sameSlopes)
    {
        for (size_t i = 0; i < count; ++i)
            AppendComponents(slopes, curve.GetKey(int(i)).outSlope);
    }
    m_Slopes.PackFloats(slopes.data(), 1, sizeof(float), int(slopes.size()), kSlopeBitSize, false);

    m_PreInfinity = curve.GetPreInfinity();
    m_PostInfinity = curve.GetPostInfinity();
    m_Path = source.path;
}

bool CompressedAnimationCurve::DecompressQuaternionCurve(QuaternionCurve& target) const
{
    target.path = m_Path;
    // Emptied before any check, so a failure leaves a curve with its path and wrap modes but none
    // of its earlier keys.
    target.curve.Assign(nullptr, nullptr);
    target.curve.SetStoredWrapModes(m_PreInfinity, m_PostInfinity);

    // Every count is checked against the others before anything is unpacked.
    const uint64_t keyCount = m_Times.m_NumItems;
    // Held in 64 bits, so multiplying a key count by eight cannot wrap and let a wrong count pass.
    const uint64_t slopeCount = m_Slopes.m_NumItems;
    const bool consistent = m_Times.IsConsistent() && m_Values.IsConsistent() && m_Slopes.IsConsistent() &&
                            m_Values.m_NumItems == keyCount && slopeCount >= keyCount * kComponents &&
                            slopeCount <= keyCount * kComponents * 2;
    if (!consistent)
    {
        ErrorString(FormatString("Compressed rotation curve '%s' holds corrupted data; it is left empty",
                                 m_Path.c_str())
                        .c_str());
        return false;
    }

    AnimationCurveQuat::KeyList keys(kMemAnimation);
    dynamic_array<float> values(kMemAnimation);
    values.resize(size_t(keyCount) * kComponents);
    dynamic_array<float> slopes(kMemAnimation);
    slopes.resize(size_t(slopeCount));
    // An empty curve has no slopes, so their unpacking is skipped instead of being taken for a
    // failure. Until everything has unpacked, the target is not given any keys.
    if (!DecompressTimes(m_Times, keys) || !m_Values.UnpackQuats(values.data()) ||
        (slopeCount > 0 && !m_Slopes.UnpackFloats(slopes.data(), 1, sizeof(float))))
        return false;
    const bool separateOutSlopes = slopeCount == keyCount * kComponents * 2;
    for (size_t i = 0; i < size_t(keyCount); ++i)
    {
        keys[i].value = QuaternionAt(&values[i * kComponents]);
        keys[i].inSlope = QuaternionAt(&slopes[i * kComponents]);
        // With three keys and 24 floats, key 1 takes its in slope from floats 4 to 7 and its out
        // slope from 16 to 19.
        keys[i].outSlope =
            separateOutSlopes ? QuaternionAt(&slopes[(size_t(keyCount) + i) * kComponents]) : keys[i].inSlope;
    }
    target.curve.Assign(keys.begin(), keys.end());
    // Set again after Assign, so the stored modes hold whatever Assign does to them.
    target.curve.SetStoredWrapModes(m_PreInfinity, m_PostInfinity);
    return true;
}

void CompressRotationCurves(const QuaternionCurve* curves, size_t count, const char* clipName, int32_t clipInstanceID,
                            dynamic_array<CompressedAnimationCurve>& out)
{
    out.clear();
    out.resize(count);
    bool warned = false;
    for (size_t i = 0; i < count; ++i)
    {
        const AnimationCurveQuat& curve = curves[i].curve;
        // Looks at the first key alone, which suffices when keys ascend in time. The warning is
        // given once per call, however many curves have negative keys.
        if (!warned && curve.GetKeyCount() > 0 && curve.GetKey(0).time < kNegativeTimeLimit)
        {
            NUVRA_LOG_AT(FormatString("Animation Clip %s contains negative time keys. This may cause your animation to "
                                      "look wrong, as negative time keys are not supported in compressed animation "
                                      "clips!",
                                      clipName != nullptr ? clipName : "")
                             .c_str(),
                         kLogModeLog, clipInstanceID);
            warned = true;
        }
        out[i].CompressQuaternionCurve(curves[i]);
    }
}

void DecompressRotationCurves(const dynamic_array<CompressedAnimationCurve>& compressed,
                              dynamic_array<QuaternionCurve>& out)
{
    out.clear();
    out.resize(compressed.size());
    // The result is not needed here: a curve that fails stays empty in its place, and the others
    // keep their indices.
    for (size_t i = 0; i < compressed.size(); ++i)
        compressed[i].DecompressQuaternionCurve(out[i]);
}
} // namespace Nuvra
