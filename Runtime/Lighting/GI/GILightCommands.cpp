/*
 * Turns an engine light into the record the GI kit takes and passes it to the kit's update
 * manager. MakeGILightCommand picks the kind and fills just the record of that kind;
 * SendGILightCommand reads the same kind to choose what it sends. Spot and point records hold a
 * pointer to a shared falloff table sampled from GILightAttenuation, so the table has to outlive
 * them.
 */
#include "Runtime/Lighting/GI/GILightCommands.h"

#include "Platform/GIKit/KitUpdateManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Lighting/Light.h"
#include "Runtime/Lighting/LightTypes.h"
#include "Runtime/Lighting/SharedLightData.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cmath>

namespace Nuvra
{
// Up to x = 0.64 (0.8 of the range) the falloff is 1 / (25x + 1); from there a linear ramp takes
// it to 0 at x = 1. For x = 0.82 that is 1 / 21.5 = 0.0465, halved by the ramp to about 0.023.
float GILightAttenuation(float x)
{
    constexpr float kFadeStart = 0.64000005f;
    if (x > 1.0f)
        return 0.0f;
    const float value = 1.0f / (25.0f * x + 1.0f);
    if (x < kFadeStart)
        return value;
    return value * (1.0f - (x - kFadeStart) / 0.35999995f);
}

GIKit::LightAttenuationTable MakeGILightAttenuationTable()
{
    static constexpr float kDistances[13] = {0.68138516f, 0.53452247f, 0.44320264f, 0.37796447f, 0.32732683f,
                                             0.2857143f,  0.25f,       0.21821789f, 0.18898223f, 0.1611646f,
                                             0.13363062f, 0.10482848f, 0.07142857f};
    GIKit::LightAttenuationTable table;
    table.m_Values[0] = 0.0f;
    table.m_Values[1] = 0.0f;
    // The distances fall, so the entries rise: the first gives about 0.079, the last about 0.887.
    // All thirteen squares lie below 0.64, so the ramp plays no part.
    for (int i = 0; i < 13; ++i)
        table.m_Values[2 + i] = GILightAttenuation(kDistances[i] * kDistances[i]);
    return table;
}

bool MakeGILightCommand(const Light& light, const GIKit::LightAttenuationTable* table, GILightCommand& command)
{
    const SharedLightData& data = light.GetLightData();
    switch (data.m_Type)
    {
    case kLightSpot: command.m_Kind = GIKit::kLightSpot; break;
    case kLightDirectional: command.m_Kind = GIKit::kLightDirectional; break;
    case kLightPoint: command.m_Kind = GIKit::kLightPoint; break;
    default: command.m_Kind = -1; return false;
    }
    const float bounce = light.GetBounceIntensity();
    // m_Kind is already set here but no record is filled, so callers must go by the return value,
    // not by the kind.
    if (bounce == 0.0f)
        return false;
    // The product is converted, not the colour alone: intensity is part of
    // what reaches the solver in linear space.
    const float scale = data.m_Intensity * bounce;
    const GIKit::Float4 colour{GammaToLinearSpace(data.m_Color.r * scale), GammaToLinearSpace(data.m_Color.g * scale),
                               GammaToLinearSpace(data.m_Color.b * scale), data.m_Color.a * scale};
    const Vector3f forward = RotateVectorByQuaternion(light.GetGameObject().GetTransform().GetRotation(),
                                                      Vector3f(0.0f, 0.0f, 1.0f));
    const GIKit::Float4 direction{forward.x, forward.y, forward.z, 0.0f};
    const Vector3f p = data.GetWorldPosition();
    const GIKit::Float4 position{p.x, p.y, p.z, 1.0f};
    constexpr float kPi = 3.1415927f;
    switch (command.m_Kind)
    {
    case GIKit::kLightSpot:
        command.m_Spot.m_Position = position;
        command.m_Spot.m_Direction = direction;
        command.m_Spot.m_Colour = colour;
        command.m_Spot.m_Range = data.m_Range;
        command.m_Spot.m_ConeAngle = data.m_SpotAngle / 360.0f * 2.0f * kPi;
        // The factor scales the tangent of the half angle, not the angle. A 90 degree spot has tan
        // 45 = 1, so the inner angle is 2 × atan(0.71875) = 1.246 radians, against 1.571 for the
        // whole cone.
        command.m_Spot.m_InnerAngle = static_cast<float>(
            2.0 * std::atan(std::tan(double(data.m_SpotAngle * 0.5f / 360.0f * 2.0f * kPi)) * 0.71875));
        command.m_Spot.m_Attenuation = table;
        break;
    case GIKit::kLightPoint:
        command.m_Point.m_Position = position;
        command.m_Point.m_Colour = colour;
        command.m_Point.m_Range = data.m_Range;
        command.m_Point.m_Attenuation = table;
        break;
    default:
        command.m_Directional.m_Direction = direction;
        command.m_Directional.m_Colour = colour;
        break;
    }
    return true;
}

void SendGILightCommand(GIKit::UpdateManager& manager, const Hash128& guid, const GILightCommand& command)
{
    const GIKit::Guid id{guid.m_Low, guid.m_High};
    switch (command.m_Kind)
    {
    case GIKit::kLightSpot: manager.UpdateLight(id, command.m_Spot); break;
    case GIKit::kLightPoint: manager.UpdateLight(id, command.m_Point); break;
    case GIKit::kLightDirectional: manager.UpdateLight(id, command.m_Directional); break;
    // A command still at kind -1 sends nothing.
    default: break;
    }
}
} // namespace Nuvra
