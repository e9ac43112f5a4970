#pragma once
// HumanPoseMask: 96 bits of a humanoid body mask, one per body part, goal
// and finger muscle group, stored as three words.

#include <cstdint>

namespace Nuvra::Motivo
{
struct HumanPoseMask
{
    static constexpr const char* kTypeName = "HumanPoseMask";
    static constexpr uint64_t kStoredSize = 12;

    uint32_t word0 = 0;
    uint32_t word1 = 0;
    uint32_t word2 = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(word0, "word0");
        transfer.Transfer(word1, "word1");
        transfer.Transfer(word2, "word2");
    }
};
} // namespace Nuvra::Motivo
