/*
 * Crosses two layout versions with three rigs into six seeds. Each stored avatar is set up,
 * written out and destroyed within one pass, so only its bytes remain.
 */
#include "Tools/Fuzz/AvatarSeeds.h"

#include "Runtime/Objects/Object.h"
#include "Tests/Support/AvatarFixtures.h"

namespace Nuvra::Fuzz
{
std::vector<std::vector<uint8_t>> MakeAvatarSeeds()
{
    using Testing::StoredAvatar;
    std::vector<std::vector<uint8_t>> seeds;
    for (int version : {1, Motivo::AvatarConstant::kVersion})
    {
        // Rig 0 is humanoid, rig 1 generic with root motion at 2, and rig 2 generic with -1, which
        // means no root motion.
        for (int rig = 0; rig < 3; ++rig)
        {
            StoredAvatar* stored = Testing::MakeStoredAvatar();
            stored->m_Version = version;
            if (rig == 0)
                stored->m_Constant = Testing::BuildHumanoidRig(stored->m_Allocator, stored->m_TOS);
            else
                stored->m_Constant =
                    Testing::BuildGenericRig(stored->m_Allocator, stored->m_TOS, 4, rig == 1 ? 2 : -1);
            // The generic rig without root motion stores no blob size.
            stored->m_WithAvatarSize = rig != 2;
            // Written last, since the version, rig and size flag all shape the bytes.
            const dynamic_array<uint8_t> bytes = Testing::WriteObjectData(*stored);
            seeds.emplace_back(bytes.begin(), bytes.end());
            DestroySingleObject(stored);
        }
    }
    return seeds;
}
} // namespace Nuvra::Fuzz
