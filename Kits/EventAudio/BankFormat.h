#pragma once
// Our own bank format and its reader. All values little-endian.
//
//   header (64 bytes): "NVEB", version 1, flags (bit 0: master bank), bank
//     ID (16), then the byte size of the string table and the counts of
//     events, parameters, curve points, buses, VCAs and VCA members, the
//     byte size of the sound container, and 0.
//   string table: paths and names, each followed by a 0 byte.
//   events (76 bytes each): ID, path offset and length, first sound and
//     sound count (entries of the sound container), flags (bit 0 loop,
//     bit 1 3D), fade-out ms, sustain point ms (negative: none), minimum and
//     maximum distance, output bus ID (zero: the mixer's master), first
//     parameter and parameter count.
//   parameters (32 bytes each): name offset and length, minimum, maximum,
//     default, target (volume, pitch, sound choice), first curve point and
//     point count.
//   curve points (8 bytes each): x, y; x never decreasing within a curve.
//   buses (44 bytes each): ID, path offset and length, parent bus ID (zero:
//     under the mixer's master), volume.
//   VCAs (32 bytes each): ID, path offset and length, first member and
//     member count.
//   VCA members (16 bytes each): bus IDs.
//   the sound container (the low-level kit's, with its sub-sounds).
// The sections follow each other with no gaps; the file ends with the last.

#include "Kits/EventAudio/EventAudio.h"

#include <cstddef>
#include <cstdint>

namespace Nuvra::EventAudio
{
constexpr char kBankMagic[4] = {'N', 'V', 'E', 'B'};
constexpr uint32_t kBankVersion = 1;
constexpr uint32_t kBankFlagMaster = 1;
constexpr uint32_t kBankHeaderSize = 64;
constexpr uint32_t kBankEventSize = 76;
constexpr uint32_t kBankParameterSize = 32;
constexpr uint32_t kBankPointSize = 8;
constexpr uint32_t kBankBusSize = 44;
constexpr uint32_t kBankVCASize = 32;
constexpr uint32_t kBankMemberSize = 16;
constexpr uint32_t kEventFlagLoop = 1;
constexpr uint32_t kEventFlag3D = 2;

// What a bank may claim, checked before anything is allocated from it.
constexpr uint32_t kMaxBankEvents = 65536;
constexpr uint32_t kMaxBankParameters = 65536;
constexpr uint32_t kMaxBankPoints = 262144;
constexpr uint32_t kMaxBankBuses = 1024;
constexpr uint32_t kMaxBankVCAs = 1024;
constexpr uint32_t kMaxBankMembers = 65536;
constexpr uint32_t kMaxEventParameters = 32;
constexpr uint64_t kMaxBankBytes = 512ull * 1024 * 1024;

struct CurvePoint
{
    float x = 0.0f, y = 0.0f;
};

struct ParameterRecord
{
    const char* m_Name = nullptr;
    float m_Minimum = 0.0f, m_Maximum = 1.0f, m_Default = 0.0f;
    ParameterTarget m_Target = kParameterTargetVolume;
    const CurvePoint* m_Points = nullptr;
    uint32_t m_PointCount = 0;
};

struct EventRecord
{
    ID m_ID;
    const char* m_Path = nullptr;
    uint32_t m_FirstSound = 0, m_SoundCount = 0;
    uint32_t m_Flags = 0;
    float m_FadeOutMs = 0.0f;
    float m_SustainMs = -1.0f;
    float m_MinDistance = 1.0f, m_MaxDistance = 20.0f;
    ID m_Bus;
    const ParameterRecord* m_Parameters = nullptr;
    uint32_t m_ParameterCount = 0;
};

struct BusRecord
{
    ID m_ID;
    const char* m_Path = nullptr;
    ID m_Parent;
    float m_Volume = 1.0f;
};

struct VCARecord
{
    ID m_ID;
    const char* m_Path = nullptr;
    const ID* m_Members = nullptr;
    uint32_t m_MemberCount = 0;
};

// A bank read into memory: the records point into `m_Block` (one labelled
// allocation) and the sound container into the caller's bytes.
struct BankImage
{
    ID m_ID;
    bool m_Master = false;
    EventRecord* m_Events = nullptr;
    uint32_t m_EventCount = 0;
    BusRecord* m_Buses = nullptr;
    uint32_t m_BusCount = 0;
    VCARecord* m_VCAs = nullptr;
    uint32_t m_VCACount = 0;
    uint32_t m_SoundOffset = 0, m_SoundSize = 0; // the container within the bytes
    void* m_Block = nullptr;
};

// Checks a bank's header (kBankHeaderSize bytes) against the file size, so a
// file is read into memory only when its sections add up.
Result CheckBankHeader(const uint8_t* header, size_t fileSize, const char** error = nullptr);
// Checks the whole bank (header, counts, every offset, string, ID, range,
// curve and sound entry) before allocating; kResultBadFile when anything is
// wrong, with nothing kept. `error` (optional) names the first fault.
Result ReadBankImage(const uint8_t* data, size_t size, BankImage* image, const char** error = nullptr);
void FreeBankImage(BankImage* image);

// Evaluates a piecewise-linear curve, holding its end values outside it; an
// empty curve answers `neutral`.
float EvaluateCurve(const CurvePoint* points, uint32_t count, float x, float neutral);
} // namespace Nuvra::EventAudio
