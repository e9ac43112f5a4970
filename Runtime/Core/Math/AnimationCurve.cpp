/*
 * Evaluates and edits curves of float, vector and rotation keys, joined by cubic segments or held
 * constant where a slope is infinite. Cached evaluation first tries the segment kept from the last
 * call; on a miss it finds the keys around the time, turns them into polynomial coefficients and
 * evaluates those. This writes to the curve, so threads must not share one without a lock, whereas
 * EvaluateWithoutCache changes nothing. The searches rely on keys sorted by time, and edits to
 * keys or wrap modes must reset the caches, which hold coefficients made from the old state.
 */
#include "Runtime/Core/Math/AnimationCurve.h"

#include "Runtime/Core/Logging/LogAssert.h"

#include <algorithm>
#include <cmath>

namespace Nuvra
{
namespace
{
// Serves as the slope that marks a step, as the open end of a constant cache and as the bounds of
// an empty range.
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Segments shorter than this are stretched to it when made into a cubic.
constexpr float kMinSegmentLength = 0.0001f;
// The constant caches before the first key reach this far back.
constexpr float kClampCacheLeadIn = 1000.0f;
// Key times closer than this count as the same in ExtractRange.
constexpr float kExtractTimeEpsilon = 0.001f;
// SplitSegmentKey tolerates this much overshoot of the segment.
constexpr float kSplitOvershoot = 0.00001f;
// Below this segment length the split slope is a fixed steep value.
constexpr float kMinSplitSegmentLength = 1.7453293e-7f;
constexpr float kSteepSplitSlope = 5729578.0f;
// Neighbours closer in time than this add no slope in RecalculateLoopSlope.
constexpr float kMinLoopSlopeDelta = 0.00001f;

inline bool IsStep(float slope)
{
    return slope == kInfinity;
}

// Whether component i of the segment lhs-rhs is a step. Vector components
// step on their own; a rotation steps as a whole, since holding only some
// of its components would leave no rotation.
template <class T> bool IsStepComponent(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, int i)
{
    using Traits = CurveValueTraits<T>;
    if constexpr (std::is_same_v<T, Quaternionf>)
    {
        // The index i is ignored here: one infinite component on either side of the segment holds
        // the whole rotation.
        for (int c = 0; c < Traits::kComponentCount; ++c)
        {
            if (IsStep(Traits::Get(lhs.outSlope, c)) || IsStep(Traits::Get(rhs.inSlope, c)))
                return true;
        }
        return false;
    }
    else
        return IsStep(Traits::Get(lhs.outSlope, i)) || IsStep(Traits::Get(rhs.inSlope, i));
}

template <class T> bool IsFiniteValue(const T& v)
{
    for (int c = 0; c < CurveValueTraits<T>::kComponentCount; ++c)
    {
        if (!std::isfinite(CurveValueTraits<T>::Get(v, c)))
            return false;
    }
    return true;
}

// The cubic Hermite value of the segment at u in [0, 1], m1 and m2 the
// slopes scaled by the segment length.
inline float HermiteComponent(float v0, float m1, float m2, float v1, float u)
{
    // The weights give v0 at u = 0 and v1 at u = 1. At u = 0.5 they are 0.5, 0.125, -0.125 and
    // 0.5, so going from 0 to 10 with flat slopes yields 5.
    const float u2 = u * u;
    const float u3 = u2 * u;
    return v0 * (2.0f * u3 - 3.0f * u2 + 1.0f) + m1 * (u3 - 2.0f * u2 + u) + m2 * (u3 - u2) +
           v1 * (3.0f * u2 - 2.0f * u3);
}

// Wrap-mode numbers of the public API to the stored ones.
int MapPublicWrapMode(int mode)
{
    static constexpr int kStoredMode[5] = {kCurveWrapRepeatMapped, kCurveWrapClamp, kCurveWrapRepeat,
                                           kCurveWrapClamp, kCurveWrapPingPong};
    // The unsigned cast turns a negative mode into a huge number, so one comparison guards both
    // ends of the table; -1 and 5 both become clamp.
    return static_cast<uint32_t>(mode) > 4 ? kCurveWrapClamp : kStoredMode[mode];
}
} // namespace

// The keys are taken in the order given, without sorting or a check for duplicates, so the caller
// must pass them in ascending time.
template <class T> void AnimationCurveTpl<T>::Assign(const Keyframe* first, const Keyframe* last)
{
    m_Curve.assign(first, last);
    ResetCaches();
}

template <class T> std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    // The inverted range is neutral when ranges are merged by minimum and maximum.
    if (m_Curve.empty())
        return {kInfinity, -kInfinity};
    return {m_Curve.front().time, m_Curve.back().time};
}

template <class T> int AnimationCurveTpl<T>::AddKey(const Keyframe& key)
{
    ResetCaches();
    const Keyframe* position = std::lower_bound(m_Curve.begin(), m_Curve.end(), key.time,
                                                [](const Keyframe& k, float time) { return k.time < time; });
    // A time already present is refused by exact comparison, and the existing key stays as it was.
    if (position != m_Curve.end() && position->time == key.time)
        return -1;
    // The index is taken before push_back, which may move the storage and leave position dangling.
    // Adding time 2 to 0, 1, 3 gives index 2; the append makes 0, 1, 3, 2 and the rotation brings
    // the new key into place.
    const size_t index = static_cast<size_t>(position - m_Curve.begin());
    m_Curve.push_back(key);
    std::rotate(m_Curve.begin() + index, m_Curve.end() - 1, m_Curve.end());
    return static_cast<int>(index);
}

template <class T> void AnimationCurveTpl<T>::RemoveKeys(int first, int last)
{
    // The range is half-open, so first == last is valid and removes nothing. With five keys,
    // removing 1 to 3 shifts keys 3 and 4 down to 1 and 2 and leaves three.
    if (first < 0 || first > last || last > GetKeyCount())
    {
        ErrorString("AnimationCurve key range to remove is outside the curve");
        return;
    }
    std::move(m_Curve.begin() + last, m_Curve.end(), m_Curve.begin() + first);
    m_Curve.resize(m_Curve.size() - size_t(last - first));
    ResetCaches();
}

template <class T> void AnimationCurveTpl<T>::RemoveInvalidKeys()
{
    // Slopes are not tested, because an infinite slope is legal and marks a step. remove_if keeps
    // the order of the remaining keys, so they stay sorted.
    Keyframe* kept =
        std::remove_if(m_Curve.begin(), m_Curve.end(),
                       [](const Keyframe& k) { return !std::isfinite(k.time) || !IsFiniteValue(k.value); });
    m_Curve.resize(static_cast<size_t>(kept - m_Curve.begin()));
    ResetCaches();
}

template <class T> void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    using Traits = CurveValueTraits<T>;
    for (Keyframe& key : m_Curve)
    {
        // A slope is value per time, so it shrinks as time stretches: factor 2 moves a key from
        // 1.5 to 3 and turns slope 4 into 2. The factor must be positive; zero would divide by
        // zero and a negative one would reverse the key order.
        key.time *= factor;
        for (int c = 0; c < Traits::kComponentCount; ++c)
        {
            Traits::Set(key.inSlope, c, Traits::Get(key.inSlope, c) / factor);
            Traits::Set(key.outSlope, c, Traits::Get(key.outSlope, c) / factor);
        }
    }
    ResetCaches();
}

template <class T> void AnimationCurveTpl<T>::SetPreInfinity(int mode)
{
    m_PreInfinity = MapPublicWrapMode(mode);
    ResetCaches();
}

template <class T> void AnimationCurveTpl<T>::SetPostInfinity(int mode)
{
    m_PostInfinity = MapPublicWrapMode(mode);
    ResetCaches();
}

// Finds the last key at or before t as lhs and the key after it as rhs. At the last key both are
// that key, giving a segment of no length that callers must cope with. The curve must have at
// least one key.
template <class T> void AnimationCurveTpl<T>::FindIndex(const Cache& cache, float t, int& lhs, int& rhs) const
{
    constexpr int kHintSteps = 3;
    const int count = GetKeyCount();
    const int hint = cache.m_Index;
    // The segment of the previous lookup is tried first, since successive times tend to lie close
    // together. The range check covers -1, which means no hint, and an index left over from a
    // longer curve.
    if (hint >= 0 && hint < count)
    {
        if (t > m_Curve[hint].time)
        {
            for (int i = 0; i < kHintSteps; ++i)
            {
                // Each failed test shows that t is not before that key, so the next pass only has
                // to test the following one. Running past the last key falls through to the binary
                // search.
                if (hint + i + 1 < count && t < m_Curve[hint + i + 1].time)
                {
                    lhs = hint + i;
                    rhs = std::min(hint + i + 1, count - 1);
                    return;
                }
            }
        }
        else
        {
            for (int i = 0; i < kHintSteps; ++i)
            {
                if (hint - i >= 0 && t >= m_Curve[hint - i].time)
                {
                    lhs = hint - i;
                    rhs = std::min(hint - i + 1, count - 1);
                    return;
                }
            }
        }
    }

    // For times 0, 1, 2 and t = 1 the search stops at index 2, so lhs is 1 and rhs is 2. For t = 2
    // it stops at the end, and rhs is clamped so that both are 2.
    const Keyframe* upper = std::upper_bound(m_Curve.begin(), m_Curve.end(), t,
                                             [](float time, const Keyframe& k) { return time < k.time; });
    const int keysAtOrBefore = static_cast<int>(upper - m_Curve.begin());
    // A time just below the first key (rounding in the wrapped branches, or a
    // NaN) counts as the first key's time.
    lhs = std::max(keysAtOrBefore - 1, 0);
    rhs = std::min(std::max(keysAtOrBefore, 0), count - 1);
}

template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhs, int rhs, float offset) const
{
    using Traits = CurveValueTraits<T>;
    const Keyframe& l = m_Curve[lhs];
    const Keyframe& r = m_Curve[rhs];
    cache.m_Index = lhs;
    // The offset moves the cached span to where a repeated copy of the segment lies; it is 0
    // inside the curve's own range.
    cache.m_StartTime = l.time + offset;
    cache.m_EndTime = r.time + offset;

    // Also keeps the divisions below from hitting zero when lhs and rhs are the same key.
    const float dx = std::max(r.time - l.time, kMinSegmentLength);
    const float dx2 = dx * dx;
    for (int c = 0; c < Traits::kComponentCount; ++c)
    {
        const float value = Traits::Get(l.value, c);
        // A stepped component keeps these zeros, so its polynomial is just the left key's value.
        float a = 0.0f, b = 0.0f, linear = 0.0f;
        if (!IsStepComponent(l, r, c))
        {
            const float m1 = dx * Traits::Get(l.outSlope, c);
            const float m2 = dx * Traits::Get(r.inSlope, c);
            const float dy = Traits::Get(r.value, c) - value;
            // The coefficients belong to powers of the time since the left key, not of a 0 to 1
            // fraction, hence the divisions by dx. From 0 to 10 over 2 with flat slopes, a is -2.5
            // and b is 7.5, which gives 5 after time 1 and 10 after time 2.
            a = (m1 + m2 - 2.0f * dy) / dx2 / dx;
            b = (3.0f * dy - 2.0f * m1 - m2) / dx2;
            linear = Traits::Get(l.outSlope, c);
        }
        Traits::Set(cache.m_Coefficients[0], c, a);
        Traits::Set(cache.m_Coefficients[1], c, b);
        Traits::Set(cache.m_Coefficients[2], c, linear);
        Traits::Set(cache.m_Coefficients[3], c, value);
    }
}

template <class T>
void AnimationCurveTpl<T>::SetConstantCache(Cache& cache, float start, float end, const T& value) const
{
    // m_Index is left alone, so it still serves as the search hint once t returns to the keys.
    cache.m_StartTime = start;
    cache.m_EndTime = end;
    cache.m_Coefficients[0] = cache.m_Coefficients[1] = cache.m_Coefficients[2] = CurveValueTraits<T>::Zero();
    cache.m_Coefficients[3] = value;
}

template <class T> float AnimationCurveTpl<T>::WrapTime(float t) const
{
    const float first = m_Curve.front().time;
    const float last = m_Curve.back().time;
    int mode;
    if (t < first)
        mode = m_PreInfinity;
    else if (t > last)
        mode = m_PostInfinity;
    else
        return t;

    if (mode == kCurveWrapClamp)
        return t < first ? first : last;
    // The wrapping below divides by this length, so the first and last times must differ; the
    // caller handles curves of fewer than two keys beforehand.
    const float length = last - first;
    if (mode == kCurveWrapPingPong)
    {
        // Folds time into a forward and a backward pass. For keys from 0 to 2, t = 3 gives r = 3
        // and time 1, on the way back; t = -1 also gives r = 3, because floor rounds down.
        const float r = (t - first) - 2.0f * length * std::floor((t - first) / (2.0f * length));
        return first + length - std::fabs(r - length);
    }
    // A mode that is neither clamp nor ping-pong repeats. For keys from 0 to 2, both t = 5 and t =
    // -1 land on 1.
    return first + ((t - first) - length * std::floor((t - first) / length));
}

template <class T> T AnimationCurveTpl<T>::EvaluateWithoutCache(float t) const
{
    using Traits = CurveValueTraits<T>;
    const int count = GetKeyCount();
    if (count == 0)
        return Traits::Zero();
    if (count == 1)
        return m_Curve[0].value;

    const float wrapped = WrapTime(t);
    Cache noHint;
    // An index of -1 skips the hint, so the result does not depend on earlier calls.
    noHint.m_Index = -1;
    int lhs, rhs;
    FindIndex(noHint, wrapped, lhs, rhs);
    const Keyframe& l = m_Curve[lhs];
    const Keyframe& r = m_Curve[rhs];
    const float dx = r.time - l.time;
    // dx is 0 when t falls on the last key; u = 0 then yields that key's value instead of dividing
    // by zero.
    const float u = dx != 0.0f ? (wrapped - l.time) / dx : 0.0f;

    T result = Traits::Zero();
    for (int c = 0; c < Traits::kComponentCount; ++c)
    {
        const float v0 = Traits::Get(l.value, c);
        if (IsStepComponent(l, r, c))
        {
            Traits::Set(result, c, v0);
            continue;
        }
        const float m1 = dx != 0.0f ? dx * Traits::Get(l.outSlope, c) : 0.0f;
        const float m2 = dx != 0.0f ? dx * Traits::Get(r.inSlope, c) : 0.0f;
        Traits::Set(result, c, HermiteComponent(v0, m1, m2, Traits::Get(r.value, c), u));
    }
    return result;
}

template <class T> T AnimationCurveTpl<T>::EvaluateClamp(float t)
{
    const int count = GetKeyCount();
    if (count == 0)
        return CurveValueTraits<T>::Zero();
    if (count == 1)
        return m_Curve[0].value;
    // Wrap modes are ignored here and the end values are held. A separate cache is needed because
    // outside the keys the same time can give another value in EvaluateCurveCached.
    Cache& cache = m_ClampCache;
    if (!cache.Contains(t))
    {
        const Keyframe& first = m_Curve.front();
        const Keyframe& last = m_Curve.back();
        if (t > last.time)
            SetConstantCache(cache, last.time, kInfinity, last.value);
        else if (t < first.time)
            SetConstantCache(cache, t - kClampCacheLeadIn, first.time, first.value);
        else
        {
            int lhs, rhs;
            FindIndex(cache, t, lhs, rhs);
            CalculateCacheData(cache, lhs, rhs, 0.0f);
        }
    }
    return cache.Evaluate(t);
}

template <class T> T EvaluateCurveCached(AnimationCurveTpl<T>& curve, float t)
{
    const int count = curve.GetKeyCount();
    if (count == 1)
        return curve.m_Curve[0].value;
    typename AnimationCurveTpl<T>::Cache& cache = curve.m_EvaluationCache;
    // A hit returns before the key count and wrap mode are looked at, so it is right only if every
    // change to them has reset this cache.
    if (cache.Contains(t))
        return cache.Evaluate(t);
    if (count == 0)
        return CurveValueTraits<T>::Zero();

    const float first = curve.m_Curve.front().time;
    const float last = curve.m_Curve.back().time;
    const float length = last - first;
    int lhs, rhs;
    // The last key's time already counts as past the end. For a repeating curve from 0 to 2, t = 2
    // wraps to 0 and starts the next cycle.
    if (t >= last || t < first)
    {
        const bool after = t >= last;
        // Repeat and clamp fill the cache below. Other modes go through EvaluateWithoutCache on
        // every call; a ping-pong curve runs backwards on alternate passes, which a segment merely
        // shifted in time cannot express.
        const int mode = after ? curve.m_PostInfinity : curve.m_PreInfinity;
        if (mode == kCurveWrapRepeat)
        {
            // The cache covers the repeated copy of the segment holding t, so
            // a looping curve evaluated at increasing times keeps hitting it.
            float wrapped = first + ((t - first) - length * std::floor((t - first) / length));
            // Rounding can push the wrapped time slightly outside the keys.
            if (after)
                wrapped = std::min(std::max(wrapped, first), last);
            curve.FindIndex(cache, wrapped, lhs, rhs);
            // For keys at 0 and 2, t = 5 wraps to 1 and the offset is 4, so the segment is cached
            // as the span 4 to 6.
            curve.CalculateCacheData(cache, lhs, rhs, t - wrapped);
        }
        else if (mode == kCurveWrapClamp)
        {
            if (after)
                curve.SetConstantCache(cache, last, kInfinity, curve.m_Curve.back().value);
            else
                curve.SetConstantCache(cache, t - kClampCacheLeadIn, first, curve.m_Curve.front().value);
        }
        else
            return curve.EvaluateWithoutCache(t);
        return cache.Evaluate(t);
    }

    curve.FindIndex(cache, t, lhs, rhs);
    curve.CalculateCacheData(cache, lhs, rhs, 0.0f);
    return cache.Evaluate(t);
}

float EvaluateAnimationCurve(AnimationCurve& curve, float t)
{
    return EvaluateCurveCached(curve, t);
}

Vector3f EvaluateAnimationCurve(AnimationCurveVec3& curve, float t)
{
    return EvaluateCurveCached(curve, t);
}

Quaternionf EvaluateAnimationCurve(AnimationCurveQuat& curve, float t)
{
    return EvaluateCurveCached(curve, t);
}

void EvaluateAnimationCurve(AnimationCurveQuat& curve, float t, Quaternionf& out)
{
    out = EvaluateCurveCached(curve, t);
}

// Builds the key that divides a segment at x without changing its shape: it takes the cubic's
// value and slope there and uses that slope on both sides. The right key must be later than the
// left one. Times beyond the segment by more than the tolerance get the nearer key's value.
template <class T>
KeyframeTpl<T> SplitSegmentKey(const KeyframeTpl<T>& lhs, const KeyframeTpl<T>& rhs, float x)
{
    using Traits = CurveValueTraits<T>;
    const float dx = rhs.time - lhs.time;
    const float u = (x - lhs.time) / dx;
    KeyframeTpl<T> key(x, lhs.value);
    if (u < -kSplitOvershoot)
        return key;
    if (u > 1.0f + kSplitOvershoot)
        return KeyframeTpl<T>(x, rhs.value);

    bool anyStep = false;
    T slope = Traits::Zero();
    for (int c = 0; c < Traits::kComponentCount; ++c)
    {
        const float v0 = Traits::Get(lhs.value, c);
        const float v1 = Traits::Get(rhs.value, c);
        const float out0 = Traits::Get(lhs.outSlope, c);
        const float in1 = Traits::Get(rhs.inSlope, c);
        if (IsStep(out0) || IsStep(in1))
        {
            // The infinite slope goes to both sides of the new key, so both halves keep stepping.
            anyStep = true;
            Traits::Set(slope, c, kInfinity);
            continue; // the value stays lhs's
        }
        // This is the cubic's derivative by u, divided by dx to give value per time. It equals the
        // left key's out slope at u = 0 and the right key's in slope at u = 1. From 0 to 10 over 2
        // with flat slopes, the middle gets 7.5.
        const float d =
            dx > kMinSplitSegmentLength
                ? ((6.0f * u - 6.0f * u * u) * v1 + (3.0f * u * u - 2.0f * u) * dx * in1 +
                   (3.0f * u * u - 4.0f * u + 1.0f) * dx * out0 + (6.0f * u * u - 6.0f * u) * v0) /
                      dx
                : kSteepSplitSlope;
        Traits::Set(slope, c, d);
        Traits::Set(key.value, c, HermiteComponent(v0, dx * out0, dx * in1, v1, u));
    }
    // A rotation with a stepped component holds the left key as a whole.
    if constexpr (std::is_same_v<T, Quaternionf>)
    {
        if (anyStep)
            key.value = lhs.value;
    }
    key.inSlope = slope;
    key.outSlope = slope;
    return key;
}

// Needs at least one key. Times outside the curve give the first or last key, and a tie goes to
// the earlier one: for keys 0, 1, 3 and x = 2 the result is index 1.
template <class T> int AnimationCurveTpl<T>::FindClosestKey(float x) const
{
    const int count = GetKeyCount();
    const Keyframe* atOrAfter = std::lower_bound(m_Curve.begin(), m_Curve.end(), x,
                                                 [](const Keyframe& k, float time) { return k.time < time; });
    int later = static_cast<int>(atOrAfter - m_Curve.begin());
    if (later >= count)
        later = count - 1;
    if (later == 0)
        return 0;
    const int earlier = later - 1;
    return std::fabs(m_Curve[later].time - x) < std::fabs(x - m_Curve[earlier].time) ? later : earlier;
}

template <class T> int AnimationCurveTpl<T>::FindSegmentForSplit(float x) const
{
    const int count = GetKeyCount();
    // Only times strictly between the first and last key have a segment to split.
    if (count < 2 || x <= m_Curve.front().time || x >= m_Curve.back().time)
        return -1;
    const Keyframe* atOrAfter = std::lower_bound(m_Curve.begin(), m_Curve.end(), x,
                                                 [](const Keyframe& k, float time) { return k.time < time; });
    // A time exactly on an inner key gives the segment that ends there: for keys 0, 1, 2 and x = 1
    // the result is 0.
    const int lastBefore = static_cast<int>(atOrAfter - m_Curve.begin()) - 1;
    return std::min(std::max(lastBefore, 0), count - 2);
}

template <class T>
bool AnimationCurveTpl<T>::ExtractRange(const AnimationCurveTpl& source, AnimationCurveTpl& destination,
                                        float start, float end)
{
    const int count = source.GetKeyCount();
    if (count == 0)
        return false;
    const float first = source.m_Curve.front().time;
    const float last = source.m_Curve.back().time;
    // Both ends are clamped to the keys, so a range wholly outside the curve shrinks to nothing
    // and fails below, leaving the destination untouched.
    const float s = std::min(std::max(start, first), last);
    const float e = std::min(std::max(end, first), last);
    int fs = source.FindClosestKey(s);
    int fe = source.FindClosestKey(e);
    if (std::fabs(s - e) <= kExtractTimeEpsilon)
        return false;

    // The key at an end of the range: the key there when one is close
    // enough, else one split from the segment under it.
    auto endKey = [&](float x, int& closest) -> Keyframe
    {
        const Keyframe& key = source.m_Curve[closest];
        if (std::fabs(x - key.time) <= kExtractTimeEpsilon)
            return key;
        const int segment = source.FindSegmentForSplit(x);
        if (segment < 0)
            return key;
        const Keyframe split = SplitSegmentKey(source.m_Curve[segment], source.m_Curve[segment + 1], x);
        // Moves the index past a key that lies before x. At the start this keeps that key out of
        // the copy; at the end, where the index is an exclusive bound, it lets the key in.
        if (x > key.time)
            ++closest;
        return split;
    };

    // The result is gathered in its own list, so source and destination may be the same curve.
    KeyList keys(destination.m_Curve.get_label());
    keys.reserve(static_cast<size_t>(std::max(fe - fs, 0)) + 3);
    // Must be worked out before endKey runs, because that call can change fs. A start that is
    // itself a key is added once and then skipped by the loop.
    const bool startIsKey = std::fabs(s - source.m_Curve[fs].time) <= kExtractTimeEpsilon;
    keys.push_back(endKey(s, fs));
    if (startIsKey)
        ++fs;
    // Made before the loop because it may raise fe, the loop's bound. For keys 0, 1, 2, 3 and the
    // range 0.4 to 2.4, fs becomes 1 and fe 3, so keys 1 and 2 are copied between the two split
    // keys.
    const Keyframe endKeyframe = endKey(e, fe);
    for (int i = fs; i < fe; ++i)
        keys.push_back(source.m_Curve[i]);
    keys.push_back(endKeyframe);

    // Shifts by the requested start, not the clamped one, so a gap before the first key survives:
    // keys from 1 to 3 extracted from 0 still begin at 1.
    for (Keyframe& key : keys)
        key.time -= start;
    destination.m_Curve = std::move(keys);
    // An infinite start makes the shifted times non-finite and so drops the keys; the function
    // then returns false with the destination already emptied. The destination keeps its own wrap
    // modes.
    destination.RemoveInvalidKeys();
    destination.ResetCaches();
    return !destination.m_Curve.empty();
}

template <class T> void AnimationCurveTpl<T>::RecalculateLoopSlope(int i, float bias)
{
    using Traits = CurveValueTraits<T>;
    const int count = GetKeyCount();
    if (count < 2 || i < 0 || i >= count)
        return;
    // An end key takes its outer neighbour from the other end, passing over the opposite end key:
    // with five keys, key 0 uses key 3 and key 4 uses key 1.
    const Keyframe& previous = m_Curve[i == 0 ? count - 2 : i - 1];
    const Keyframe& next = m_Curve[i == count - 1 ? 1 : i + 1];
    Keyframe& key = m_Curve[i];

    const float toPrevious = key.time - previous.time;
    const float toNext = next.time - key.time;
    T slope = Traits::Zero();
    for (int c = 0; c < Traits::kComponentCount; ++c)
    {
        const float v = Traits::Get(key.value, c);
        // A side without a usable time gap counts as slope 0 but keeps its weight in the blend.
        // With two keys, key 0 is its own previous key and takes this path.
        const float s1 = std::fabs(toPrevious) > kMinLoopSlopeDelta
                             ? (v - Traits::Get(previous.value, c)) / toPrevious
                             : 0.0f;
        const float s2 =
            std::fabs(toNext) > kMinLoopSlopeDelta ? (Traits::Get(next.value, c) - v) / toNext : 0.0f;
        // Bias 0 averages both sides, 1 takes only the previous side and -1 only the next. Slopes
        // 2 and 4 give 3 at bias 0 and 2.5 at bias 0.5.
        Traits::Set(slope, c, (1.0f + bias) * 0.5f * s1 + (1.0f - bias) * 0.5f * s2);
    }
    key.inSlope = slope;
    key.outSlope = slope;
    ResetCaches();
}

template <class T> void AnimationCurveTpl<T>::AddLoopKey(AnimationCurveTpl& curve, float time)
{
    if (curve.m_Curve.empty())
        return;
    // Repeats the first key's value so that the curve ends where it began. The new key is the last
    // one only if time lies after the existing keys, as AddKey inserts in time order.
    Keyframe loopKey(time, curve.m_Curve[0].value);
    loopKey.inSlope = curve.m_Curve[0].outSlope;
    loopKey.outSlope = curve.m_Curve[0].outSlope;
    curve.AddKey(loopKey);
    curve.RecalculateLoopSlope(0, 0.0f);
    curve.RecalculateLoopSlope(curve.GetKeyCount() - 1, 0.0f);
}

void MakeLastQuaternionKeyContinuous(AnimationCurveQuat& curve)
{
    const int count = curve.GetKeyCount();
    if (count < 2)
        return;
    KeyframeQuat last = curve.GetKey(count - 1);
    // A quaternion and its negative are the same rotation, but blending between keys with a
    // negative dot product takes the long way round. Flipping the last key keeps its rotation and
    // shortens the path.
    if (Dot(curve.GetKey(count - 2).value, last.value) < 0.0f)
    {
        last.value = -last.value;
        // Replace the key in place: the keys stay sorted, only the value changes.
        dynamic_array<KeyframeQuat> keys = curve.GetKeys();
        keys[count - 1] = last;
        curve.Assign(keys.begin(), keys.end());
    }
    // Runs even without a flip; after one, the old slopes would belong to the opposite sign.
    curve.RecalculateLoopSlope(count - 1, 0.0f);
}

// The member definitions live in this source file, so only the value types instantiated here can
// be linked from elsewhere. A new type needs its own line, and another for SplitSegmentKey, which
// is not a member.
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
template Keyframe SplitSegmentKey(const Keyframe&, const Keyframe&, float);
template KeyframeVec3 SplitSegmentKey(const KeyframeVec3&, const KeyframeVec3&, float);
template KeyframeQuat SplitSegmentKey(const KeyframeQuat&, const KeyframeQuat&, float);
} // namespace Nuvra
