#pragma once
// Frames the effect tests read back from the real device, and the strip of
// them written as a PNG beside the test binary for a person to look at.

#include "ScriptingAPI/Math/Color.h"

#include <string>
#include <vector>

namespace NuvraEngine
{
class RenderTexture;
} // namespace NuvraEngine

namespace Game::Testing
{
// A frame's pixels, row 0 at the bottom as the device reads them.
using Frame = std::vector<NuvraEngine::Color>;

Frame ReadFrame(NuvraEngine::RenderTexture* target, int width, int height);
// The frames side by side, each `width` x `height`.
void WriteFrameStrip(const std::string& name, const std::vector<Frame>& frames, int width, int height);
} // namespace Game::Testing
