#pragma once
// SpeedTreeWind: the wind that vegetation sways in. Each wind eases its
// direction and strength toward a target, raises random gusts, advances ten
// oscillator phases at rates read from per-strength curves and produces the
// fifteen shader vectors the vegetation shaders read ("_ST_WindVector" ...).
// The manager advances every wind once a frame from the player loop, fed by
// the wind zones: directional zones act on every wind, spherical zones only
// on the local winds of trees they reach.
//
//   SpeedTreeWind* wind = ...;                         // owned by a vegetation asset
//   SpeedTreeWindManager::Get().AddSharedWind(wind);
//   AddWindZone(&zone);                                // mode, radius, strength, transform
//   SpeedTreeWindManager::Get().Update(time);          // the player loop's wind hook
//
// Main thread only; the random generator is shared and unsynchronised.

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

#include <cstdint>

namespace Nuvra
{
class PoolAllocator;

enum SpeedTreeWindVector : int32_t
{
    kWindVector = 0,
    kWindGlobal,
    kWindBranch,
    kWindBranchTwitch,
    kWindBranchWhip,
    kWindBranchAnchor,
    kWindBranchAdherences,
    kWindTurbulences,
    kWindLeaf1Ripple,
    kWindLeaf1Tumble,
    kWindLeaf1Twitch,
    kWindLeaf2Ripple,
    kWindLeaf2Tumble,
    kWindLeaf2Twitch,
    kWindFrondRipple,
    kWindVectorCount
};

// Indices into the parameter block.
enum SpeedTreeWindParameter : int32_t
{
    kWindParamGlobalHeight = 100,
    kWindParamGlobalHeightExponent = 101,
    kWindParamGlobalBend = 102,
    kWindParamAdherenceX = 112,
    kWindParamBranchY = 122,
    kWindParamAdherenceY = 132,
    kWindParamWhipX = 142,
    kWindParamTurbulenceX = 152,
    kWindParamTwitchX = 153,
    kWindParamTwitchY = 154,
    kWindParamBranchW = 155,
    kWindParamAdherenceZ = 165,
    kWindParamWhipY = 175,
    kWindParamTurbulenceY = 185,
    kWindParamTwitchZ = 186,
    kWindParamTwitchW = 187,
    kWindParamLeaf1 = 188,
    kWindParamLeaf1TwitchFactor = 238,
    kWindParamLeaf1RippleZ = 243,
    kWindParamLeaf2 = 244,
    kWindParamLeaf2TwitchFactor = 294,
    kWindParamLeaf2RippleZ = 299,
    kWindParamFrondY = 300,
    kWindParamFrondZ = 310,
    kWindParamFrondW = 311,
    kWindParamSwayScale = 316,
    kWindParamGustFrequency = 322,
    kWindParamGustTargetA = 323,
    kWindParamGustTargetB = 324,
    kWindParamGustHoldA = 325,
    kWindParamGustHoldB = 326,
    kWindParamGustRise = 327,
    kWindParamGustFall = 328,
    kWindParamAnchor = 329,
    kWindParamAnchorScale = 332,
    kWindParameterCount = 333
};

struct SpeedTreeWind
{
    // Settings.
    float m_StrengthResponse = 0.0f;
    float m_DirectionResponse = 0.0f;
    float m_AnchorOffset = 0.0f;
    float m_AnchorDistanceScale = 1.0f;
    float m_Params[kWindParameterCount] = {};
    uint8_t m_ScaleAdherenceY = 0;
    uint8_t m_ScaleAdherenceZ = 0;
    uint8_t m_GustingEnabled = 0;

    // State.
    float m_Strength = 0.0f;
    Vector3f m_Direction = Vector3f(1.0f, 0.0f, 0.0f);
    double m_LastTime = -1.0;
    float m_Gust = 0.0f;
    double m_GustTarget = 0.0;
    double m_GustRiseEnd = 0.0;
    double m_GustFallEnd = 0.0;
    double m_GustStart = 0.0;
    double m_GustStartValue = 0.0;
    double m_GustHoldEnd = 0.0;
    float m_TargetStrength = 0.0f;
    double m_StrengthStart = 0.0;
    double m_StrengthEnd = 0.0;
    float m_StrengthFrom = 0.0f;
    Vector3f m_TargetDirection = Vector3f(1.0f, 0.0f, 0.0f);
    Vector3f m_MiddleDirection = Vector3f(1.0f, 0.0f, 0.0f);
    double m_DirectionStart = 0.0;
    double m_DirectionEnd = 0.0;
    Vector3f m_StartDirection = Vector3f(1.0f, 0.0f, 0.0f);
    float m_SwayX = 0.0f;
    float m_SwayY = 0.0f;
    float m_Rates[10] = {};
    float m_Phases[10] = {};

    // Outputs, in the order of the property names.
    Vector4f m_Outputs[kWindVectorCount] = {};

    void SetTarget(const Vector3f& direction, float strength);
    void Advance(bool enabled, double time);
    void SetTime(double time) { m_LastTime = time; }

    // A curve (ten samples for strengths 0, 1/9, ..., 1) at strength w.
    float Curve(int32_t first, float w) const;

private:
    void UpdateGust(double time, float dt);
};

// The shared generator: xorshift128, seeded on first use; a float in [0, 1).
float SpeedTreeWindRandom();
void ResetSpeedTreeWindRandom();

struct SpeedTreeLocalWind
{
    Vector3f m_Center;
    Vector3f m_Extent;
    SpeedTreeWind m_Wind;
    uint8_t m_UpdateRequested = 0;
};

// Wind zones: mode 0 directional, 1 spherical. The transform is kept as the
// zone's position and forward axis, which is all the wind reads of it.
struct WindZone
{
    int32_t m_Mode = 0;
    float m_Radius = 20.0f;
    float m_WindMain = 1.0f;
    Vector3f m_Position;
    Vector3f m_Forward = Vector3f(0.0f, 0.0f, 1.0f);
};
// The global zone list; a zone stays owned by its caller and must be
// removed before it goes away. Adding is ignored while the list does not exist.
void AddWindZone(WindZone* zone);
void RemoveWindZone(WindZone* zone);
const dynamic_array<WindZone*>* GetWindZones();

// Sum over the zones of one mode of direction times main strength at bounds.
Vector3f ComputeZoneWind(int32_t mode, const Vector3f& center, const Vector3f& extent);

class SpeedTreeWindManager
{
public:
    struct SharedEntry
    {
        SpeedTreeWind* m_Wind;
        uint8_t m_UpdateRequested;
    };

    SpeedTreeWindManager();

    void AddSharedWind(SpeedTreeWind* wind);
    void RemoveSharedWind(SpeedTreeWind* wind);
    void RequestUpdate(SpeedTreeWind* wind);
    // A local wind from the pool; null when there is no pool.
    SpeedTreeLocalWind* CreateLocalWind(const Vector3f& center, const Vector3f& extent);
    void DestroyLocalWind(SpeedTreeLocalWind* wind);

    void Update(double time);

    // The manager of the running engine; null outside start-up and shutdown.
    static SpeedTreeWindManager* GetPtr();

private:
    dynamic_array<SharedEntry> m_SharedWinds;
    dynamic_array<SpeedTreeLocalWind*> m_LocalWinds;
    Vector3f m_GlobalWind;
    double m_GlobalWindTime = -1.0;
    double m_LastUpdate = 0.0;
};

// The start-up data: the local-wind pool, the manager, the property names and
// the two sheet layouts (property ids in order).
PoolAllocator* GetSpeedTreeLocalWindPool();
int32_t GetSpeedTreeWindPropertyId(int32_t index); // 0-16, in the names' order
constexpr int32_t kSpeedTreeWindPropertyCount = 17;
constexpr int32_t kSpeedTreeReducedLayoutCount = 4;
constexpr int32_t kSpeedTreeFullLayoutCount = 16;
const int32_t* GetSpeedTreeReducedLayout();
const int32_t* GetSpeedTreeFullLayout();
const char* GetSpeedTreeWindPropertyName(int32_t index);
} // namespace Nuvra
