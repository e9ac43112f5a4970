#pragma once
// How an engine light becomes one of the GI kit's light records: which
// lights the kit hears of, the light set that tells which appeared or
// vanished, the record of each kind and the shared attenuation table.
//
//   GILightCommand command;
//   if (MakeGILightCommand(light, table, command)) SendGILightCommand(manager, guid, command);

#include "Platform/GIKit/KitLights.h"
#include "Runtime/Core/Utilities/Hash128.h"

#include <cstdint>

namespace Nuvra
{
class Light;
namespace GIKit
{
class UpdateManager;
}

// One entry of the light set: the light's GI hash and its instance ID.
struct LightSetEntry
{
    Hash128 m_Key;
    int32_t m_InstanceID = 0;
};

// The engine's light falloff over the squared normalised distance.
float GILightAttenuation(float squaredDistance);
// Entries 0 and 1 are 0, 2..14 the falloff at thirteen sample distances,
// 15 keeps the kit's 1.
GIKit::LightAttenuationTable MakeGILightAttenuationTable();

struct GILightCommand
{
    int32_t m_Kind = -1; // a GIKit::LightKind
    GIKit::SpotLightRecord m_Spot;
    GIKit::PointLightRecord m_Point;
    GIKit::DirectionalLightRecord m_Directional;
};

// False for a kind the kit has no record for (area) and for a light whose
// bounce intensity is 0. The table is referenced by spot and point records.
bool MakeGILightCommand(const Light& light, const GIKit::LightAttenuationTable* table, GILightCommand& command);
void SendGILightCommand(GIKit::UpdateManager& manager, const Hash128& guid, const GILightCommand& command);
} // namespace Nuvra
