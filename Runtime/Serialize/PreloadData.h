#pragma once
// PreloadData: the stored list of assets a file or bundle needs loaded
// together (the global managers' assets at start-up, a scene's shared
// assets), with the names of the files it depends on.
//
//   PreloadData* preload = dynamic_cast<PreloadData*>(ResolveInstanceId(id));
//   dynamic_array<int32_t> ids(kMemTempJobAlloc);
//   preload->GetAssetInstanceIDs(ids);
//   GetPersistentManager().LoadObjects(ids.data(), int32_t(ids.size()), nullptr);

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/PPtr.h"

#include <vector>

namespace Nuvra
{
class PreloadData : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(PreloadData, NamedObject)
public:
    PreloadData(MemLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    // Resized to the number of listed assets and filled with their IDs in stored order.
    void GetAssetInstanceIDs(dynamic_array<int32_t>& instanceIDs) const;

    dynamic_array<PPtr<Object>> m_Assets{kMemSerialization};
    std::vector<EngineString> m_Dependencies;

protected:
    ~PreloadData() override = default;
};
} // namespace Nuvra
