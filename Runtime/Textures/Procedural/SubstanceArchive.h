#pragma once
// SubstanceArchive: the named object that holds a packed procedural
// description (the kit's assembly of one or more graphs) and shares it,
// with the cache of linked blocks made from it, with every procedural
// material of its graphs.
//
//   SubstanceArchiveData* data = archive->GetSharedData();   // no reference added

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Textures/Procedural/ProceduralTypes.h"

namespace Nuvra
{
class SubstanceArchive : public NamedObject
{
    NUVRA_DECLARE_OBJECT_CLASS(SubstanceArchive, NamedObject)
public:
    SubstanceArchive(MemLabel label, ObjectCreationMode mode);

    SubstanceArchiveData* GetSharedData() const { return m_Data; }
    const std::vector<uint8_t>& GetAssembly() const { return m_Data->m_Assembly; }
    void SetAssembly(std::vector<uint8_t> assembly);
    // The description the data writer packs ("m_DescriptionPath", not needed at run time).
    const std::string& GetDescriptionPath() const { return m_DescriptionPath; }

protected:
    ~SubstanceArchive() override;

private:
    SubstanceArchiveData* m_Data = nullptr;
    std::string m_DescriptionPath;
};
} // namespace Nuvra
