#pragma once
// Keyframed curves of float, Vector3f or Quaternionf values, as animation
// clips, particle modules, audio roll-off and scripts evaluate them. Between
// two keys the value follows the cubic Hermite segment given by their values
// and slopes; a slope of +infinity makes the segment a step that holds the
// left key's value. Before the first and after the last key the curve
// clamps, repeats or ping-pongs, by its wrap modes.
//
//   AnimationCurve curve;
//   curve.AddKey(Keyframe(0.0f, 0.0f));
//   curve.AddKey(Keyframe(1.0f, 1.0f));
//   curve.SetPostInfinity(2);                        // public "loop": stored as repeat
//   float v = EvaluateAnimationCurve(curve, time);   // wrapped, cached
//   float w = curve.EvaluateClamp(time);             // clamped at both ends, cached
//
// Each curve keeps two evaluation caches (the segment last evaluated as a
// ready cubic), so evaluating at nearby times costs a few multiplies. The
// caches are written by evaluation: one curve must not be evaluated from two
// threads at once; different curves may be.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Keyframe.h"

#include <cstdint>
#include <limits>
#include <utility>

namespace Nuvra
{
// One segment of a curve as a cubic in u = t − start:
// ((a·u + b)·u + c)·u + d with the coefficients in that order.
template <class T> struct CurveEvaluationCacheTpl
{
    int32_t m_Index = 0; // left key of the segment
    float m_StartTime = std::numeric_limits<float>::infinity();
    float m_EndTime = 0.0f;
    T m_Coefficients[4] = {CurveValueTraits<T>::Zero(), CurveValueTraits<T>::Zero(),
                           CurveValueTraits<T>::Zero(), CurveValueTraits<T>::Zero()};

    // Makes the next lookup miss (the end time is left as it is).
    void Reset()
    {
        m_Index = 0;
        m_StartTime = std::numeric_limits<float>::infinity();
    }
    bool Contains(float t) const { return m_StartTime <= t && t < m_EndTime; }
    T Evaluate(float t) const
    {
        const float u = t - m_StartTime;
        return ((m_Coefficients[0] * u + m_Coefficients[1]) * u + m_Coefficients[2]) * u + m_Coefficients[3];
    }
};

// Stored wrap modes (the values on disk).
enum CurveWrapMode
{
    kCurveWrapPingPong = 0,
    kCurveWrapRepeat = 1,
    kCurveWrapClamp = 2,
    kCurveWrapRepeatMapped = 3, // what public mode 0 maps to; evaluates as repeat
};

template <class T> class AnimationCurveTpl
{
public:
    using Keyframe = KeyframeTpl<T>;
    using Cache = CurveEvaluationCacheTpl<T>;
    using KeyList = dynamic_array<Keyframe>;

    static constexpr int kTransferVersion = 2;
    static constexpr int kDefaultRotationOrder = 4;

    explicit AnimationCurveTpl(MemLabel label = kMemAnimation) : m_Curve(label) {}

    // Meta flag 1 on each stored field, as the stored layout has it (the
    // serialization layer's reference-field bit; not included here).
    static constexpr uint32_t kStoredFieldMeta = 0x1;

    // Every read resets the caches.
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(kTransferVersion);
        transfer.Transfer(m_Curve, "m_Curve", kStoredFieldMeta);
        transfer.Transfer(m_PreInfinity, "m_PreInfinity", kStoredFieldMeta);
        transfer.Transfer(m_PostInfinity, "m_PostInfinity", kStoredFieldMeta);
        transfer.Transfer(m_RotationOrder, "m_RotationOrder", kStoredFieldMeta);
        ResetCaches();
    }

    int GetKeyCount() const { return static_cast<int>(m_Curve.size()); }
    const Keyframe& GetKey(int index) const { return m_Curve[index]; }
    const KeyList& GetKeys() const { return m_Curve; }
    // Replaces all keys (which must be sorted by time).
    void Assign(const Keyframe* first, const Keyframe* last);

    // (first key time, last key time); (+infinity, −infinity) without keys.
    std::pair<float, float> GetRange() const;

    // Inserts the key in time order and returns its index; −1 (nothing
    // inserted) when a key has exactly that time.
    int AddKey(const Keyframe& key);
    // Erases keys [first, last); an invalid range is logged and ignored.
    void RemoveKeys(int first, int last);
    // Drops every key whose time or value has a NaN or infinite component.
    void RemoveInvalidKeys();
    // Stretches the curve in time: times times factor, slopes divided by it.
    void ScaleTime(float factor);

    // Wrap modes in the public numbering (0 → repeat, 1 → clamp, 2 → repeat,
    // 3 → clamp, 4 → ping-pong, anything else → clamp); the getters give the
    // stored CurveWrapMode.
    void SetPreInfinity(int mode);
    void SetPostInfinity(int mode);
    // Both wrap modes in the stored numbering, as a stored form other than
    // the curve's own keeps them.
    void SetStoredWrapModes(int32_t preInfinity, int32_t postInfinity)
    {
        m_PreInfinity = preInfinity;
        m_PostInfinity = postInfinity;
        ResetCaches();
    }
    int GetPreInfinity() const { return m_PreInfinity; }
    int GetPostInfinity() const { return m_PostInfinity; }
    int GetRotationOrder() const { return m_RotationOrder; }
    void SetRotationOrder(int order) { m_RotationOrder = order; }

    // Clamped evaluation through the clamp cache: the first key's value
    // before it, the last key's after it, whatever the wrap modes.
    T EvaluateClamp(float t);
    // Wrapped evaluation straight from the keys; the caches are not touched.
    T EvaluateWithoutCache(float t) const;
    // t brought into the keys' range by the wrap mode of its side.
    float WrapTime(float t) const;

    // The segment (lhs, rhs) holding t, trying the neighbourhood of the
    // cache's segment before a binary search.
    void FindIndex(const Cache& cache, float t, int& lhs, int& rhs) const;
    // Fills cache with segment (lhs, rhs) moved in time by offset.
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float offset) const;
    void ResetCaches()
    {
        m_EvaluationCache.Reset();
        m_ClampCache.Reset();
    }

    // Copies the part of source between start and end (clamped to its keys)
    // into destination, split keys at both ends, times shifted by −start.
    // False (destination untouched) for a source without keys or a range
    // shorter than 0.001; otherwise whether any key is left.
    static bool ExtractRange(const AnimationCurveTpl& source, AnimationCurveTpl& destination, float start,
                             float end);
    // Adds a key at time repeating the first key, then evens out the slopes
    // at both ends so the curve loops smoothly.
    static void AddLoopKey(AnimationCurveTpl& curve, float time);
    // Sets both slopes of key i from its neighbours, the ends wrapping
    // around: bias 0 averages the slope from the previous key and the slope
    // to the next one, +1 takes only the first, −1 only the second.
    void RecalculateLoopSlope(int i, float bias);
    // The key nearer to x of the first key at or after x and its predecessor.
    int FindClosestKey(float x) const;
    // The segment to split at x (left key index), −1 outside the keys.
    int FindSegmentForSplit(float x) const;

private:
    template <class U> friend U EvaluateCurveCached(AnimationCurveTpl<U>& curve, float t);
    void SetConstantCache(Cache& cache, float start, float end, const T& value) const;

    Cache m_EvaluationCache; // wrapped evaluation
    Cache m_ClampCache;      // clamped evaluation
    KeyList m_Curve;         // sorted by time
    int32_t m_PreInfinity = kCurveWrapClamp;
    int32_t m_PostInfinity = kCurveWrapClamp;
    int32_t m_RotationOrder = kDefaultRotationOrder;
};

using AnimationCurve = AnimationCurveTpl<float>;
using AnimationCurveVec3 = AnimationCurveTpl<Vector3f>;
using AnimationCurveQuat = AnimationCurveTpl<Quaternionf>;

// Wrapped evaluation through the evaluation cache: repeat before or after
// the keys stays on cached segments copied along in time; zero for a curve
// without keys. Rotations come back as the cubic gives them, not normalised.
float EvaluateAnimationCurve(AnimationCurve& curve, float t);
Vector3f EvaluateAnimationCurve(AnimationCurveVec3& curve, float t);
Quaternionf EvaluateAnimationCurve(AnimationCurveQuat& curve, float t);
// The same into out: a caller that reads the components one by one then
// loads them from one store, not from a value split over two registers.
void EvaluateAnimationCurve(AnimationCurveQuat& curve, float t, Quaternionf& out);

// The key at x on the Hermite segment lhs-rhs, its slopes both the
// segment's slope there; outside the segment (by more than 0.00001 of it)
// the nearer end's value with zero slopes.
template <class T>
KeyframeTpl<T> SplitSegmentKey(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float x);

// Negates the last key when it is on the other side of the 4D sphere from
// the one before, so rotation curves take the short way, and then evens out
// its slope.
void MakeLastQuaternionKeyContinuous(AnimationCurveQuat& curve);

extern template class AnimationCurveTpl<float>;
extern template class AnimationCurveTpl<Vector3f>;
extern template class AnimationCurveTpl<Quaternionf>;
} // namespace Nuvra
