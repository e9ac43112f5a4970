#pragma once
// The fixed name identifier table: 103 names of the animation runtime
// (operands, state-machine quantities, foot and root values, the components
// of position, rotation and scale bindings) in a fixed order, each with its
// CRC-32, so code asks for the identifier of entry n without hashing.
//
//   if (binding.m_Attribute == GetNameId(kNameIdPositionX)) ...

#include <cstdint>

namespace Nuvra::Motivo
{
struct NameIdEntry
{
    uint32_t m_Id;
    const char* m_Name;
};

constexpr uint32_t kNameIdCount = 103;
// Entries other code asks for by index.
constexpr uint32_t kNameIdGravityWeight = 43;
constexpr uint32_t kNameIdPositionX = 92;
constexpr uint32_t kNameIdQuaternionX = 95;
constexpr uint32_t kNameIdScaleX = 99;

// The whole table, built on first use (any thread; concurrent first callers
// all receive it complete).
const NameIdEntry* GetNameIdTable();
// The identifier of entry index (below kNameIdCount; not checked).
uint32_t GetNameId(uint32_t index);
} // namespace Nuvra::Motivo
