/*
 * Starts a new layout with an empty node list instead of null, and declares kind and nodes as the
 * fields that carry its data.
 */
#include "Game/World/Pools/UpgradeLayout.h"

#include "Platform/Vorpex/ObjectAllocation.h"

namespace Game
{
void UpgradeLayout::ManagedConstructor()
{
    System::Object::ManagedConstructor();
    nodes = Nuvra::Vorpex::New<NodeList>();
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::UpgradeLayout, "Game", "UpgradeLayout", NuvraEngine::kGameScriptImageName,
                   kTypeAttributePublic | kTypeAttributeSerializable)
    VORPEX_FIELD(kind, kFieldPublic)
    VORPEX_FIELD(nodes, kFieldPublic)
VORPEX_END_CLASS()
