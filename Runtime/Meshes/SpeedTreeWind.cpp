/*
 * Simulates wind for trees and turns it into shader vectors. Registered wind zones are summed into
 * one wind vector, whose length and direction become a SpeedTreeWind's targets; advancing that
 * wind eases towards them, adds random gusts, and samples the parameter curves at the combined
 * strength to fill the outputs. The manager drives this once per Update for winds whose update was
 * requested, feeding shared winds from directional zones and local winds also from zones that
 * reach their box. The pool, manager, zone list and shader property ids are file-level state
 * created by the startup callback, so functions that use the list or pool check for null.
 */
#include "Runtime/Meshes/SpeedTreeWind.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/PoolAllocator.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Nuvra
{
namespace
{
constexpr float kRandomScale = 1.0f / 8388608.0f; // 2^-23

// Four words of generator state shared by all winds, so the order in which winds are advanced
// decides which numbers each one draws.
struct XorShift128
{
    uint32_t x = 0, y = 1, z = 0x6C078966u, w = 0x714ACB3Fu;
    bool seeded = false;
};
XorShift128 s_Random;

float Clamp01(float v)
{
    return std::min(std::max(v, 0.0f), 1.0f);
}
double Clamp01(double v)
{
    return std::min(std::max(v, 0.0), 1.0);
}

// Normalised, a zero vector staying zero.
inline Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f();
}

// A curve (ten samples for strengths 0, 1/9, ..., 1) at strength w.
inline __attribute__((always_inline)) float CurveAt(const float* params, int32_t first, float w)
{
    // Clamped first, so that truncation is the floor.
    const float scaled = 9.0f * Clamp01(w);
    // For example, w = 0.5 gives scaled = 4.5, so i = 4, j = 5 and t = 0.5, halfway between
    // samples 4 and 5. At w = 1 both indices are 9, which keeps the read inside the ten samples.
    const int32_t i = std::min(static_cast<int32_t>(scaled), 9);
    const int32_t j = std::min(i + 1, 9);
    const float t = i == 9 ? 0.0f : scaled - static_cast<float>(i);
    const float a = params[first + i];
    return a + (params[first + j] - a) * t;
}

// Logistic ease over g in 0..1, centred on 0.5. It does not quite touch its ends: g = 0 gives
// about 0.0025 and g = 1 about 0.9975.
float Sigmoid(double g)
{
    return static_cast<float>(1.0 / (1.0 + std::exp(-(12.0 * g - 6.0))));
}

// Indexed by the same constants as the wind outputs, with the enabled flag last. The order must
// stay in step with those constants, since the layouts look ids up by them.
const char* const kPropertyNames[kSpeedTreeWindPropertyCount] = {
    "_ST_WindVector",      "_ST_WindGlobal",      "_ST_WindBranch",           "_ST_WindBranchTwitch",
    "_ST_WindBranchWhip",  "_ST_WindBranchAnchor", "_ST_WindBranchAdherences", "_ST_WindTurbulences",
    "_ST_WindLeaf1Ripple", "_ST_WindLeaf1Tumble", "_ST_WindLeaf1Twitch",      "_ST_WindLeaf2Ripple",
    "_ST_WindLeaf2Tumble", "_ST_WindLeaf2Twitch", "_ST_WindFrondRipple",      "_ST_WindAnimation",
    "_WindEnabled"};
constexpr int32_t kWindEnabledIndex = 16;

int32_t s_PropertyIds[kSpeedTreeWindPropertyCount];
int32_t s_ReducedLayout[kSpeedTreeReducedLayoutCount];
int32_t s_FullLayout[kSpeedTreeFullLayoutCount];
PoolAllocator* s_LocalWindPool = nullptr;
SpeedTreeWindManager* s_Manager = nullptr;
dynamic_array<WindZone*>* s_WindZones = nullptr;

// A chunk holds 20 blocks (20 * 1904 = 38080). Change both numbers together to keep the chunk a
// whole number of blocks.
constexpr int kLocalWindBlock = 1904;
constexpr int kLocalWindChunk = 38080;
static_assert(sizeof(SpeedTreeLocalWind) <= kLocalWindBlock, "a local wind must fit the pool's block");

void CreateWindAtStartup(void*)
{
    for (int32_t i = 0; i < kSpeedTreeWindPropertyCount; ++i)
    {
        s_PropertyIds[i] = kShaderPropertyNone;
        InternShaderPropertyName(&s_PropertyIds[i], kPropertyNames[i]);
    }
    s_LocalWindPool = NUVRA_NEW(PoolAllocator, kMemTerrain)(true, "SpeedTreeLocalWind", kLocalWindBlock,
                                                            kLocalWindChunk, kMemTerrain, 16);
    s_Manager = NUVRA_NEW(SpeedTreeWindManager, kMemTerrain)();
    s_WindZones = NUVRA_NEW(dynamic_array<WindZone*>, kMemPhysics)(kMemPhysics);
}

// Runs in the reverse order of creation, so the manager goes while the pool behind its local winds
// still exists. Each pointer is cleared, which turns later zone calls into no-ops.
void DestroyWindAtCleanup(void*)
{
    NUVRA_DELETE(s_WindZones, kMemPhysics);
    s_WindZones = nullptr;
    NUVRA_DELETE(s_Manager, kMemTerrain);
    s_Manager = nullptr;
    NUVRA_DELETE(s_LocalWindPool, kMemTerrain);
    s_LocalWindPool = nullptr;
}

InitCleanupRegistration s_WindRegistration(&CreateWindAtStartup, &DestroyWindAtCleanup, 0, nullptr);

// Removes the element at it, keeping the order of the rest.
template <class T> void EraseAt(dynamic_array<T>& array, T* it)
{
    std::move(it + 1, array.end(), it);
    array.pop_back();
}
} // namespace

// Returns a value in [0, 1): the low 23 bits times 2^-23, so the largest result is 1 - 2^-23. Each
// such value is exact in a float.
float SpeedTreeWindRandom()
{
    XorShift128& r = s_Random;
    if (!r.seeded)
        r = XorShift128{0, 1, 0x6C078966u, 0x714ACB3Fu, true};
    // One xorshift step: the oldest word is mixed into the newest, and the other words move down
    // one place.
    const uint32_t t = r.x ^ (r.x << 11);
    r.x = r.y;
    r.y = r.z;
    r.z = r.w;
    r.w = r.w ^ (r.w >> 19) ^ t ^ (t >> 8);
    return static_cast<float>(r.w & 0x7FFFFFu) * kRandomScale;
}

// The next draw restores the fixed starting words, so the same sequence of numbers repeats after a
// reset.
void ResetSpeedTreeWindRandom()
{
    s_Random.seeded = false;
}

float SpeedTreeWind::Curve(int32_t first, float w) const
{
    return CurveAt(m_Params, first, w);
}

// Starts a new transition from the current eased value when a target differs from the stored one;
// an unchanged target leaves a running transition alone. Start times come from m_LastTime, so this
// has to be called before Advance moves that on to the new time.
void SpeedTreeWind::SetTarget(const Vector3f& direction, float strength)
{
    if (direction.x != m_TargetDirection.x || direction.y != m_TargetDirection.y ||
        direction.z != m_TargetDirection.z)
    {
        m_StartDirection = m_Direction;
        m_MiddleDirection = NormalizeOrZero((m_Direction + direction) * 0.5f);
        // For unit vectors l is 0 for the same direction and 1 for the opposite one, so a turn
        // takes between half of T and all of T. A right angle gives l = 0.5 and a duration of 0.75
        // * T.
        const float l = 1.0f - (Dot(m_Direction, direction) + 1.0f) * 0.5f;
        const float T = m_DirectionResponse;
        m_DirectionStart = m_LastTime;
        m_DirectionEnd = m_LastTime + static_cast<double>(T * l + 0.5f * T * (1.0f - l));
        m_TargetDirection = direction;
    }
    if (strength != m_TargetStrength)
    {
        const float f = std::fabs(strength - m_Strength);
        const float S = m_StrengthResponse;
        m_StrengthStart = m_LastTime;
        // Equals 0.5 * S * (1 + f): going from 0.2 to 0.6 gives f = 0.4 and takes 0.7 * S.
        m_StrengthEnd = m_LastTime + static_cast<double>(S * f + 0.5f * S * (1.0f - f));
        m_StrengthFrom = m_Strength;
        m_TargetStrength = strength;
    }
}

// Runs a gust through rise, hold and fall, stored as four increasing times. A new gust may begin
// after the fall has ended or during the hold, but not while one is rising or falling; it then
// starts from the current gust value.
void SpeedTreeWind::UpdateGust(double t, float dt)
{
    const float* P = m_Params;
    const bool mayStart = t > m_GustFallEnd || (t > m_GustStart && t < m_GustHoldEnd && t > m_GustRiseEnd);
    if (mayStart)
    {
        const float r = SpeedTreeWindRandom();
        // With a positive dt the factor cancels, so a frequency of 5 gives about a 5 percent
        // chance per call. With dt = 0 the comparison is 0 < 0 and no gust starts.
        if ((1.0f - r) * dt < P[kWindParamGustFrequency] * dt * 0.01f)
        {
            m_GustStart = t;
            m_GustStartValue = m_Gust;
            const float r2 = SpeedTreeWindRandom();
            float target = P[kWindParamGustTargetB] + (P[kWindParamGustTargetA] - P[kWindParamGustTargetB]) * r2;
            // Leaves room for the steady wind, so that at this moment strength plus gust target
            // does not exceed 1.
            target = std::min(target, 1.0f - m_Strength);
            m_GustTarget = target;
            const float S = m_StrengthResponse;
            const float diff = std::fabs(target - m_Strength);
            const float d = S * diff + 0.5f * S * (1.0f - diff);
            const float r3 = SpeedTreeWindRandom();
            const float riseScale = target > m_Gust ? P[kWindParamGustRise] : P[kWindParamGustFall];
            // The random factor picks a rise between d and 2 * d before scaling: r3 = 0 gives 2 *
            // d, and r3 near 1 gives close to d. The fall below works the same way between 2 * d
            // and 3 * d.
            m_GustRiseEnd = t + static_cast<double>(riseScale * (2.0f * d + (d - 2.0f * d) * r3));
            const float r4 = SpeedTreeWindRandom();
            m_GustHoldEnd =
                m_GustRiseEnd + static_cast<double>(P[kWindParamGustHoldB] +
                                                    (P[kWindParamGustHoldA] - P[kWindParamGustHoldB]) * r4);
            const float r5 = SpeedTreeWindRandom();
            m_GustFallEnd =
                m_GustHoldEnd + static_cast<double>(P[kWindParamGustFall] * (3.0f * d + (2.0f * d - 3.0f * d) * r5));
        }
    }
    // During the hold neither branch runs, so m_Gust keeps the value the rise left behind.
    if (t < m_GustRiseEnd)
    {
        const double span = m_GustRiseEnd - m_GustStart;
        const double g = span > 0.0 ? (t - m_GustStart) / span : 1.0;
        const float s = Sigmoid(g);
        m_Gust = static_cast<float>(m_GustStartValue + (m_GustTarget - m_GustStartValue) * s);
    }
    else if (t > m_GustHoldEnd && m_GustFallEnd > m_GustHoldEnd)
    {
        const double g = (t - m_GustHoldEnd) / (m_GustFallEnd - m_GustHoldEnd);
        // Half linear, half sigmoid: g = 0.5 gives s = 0.5. Past the end of the fall g keeps
        // growing, so s exceeds 1 and the gust turns negative; the clamp below then holds it at 0.
        const float s = static_cast<float>(0.5 * g) + 0.5f * Sigmoid(g);
        m_Gust = static_cast<float>(m_GustTarget) * (1.0f - s);
    }
    m_Gust = Clamp01(m_Gust);
}

// Steps the simulation to the given time and rewrites the outputs. The order matters: the gust
// uses the strength of the previous step, then direction and strength are eased, and the curves
// are sampled last with the new sum.
void SpeedTreeWind::Advance(bool enabled, double time)
{
    // -1 marks a wind that has no earlier time, so its first step has zero length instead of a
    // jump from -1 to the current time.
    const float dt = m_LastTime == -1.0 ? 0.0f : static_cast<float>(time - m_LastTime);
    m_LastTime = time;
    Vector4f* out = m_Outputs;
    if (!enabled)
    {
        // The disabled outputs are zero except for a unit direction and a few factors of 1.
        // Returning here leaves the gust, the phases and the eased values as they were.
        for (Vector4f& v : m_Outputs)
            v = Vector4f();
        out[kWindVector] = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        out[kWindGlobal].z = 1.0f;
        out[kWindGlobal].w = 1.0f;
        out[kWindLeaf1Ripple].z = 1.0f;
        out[kWindLeaf2Ripple].z = 1.0f;
        out[kWindFrondRipple].w = 1.0f;
        return;
    }
    if (m_GustingEnabled)
        UpdateGust(time, dt);

    // Direction: eased through the middle direction so a reversal does not pass through zero.
    {
        const double span = m_DirectionEnd - m_DirectionStart;
        const float g = span == 0.0 ? 1.0f : static_cast<float>(Clamp01((time - m_DirectionStart) / span));
        // Average of a linear ramp and a smoothstep. For g = 0.25 the smoothstep is 0.15625 and h
        // is about 0.203, so the direction is about 0.406 of the way from start to middle. The
        // second half of h covers middle to target.
        const float h = 0.5f * g + 0.5f * g * g * (3.0f - 2.0f * g);
        const Vector3f d = h < 0.5f ? Lerp(m_StartDirection, m_MiddleDirection, 2.0f * h)
                                    : Lerp(m_MiddleDirection, m_TargetDirection, 2.0f * (h - 0.5f));
        m_Direction = NormalizeOrZero(d);
    }
    {
        const double span = m_StrengthEnd - m_StrengthStart;
        const float v = span == 0.0 ? 0.0f : static_cast<float>(Clamp01((time - m_StrengthStart) / span));
        // A transition of length 0 has already arrived.
        const float s = span == 0.0 && time >= m_StrengthEnd ? 1.0f : v * v * (3.0f - 2.0f * v);
        m_Strength = m_StrengthFrom + (m_TargetStrength - m_StrengthFrom) * s;
    }

    const float* P = m_Params;
    const float w = Clamp01(m_Gust + m_Strength);
    m_SwayX += dt * P[kWindParamSwayScale] * m_Direction.x * w;
    m_SwayY += dt * P[kWindParamSwayScale] * m_Direction.y * w;
    // The first ten curves give the speeds of the ten phases. Adding speed * dt to a running
    // phase, rather than multiplying speed by the time, keeps the motion continuous when the wind
    // strength changes.
    for (int32_t m = 0; m < 10; ++m)
    {
        m_Rates[m] = dt * CurveAt(P, 10 * m, w);
        m_Phases[m] += m_Rates[m];
    }
    const float* ph = m_Phases;

    out[kWindVector] = Vector4f(m_Direction.x, m_Direction.y, m_Direction.z, w);
    // A height of 0 yields a factor of 1 instead of a division by zero.
    out[kWindGlobal] = Vector4f(ph[0], CurveAt(P, kWindParamGlobalBend, w),
                                P[kWindParamGlobalHeight] != 0.0f ? 1.0f / P[kWindParamGlobalHeight] : 1.0f,
                                P[kWindParamGlobalHeightExponent]);
    out[kWindBranch] = Vector4f(ph[1], CurveAt(P, kWindParamBranchY, w), ph[2], CurveAt(P, kWindParamBranchW, w));
    out[kWindBranchTwitch] =
        Vector4f(P[kWindParamTwitchX], P[kWindParamTwitchY], P[kWindParamTwitchZ], P[kWindParamTwitchW]);
    out[kWindBranchWhip] = Vector4f(CurveAt(P, kWindParamWhipX, w), CurveAt(P, kWindParamWhipY, w), 0.0f, 0.0f);
    {
        const Vector3f toward = NormalizeOrZero(Vector3f(m_Direction.x, m_Direction.y + m_AnchorOffset, m_Direction.z));
        const Vector3f anchor = Vector3f(P[kWindParamAnchor], P[kWindParamAnchor + 1], P[kWindParamAnchor + 2]) +
                                toward * (P[kWindParamAnchorScale] * m_AnchorDistanceScale);
        // The anchor is sent as a unit direction in xyz and its length in w; a zero anchor gives
        // four zeros.
        const float length = Magnitude(anchor);
        const Vector3f unit = length > 0.0f ? anchor / length : Vector3f();
        out[kWindBranchAnchor] = Vector4f(unit.x, unit.y, unit.z, length);
    }
    out[kWindBranchAdherences] =
        Vector4f(CurveAt(P, kWindParamAdherenceX, w),
                 CurveAt(P, kWindParamAdherenceY, w) * (m_ScaleAdherenceY ? P[kWindParamAnchorScale] : 1.0f),
                 CurveAt(P, kWindParamAdherenceZ, w) * (m_ScaleAdherenceZ ? P[kWindParamAnchorScale] : 1.0f), 0.0f);
    out[kWindTurbulences] = Vector4f(P[kWindParamTurbulenceX], P[kWindParamTurbulenceY], 0.0f, 0.0f);

    // The two leaf groups share a layout, the second 56 floats after the first.
    const auto leafGroup = [&](int32_t base, float twitchFactor, float rippleZ, int32_t rateCurve, int32_t phase,
                               int32_t ripple, int32_t tumble, int32_t twitch) {
        out[ripple] = Vector4f(ph[phase], CurveAt(P, base, w), rippleZ, 0.0f);
        out[tumble] = Vector4f(ph[phase + 1], CurveAt(P, base + 10, w), CurveAt(P, base + 20, w), CurveAt(P, base + 30, w));
        // The twitch term divides by this rate, so a rate below 2^-23 gives 0 instead. With a
        // factor of 2 and a rate of 4 it is 10 * 2 / 4 = 5.
        const float rate = CurveAt(P, rateCurve, w);
        out[twitch] =
            Vector4f(CurveAt(P, base + 40, w), rate < kRandomScale ? 0.0f : 10.0f * twitchFactor / rate, ph[phase + 2], 0.0f);
    };
    // 50 and 80 are the starts of the speed curves for phases 5 and 8, the third phase of each
    // group, since the curve of phase m starts at 10 * m. Moving a group's first phase means
    // moving this index too.
    leafGroup(kWindParamLeaf1, P[kWindParamLeaf1TwitchFactor], P[kWindParamLeaf1RippleZ], 50, 3, kWindLeaf1Ripple,
              kWindLeaf1Tumble, kWindLeaf1Twitch);
    leafGroup(kWindParamLeaf2, P[kWindParamLeaf2TwitchFactor], P[kWindParamLeaf2RippleZ], 80, 6, kWindLeaf2Ripple,
              kWindLeaf2Tumble, kWindLeaf2Twitch);
    out[kWindFrondRipple] = Vector4f(ph[9], CurveAt(P, kWindParamFrondY, w), P[kWindParamFrondZ], P[kWindParamFrondW]);
}

// Keeps the pointer without owning it; a zone already listed is not added twice. The zone must be
// removed before it is destroyed, because ComputeZoneWind reads through the stored pointers.
void AddWindZone(WindZone* zone)
{
    if (s_WindZones == nullptr || zone == nullptr)
        return;
    if (std::find(s_WindZones->begin(), s_WindZones->end(), zone) == s_WindZones->end())
        s_WindZones->push_back(zone);
}

void RemoveWindZone(WindZone* zone)
{
    if (s_WindZones == nullptr)
        return;
    auto it = std::find(s_WindZones->begin(), s_WindZones->end(), zone);
    if (it != s_WindZones->end())
        EraseAt(*s_WindZones, it);
}

// Null before startup and after cleanup, so callers need to check it.
const dynamic_array<WindZone*>* GetWindZones()
{
    return s_WindZones;
}

// Sums the zones of one mode as vectors, so opposing zones can cancel out. Mode 0 ignores the box
// and uses the zone's forward direction; other modes blow from the zone's position towards the
// box.
Vector3f ComputeZoneWind(int32_t mode, const Vector3f& center, const Vector3f& extent)
{
    Vector3f sum;
    if (s_WindZones == nullptr)
        return sum;
    for (const WindZone* zone : *s_WindZones)
    {
        if (zone->m_Mode != mode)
            continue;
        if (mode == 0)
        {
            sum = sum + NormalizeOrZero(zone->m_Forward) * zone->m_WindMain;
            continue;
        }
        // Squared distance from the zone's position to the box.
        const float position[3] = {zone->m_Position.x, zone->m_Position.y, zone->m_Position.z};
        const float middle[3] = {center.x, center.y, center.z};
        const float half[3] = {extent.x, extent.y, extent.z};
        float distance2 = 0.0f;
        for (int32_t axis = 0; axis < 3; ++axis)
        {
            // Negative when the position lies within the box's span on this axis, which then adds
            // no distance. With a middle of 0, a half size of 2 and a position of 5 the offset is
            // 3 and adds 9.
            const float offset = std::fabs(position[axis] - middle[axis]) - half[axis];
            if (offset > 0.0f)
                distance2 += offset * offset;
        }
        const float radius2 = zone->m_Radius * zone->m_Radius;
        // The radius test comes first to avoid dividing by zero. The quotient decides just whether
        // the zone counts: a box within reach gets the full m_WindMain, and one exactly at the
        // radius gets none.
        if (radius2 <= 0.0f || 1.0f - distance2 / radius2 <= 0.0f)
            continue;
        // Aims above the centre by half the half-height: a centre at y = 4 with an extent of 2 is
        // aimed at y = 5.
        const Vector3f target(center.x, center.y + 0.5f * extent.y, center.z);
        sum = sum + NormalizeOrZero(target - zone->m_Position) * zone->m_WindMain;
    }
    return sum;
}

SpeedTreeWindManager::SpeedTreeWindManager() : m_SharedWinds(kMemTerrain), m_LocalWinds(kMemTerrain) {}

SpeedTreeWindManager* SpeedTreeWindManager::GetPtr()
{
    return s_Manager;
}

// Repeated adds are not counted, so a single remove drops the wind. The pointer is borrowed and
// must be removed before the wind is destroyed. A new entry starts with its update requested.
void SpeedTreeWindManager::AddSharedWind(SpeedTreeWind* wind)
{
    for (const SharedEntry& entry : m_SharedWinds)
        if (entry.m_Wind == wind)
            return;
    m_SharedWinds.push_back(SharedEntry{wind, 1});
}

void SpeedTreeWindManager::RemoveSharedWind(SpeedTreeWind* wind)
{
    for (size_t i = 0; i < m_SharedWinds.size(); ++i)
        if (m_SharedWinds[i].m_Wind == wind)
        {
            EraseAt(m_SharedWinds, m_SharedWinds.begin() + i);
            return;
        }
}

// A request lasts for one Update, which clears it. A wind in neither list is ignored.
void SpeedTreeWindManager::RequestUpdate(SpeedTreeWind* wind)
{
    for (SharedEntry& entry : m_SharedWinds)
        if (entry.m_Wind == wind)
            entry.m_UpdateRequested = 1;
    for (SpeedTreeLocalWind* local : m_LocalWinds)
        if (&local->m_Wind == wind)
            local->m_UpdateRequested = 1;
}

// Returns null when the pool does not exist or cannot supply a block. The wind lives in pool
// memory, so it has to be released through DestroyLocalWind, not with delete.
SpeedTreeLocalWind* SpeedTreeWindManager::CreateLocalWind(const Vector3f& center, const Vector3f& extent)
{
    if (s_LocalWindPool == nullptr)
        return nullptr;
    void* block = s_LocalWindPool->Allocate(sizeof(SpeedTreeLocalWind));
    if (block == nullptr)
        return nullptr;
    SpeedTreeLocalWind* wind = new (block) SpeedTreeLocalWind();
    wind->m_Center = center;
    wind->m_Extent = extent;
    wind->m_UpdateRequested = 1;
    m_LocalWinds.push_back(wind);
    return wind;
}

// A pointer that is not in the list, null included, is ignored.
void SpeedTreeWindManager::DestroyLocalWind(SpeedTreeLocalWind* wind)
{
    auto it = std::find(m_LocalWinds.begin(), m_LocalWinds.end(), wind);
    if (it == m_LocalWinds.end())
        return;
    EraseAt(m_LocalWinds, it);
    // The object was built with placement new, so its destructor is called by hand before the
    // block goes back to the pool.
    wind->~SpeedTreeLocalWind();
    if (s_LocalWindPool != nullptr)
        s_LocalWindPool->Deallocate(wind);
}

namespace
{
// Splits the zone sum into strength and unit direction: (3, 0, 4) becomes strength 5 and direction
// (0.6, 0, 0.8). In a calm the last target direction is kept, so the wind dies down without
// turning and nothing is divided by a near-zero length.
void FeedWind(SpeedTreeWind& wind, const Vector3f& zoneWind, double time)
{
    const float strength = Magnitude(zoneWind);
    if (strength <= 1e-6f)
        wind.SetTarget(wind.m_TargetDirection, 0.0f);
    else
        wind.SetTarget(zoneWind / strength, strength);
    wind.Advance(true, time);
}
} // namespace

// Requests must be renewed for each Update, because serving one clears its flag. Winds without a
// request are just given the new time.
void SpeedTreeWindManager::Update(double time)
{
    // The zones may have changed since the last frame: the cache serves only
    // updates at the time it was computed for.
    if (m_GlobalWindTime != time)
    {
        m_GlobalWind = ComputeZoneWind(0, Vector3f(), Vector3f());
        m_GlobalWindTime = time;
    }
    for (SharedEntry& entry : m_SharedWinds)
    {
        if (entry.m_UpdateRequested)
        {
            FeedWind(*entry.m_Wind, m_GlobalWind, time);
            entry.m_UpdateRequested = 0;
        }
        else
            entry.m_Wind->SetTime(time);
    }
    for (SpeedTreeLocalWind* local : m_LocalWinds)
    {
        if (local->m_UpdateRequested)
        {
            // Local winds add the zones that reach their own box, so this part is computed per
            // wind and is not covered by the cache.
            FeedWind(local->m_Wind, m_GlobalWind + ComputeZoneWind(1, local->m_Center, local->m_Extent), time);
            local->m_UpdateRequested = 0;
        }
        else
            local->m_Wind.SetTime(time);
    }
    m_LastUpdate = time;
}

PoolAllocator* GetSpeedTreeLocalWindPool()
{
    return s_LocalWindPool;
}

int32_t GetSpeedTreeWindPropertyId(int32_t index)
{
    return index >= 0 && index < kSpeedTreeWindPropertyCount ? s_PropertyIds[index] : kShaderPropertyNone;
}

const char* GetSpeedTreeWindPropertyName(int32_t index)
{
    return index >= 0 && index < kSpeedTreeWindPropertyCount ? kPropertyNames[index] : nullptr;
}

// Refills a static array from the current property ids and returns it. The caller does not own it,
// and a later call writes to the same memory.
const int32_t* GetSpeedTreeReducedLayout()
{
    const int32_t order[kSpeedTreeReducedLayoutCount] = {kWindEnabledIndex, kWindVector, kWindGlobal,
                                                         kWindBranchAdherences};
    for (int32_t i = 0; i < kSpeedTreeReducedLayoutCount; ++i)
        s_ReducedLayout[i] = s_PropertyIds[order[i]];
    return s_ReducedLayout;
}

const int32_t* GetSpeedTreeFullLayout()
{
    s_FullLayout[0] = s_PropertyIds[kWindEnabledIndex];
    // The enabled flag sits in slot 0, so output i is found at slot 1 + i.
    for (int32_t i = 0; i < kWindVectorCount; ++i)
        s_FullLayout[1 + i] = s_PropertyIds[i];
    return s_FullLayout;
}
} // namespace Nuvra
