#pragma once
// For the effect tests: the device's capabilities as llvmpipe answers, and
// the recorded device calls of an effect's frame (the render targets and
// viewports, the temporaries' sizes; the surfaces made, their formats;
// clears, discards and the immediate-mode geometry, in order).

#include "Runtime/GfxDevice/GfxDeviceAccess.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"

#include <string>
#include <vector>

namespace Game::Testing
{
// The device answers as llvmpipe does: image effects, render textures,
// every render-texture format (half floats among them), depth textures, 3D
// textures.
inline void FullCapabilities()
{
    Nuvra::GraphicsCaps& caps = Nuvra::GetGraphicsCaps();
    caps.hasRenderTextures = true;
    caps.npotRenderTextureSupport = 2;
    for (bool& format : caps.renderTextureFormatSupported)
        format = true;
    caps.maxRenderTextureSize = 4096;
    caps.hasDepthTextures = true;
    caps.has3DTextures = true;
}

// `vertices` keeps every immediate-mode line; without it only each
// ImmediateBegin (one a blit) is kept.
template <class Draw>
std::vector<std::string> DeviceCalls(bool vertices, Draw draw)
{
    Nuvra::RecordingGfxDevice* device = dynamic_cast<Nuvra::RecordingGfxDevice*>(&Nuvra::GetGfxDevice());
    if (device == nullptr)
        return {"not the recording device"};
    device->ClearRecordedCalls();
    device->SetRecording(true);
    device->SetRecordingImmediateMode(true);
    draw();
    device->SetRecordingImmediateMode(false);
    device->SetRecording(false);
    std::vector<std::string> kept;
    for (const std::string& line : device->GetRecordedCalls())
    {
        const bool geometry = line.rfind("Immediate", 0) == 0;
        if (geometry && !vertices && line.rfind("ImmediateBegin", 0) != 0)
            continue;
        for (const char* prefix : {"SetRenderTargets", "SetViewport", "Clear", "DiscardContents",
                                   "CreateColorSurfacePlatform", "CreateDepthSurfacePlatform", "Immediate"})
            if (line.rfind(prefix, 0) == 0)
            {
                kept.push_back(line);
                break;
            }
    }
    device->ClearRecordedCalls();
    return kept;
}
} // namespace Game::Testing
