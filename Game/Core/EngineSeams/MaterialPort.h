#pragma once
// MaterialPort: the game's reach to a renderer's material slots: the
// renderer of an object and its materials read and written as a whole.
// The null port finds no renderer; tests install a recording fake.

#include "Platform/Vorpex/ManagedArray.h"

namespace NuvraEngine
{
class Component;
class GameObject;
class Material;
}

namespace Game
{
class MaterialPort
{
public:
    virtual ~MaterialPort() = default;
    virtual NuvraEngine::Component* GetRenderer(NuvraEngine::GameObject*) { return nullptr; }
    virtual System::ArrayOf<NuvraEngine::Material*>* GetMaterials(NuvraEngine::Component*) { return nullptr; }
    virtual void SetMaterials(NuvraEngine::Component*, System::ArrayOf<NuvraEngine::Material*>*) {}
};
MaterialPort& GetMaterialPort();
MaterialPort* SetMaterialPort(MaterialPort* port);
} // namespace Game
