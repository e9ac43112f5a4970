#pragma once
// Pieces every audio test over a running manager shares, whatever else its
// binary starts: clips over small resource files of our container, the
// manager's frame step, and pumping the kit's WAV writer.

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioManager.h"
#include "Tests/Platform/AudioKit/AudioKitTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra
{
// A stored 16-bit clip of that many frames at 48000 Hz whose data the
// resource file gives.
SampleClip::Description DescribePCM16Clip(int channels, uint32_t frames);
// A clip (made by its factory, not woken) over a new resource file holding
// `frames` frames of the constant `level` in every channel, at the
// description's rate (48000 Hz when 0). The file's path is appended to
// `files`, for the caller to remove.
AudioClip& ProduceConstantClip(const SampleClip::Description& described, uint32_t frames, float level,
                               std::vector<std::string>& files);
// Destroys what is still alive of the recorded objects (game objects with
// their hierarchy) and empties the list.
void DestroyRecordedObjects(std::vector<int32_t>& instanceIDs);
// The manager's per-frame step, then the sound manager's.
void RunAudioFrame(AudioManager& manager);
// Mixes `blocks` more blocks and answers everything the WAV file holds.
AudioKit::Test::MixedAudio MixAndRead(AudioManager& manager, const std::string& wavPath, unsigned int blocks);
} // namespace Nuvra
