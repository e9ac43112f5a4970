#pragma once
// UpgradeLayout: the serialized grid of one upgrade collection.

#include "Game/World/Pools/UpgradeNode.h"

namespace Game
{
// The node list of one collection's grid; kind is the collection it is
// meant for, named when the counts disagree.
class UpgradeLayout : public System::Object
{
    VORPEX_CLASS(UpgradeLayout, System::Object)
public:
    using NodeList = System::Collections::Generic::List<UpgradeNode*>;

    void ManagedConstructor() override;

    int32_t kind;
    NodeList* nodes;
};
} // namespace Game
