#include "Runtime/Serialize/PreloadData.h"

#include "Runtime/Objects/ImplementObject.h"
#include "Runtime/Serialize/TransferFunctions.h"

namespace Nuvra
{
void PreloadData::GetAssetInstanceIDs(dynamic_array<int32_t>& instanceIDs) const
{
    instanceIDs.resize(m_Assets.size());
    for (size_t i = 0; i < m_Assets.size(); ++i)
        instanceIDs[i] = m_Assets[i].GetInstanceID();
}

template <class TransferFunction> void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
    transfer.Transfer(m_Dependencies, "m_Dependencies");
}

NUVRA_IMPLEMENT_OBJECT_CLASS(PreloadData)
} // namespace Nuvra
