#pragma once
// NamedObject: the base of every asset class that carries a name (materials,
// textures, meshes, shaders, clips, fonts, ...). It adds one stored field,
// "m_Name".
//
//   class Mesh : public NamedObject { NUVRA_DECLARE_OBJECT_CLASS(Mesh, NamedObject) ... };
//   mesh->SetName("Rock");
//   mesh->GetName();                 // "Rock"

#include "Runtime/Core/Utilities/InternedString.h"
#include "Runtime/Objects/EditorExtension.h"

namespace Nuvra
{
class NamedObject : public EditorExtension
{
    NUVRA_DECLARE_OBJECT_CLASS(NamedObject, EditorExtension)
public:
    NamedObject(MemLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

    const char* GetName() const override { return m_Name.c_str(); }
    // A text equal to the current name changes nothing.
    void SetName(const char* name) override;

protected:
    ~NamedObject() override = default;

private:
    InternedString m_Name;
};
} // namespace Nuvra
