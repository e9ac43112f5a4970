/*
 * Binds textures, sampler objects and programs for the OpenGL ES device and skips texture binds
 * that are already recorded. Each unit has its own record, while the sampler objects are made once
 * per kind and shared by the units. A program change marks the vertex input dirty.
 */
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace Nuvra
{
void DeviceSetTexture(GLInterfaceGLES& api, DeviceStateGLES& state, uint32_t texture, int32_t dimension,
                      int32_t unit, int32_t samplerKind)
{
    // BindTexture takes no unit, so the right one must be active before it runs.
    if (state.activeUnit != unit)
    {
        api.ActiveTexture(unit);
        state.activeUnit = unit;
    }
    DeviceTextureUnitGLES& record = state.units[unit];
    if (samplerKind != record.samplerKind && GetGraphicsCaps().hasComputeShaders)
    {
        uint32_t sampler = 0;
        if (samplerKind >= 0 && samplerKind < 4)
        {
            uint32_t& made = state.samplers[samplerKind];
            if (made == 0)
            {
                const bool bilinear = samplerKind == 1 || samplerKind == 3;
                // Kind 2 gives point and repeat, kind 3 bilinear and repeat.
                const bool repeat = samplerKind >= 2;
                made =
                    api.CreateSampler(bilinear ? kGLESFilterBilinear : kGLESFilterPoint, repeat ? 0 : 1, 0);
            }
            sampler = made;
        }
        // Sampler 0 unbinds the object, so the texture's own parameters apply again.
        api.BindSampler(unit, sampler);
        record.samplerKind = samplerKind;
    }
    if (unit < state.unitsInUse)
    {
        if (record.texture == texture)
            return;
    }
    else
    {
        // A unit past the count binds without a compare: with 2 in use, unit 4 makes the count 5.
        state.unitsInUse = unit + 1;
    }
    api.BindTexture(texture, dimension);
    record.texture = texture;
    record.dimension = dimension;
}

void DeviceSetProgram(GLInterfaceGLES& api, DeviceStateGLES& state, uint32_t program, bool tessellation,
                      int32_t patchVertices)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (api.GetBoundProgram() != program)
    {
        api.BindProgram(program, tessellation ? 1 : 0);
    }
    else if (caps.rebindSameProgramQuirk)
    {
        api.BindProgram(0, 0);
        api.BindProgram(program, tessellation ? 1 : 0);
    }
    if (tessellation && caps.hasTessellation)
        api.SetPatchVertices(patchVertices);
    // Set even when the program was already bound.
    state.dirty |= kDeviceVertexInputDirty;
}

void ReleaseDeviceSamplers(GLInterfaceGLES& api, DeviceStateGLES& state)
{
    for (uint32_t& sampler : state.samplers)
    {
        api.DeleteSampler(sampler);
        sampler = 0;
    }
}
} // namespace Nuvra
