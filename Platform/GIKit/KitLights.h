#pragma once
// The light records the host sends the kit, one per realtime light; the
// host's light command carries one of them and the light's identifier.

#include "Platform/GIKit/KitTypes.h"

namespace Nuvra::GIKit
{
enum LightKind : int32_t
{
    kLightSpot = 0,
    kLightPoint = 1,
    kLightDirectional = 2,
};

// Sixteen falloff samples over the squared distance divided by the squared
// range, 0 to 1 in fifteen steps.
struct LightAttenuationTable
{
    static constexpr int kEntryCount = 16;
    float m_Values[kEntryCount] = {};

    LightAttenuationTable()
    {
        for (float& value : m_Values)
            value = 1.0f;
    }
};

struct SpotLightRecord
{
    int32_t m_Kind = kLightSpot;
    Float4 m_Position;  // w = 1
    Float4 m_Direction; // w = 0
    Float4 m_Colour;    // linear
    float m_Reserved = 0.0f;
    float m_Range = 0.0f;
    float m_ConeAngle = 0.0f;  // radians, full angle
    float m_InnerAngle = 0.0f; // radians, full angle
    const LightAttenuationTable* m_Attenuation = nullptr;
};

struct PointLightRecord
{
    int32_t m_Kind = kLightPoint;
    Float4 m_Position;
    Float4 m_Colour;
    float m_Reserved = 0.0f;
    float m_Range = 0.0f;
    const LightAttenuationTable* m_Attenuation = nullptr;
};

struct DirectionalLightRecord
{
    int32_t m_Kind = kLightDirectional;
    Float4 m_Direction; // the way the light travels, w = 0
    Float4 m_Colour;
    float m_Reserved = -1.0f;
};

// Whatever kind, as the solver holds it.
struct LightRecord
{
    int32_t m_Kind = kLightDirectional;
    Float4 m_Position;
    Float4 m_Direction;
    Float4 m_Colour;
    float m_Range = 0.0f;
    float m_ConeAngle = 0.0f;
    float m_InnerAngle = 0.0f;
    LightAttenuationTable m_Attenuation;
};
} // namespace Nuvra::GIKit
