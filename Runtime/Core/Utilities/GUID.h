#pragma once
// GUIDs identify assets across builds. A GUID is 16 bytes handled as four
// 32-bit words; all zero stands for "no GUID".
//
//   GUID guid;
//   GenerateGUID(guid);
//   EngineString text = GUIDToString(guid); // 32 lowercase hex digits

#include "Runtime/Core/Utilities/EngineString.h"

#include <cstdint>

namespace Nuvra
{
struct GUID
{
    uint32_t m_Data[4] = {0, 0, 0, 0};

    friend bool operator==(const GUID&, const GUID&) = default;
};

// A new random (version 4) GUID from the system's random source.
void GenerateGUID(GUID& out);

// Each word as 8 hex digits, least significant nibble first. The words are
// stored little-endian, so the text gives each byte in storage order as its
// low nibble, then its high nibble (bytes 0x12, 0xAB read "21ba...").
EngineString GUIDToString(const GUID& guid);

inline void ClearGUID(GUID& guid)
{
    guid = GUID();
}
} // namespace Nuvra
