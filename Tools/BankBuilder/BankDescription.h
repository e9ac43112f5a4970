#pragma once
// Sound banks from a text description: the game's buses, VCAs and events
// with their sounds, written as bank files with the event kit's writer.
// The sounds are placeholders made by synthesis (tones, noise bursts,
// sweeps), so content carries no recorded audio.
//
//   std::string error;
//   std::vector<std::string> files;
//   if (!BuildBanks(descriptionText, "build/Data/Raw", files, error))
//       ...                                    // "line 12: duplicate event path event:/hit"
//   WriteContentBanks("Content/Sample", "build/default/Classes/Data", error, &count);
//
// A description ("Audio/banks.json" of a content folder):
//
//   {"banks": [{"name": "Master", "id": "{...}", "master": true,
//     "buses": [{"path": "bus:/SFX", "id": "{...}", "parent": "{...}", "volume": 1}],
//     "vcas": [{"path": "vca:/SFX", "id": "{...}", "members": ["{bus ID}"]}],
//     "events": [{"path": "event:/ui/click", "id": "{...}", "bus": "{...}",
//                 "loop": false, "is3D": false, "fadeOutMs": 0, "sustainMs": -1,
//                 "minDistance": 1, "maxDistance": 20,
//                 "sounds": [{"kind": "tone", "frequency": 880, "seconds": 0.1, "level": 0.5}],
//                 "parameters": [{"name": "Level", "minimum": 0, "maximum": 1, "default": 1,
//                                 "target": "volume", "curve": [[0, 0], [1, 1]]}]}]}]}
//
// Sound kinds: "tone" (sine), "noise" (white noise burst, seeded), "sweep"
// (sine gliding from "frequency" to "endFrequency"). Parameter targets:
// "volume", "pitch", "choice". IDs are in braced text form. The description
// is outside input: every value is checked, and a failure names the line
// of the offending text.
//
// The bank list "EventAudioBanks.txt" beside the banks names every bank
// file, one a line, in description order (the master bank first).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Nuvra::BankTools
{
constexpr const char* kBankDescriptionPath = "Audio/banks.json";
constexpr int kSynthesisRate = 48000;
// Longest synthesised sound, and the most sound a whole description may
// ask for (about 55 MB of samples).
constexpr double kMaxSoundSeconds = 30.0;
constexpr double kMaxTotalSoundSeconds = 600.0;

struct EncodedBank
{
    std::string m_FileName; // "<name>.bank"
    std::vector<uint8_t> m_Bytes;
};

// Checks the whole description and encodes its banks, in order, without
// writing anything; on failure `banks` is empty.
bool EncodeBanks(const std::string& description, std::vector<EncodedBank>& banks, std::string& error);
// Builds every bank of the description into `folder` (made when missing)
// and the bank list beside them; answers the files written, in order.
bool BuildBanks(const std::string& description, const std::string& folder, std::vector<std::string>& files,
                std::string& error);
// The content folder's description into the Data folder's streaming-assets
// folder; no description: nothing to do (true, count 0).
bool WriteContentBanks(const std::string& contentRoot, const std::string& dataFolder, std::string& error,
                       size_t* count = nullptr);
} // namespace Nuvra::BankTools
