#pragma once
// The part of the OpenGL ES device's state that binds textures (with their
// sampler objects) and programs: one record per texture unit, the number of
// units in use, the device's own active unit and the vertex-input dirty
// bits that a program change sets.
//
//   DeviceStateGLES state;
//   DeviceSetTexture(api, state, texture, kTexDim2D, 0, 4);   // kind 4: no sampler object
//   DeviceSetProgram(api, state, program, false, 0);

#include "Runtime/GfxDevice/GLES/ApiGLES.h"

#include <cstdint>

namespace Nuvra
{
constexpr int32_t kDeviceSamplerKindNone = 4;

struct DeviceTextureUnitGLES
{
    uint32_t texture = kGLESStale;
    int32_t samplerKind = kDeviceSamplerKindNone;
    int32_t dimension = 0;
};

struct DeviceStateGLES
{
    DeviceTextureUnitGLES units[kGLESMaxTextureUnits];
    int32_t unitsInUse = 0;
    int32_t activeUnit = 0;
    // Sampler objects of the kinds 0-3 (point or bilinear, clamp or repeat),
    // made on first use.
    uint32_t samplers[4] = {};
    uint32_t dirty = 0;
};

// The vertex input must be applied again.
constexpr uint32_t kDeviceVertexInputDirty = 0x7;

void DeviceSetTexture(GLInterfaceGLES& api, DeviceStateGLES& state, uint32_t texture, int32_t dimension,
                      int32_t unit, int32_t samplerKind);
void DeviceSetProgram(GLInterfaceGLES& api, DeviceStateGLES& state, uint32_t program, bool tessellation,
                      int32_t patchVertices);
// Deletes the sampler objects the state made.
void ReleaseDeviceSamplers(GLInterfaceGLES& api, DeviceStateGLES& state);
} // namespace Nuvra
