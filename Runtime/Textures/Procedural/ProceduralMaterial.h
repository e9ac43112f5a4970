#pragma once
// ProceduralMaterial: a material whose textures are generated at run time
// from a graph of a SubstanceArchive and a set of input values. The
// material keeps its generation record on the main thread; the procedural
// material system (SubstanceSystem.h) links and generates copies of it on
// its worker and brings the images back into the material's textures.
//
//   SetProceduralInput(*material, "veinColour", {0.2f, 0.1f, 0.1f, 1.0f});
//   material->RebuildTextures();          // regenerates what the input alters
//
// Main thread only.

#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Procedural/ProceduralTypes.h"

#include <array>

namespace Nuvra
{
class ProceduralTexture;
class SubstanceArchive;

class ProceduralMaterial : public Material
{
    NUVRA_DECLARE_OBJECT_CLASS(ProceduralMaterial, Material)
public:
    ProceduralMaterial(MemLabel label, ObjectCreationMode mode);

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    void RefreshLinks();
    void ResolveAlphaSources();
    void RebuildTextures();
    void InstantiateTextures();
    void ReleaseLinkedData();
    // False (with the warning) when the loading behaviour refuses input changes.
    bool CheckInputsSettable();
    // Raises the frozen error for operation (false) when the material is frozen.
    bool CheckFrozen(const char* operation);
    void UpdateTime(float time);
    static ProceduralMaterial* Clone(ProceduralMaterial& source);

    ProceduralMaterialData& GetData() { return m_Data; }
    const ProceduralMaterialData& GetData() const { return m_Data; }
    uint32_t GetFlags() const { return m_Data.m_Flags; }
    bool IsBroken() const { return (m_Data.m_Flags & kProceduralBroken) != 0; }
    bool IsLinked() const { return m_Data.m_LinkedData != nullptr; }
    int32_t GetLoadingBehaviour() const { return m_Data.m_LoadingBehaviour; }
    int32_t& PendingGenerations() { return m_PendingGenerations; }
    const std::vector<PPtr<ProceduralTexture>>& GetTextures() const { return m_Textures; }
    PPtr<SubstanceArchive> GetArchive() const { return m_SubstancePackage; }
    void SetArchive(SubstanceArchive* archive);
    void SetTextures(std::vector<PPtr<ProceduralTexture>> textures) { m_Textures = std::move(textures); }

protected:
    ~ProceduralMaterial() override;
    void CleanupBeforeDestroy() override;

private:
    int32_t m_PendingGenerations = 0;
    PPtr<SubstanceArchive> m_SubstancePackage;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    ProceduralMaterialData m_Data;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastTime = 0.0f;
};

// The first input named name, else the first labelled name; null when none.
SubstanceInput* FindProceduralInput(ProceduralMaterial& material, const char* name);
// Sets an input's value (four floats) by name; a missing input is ignored.
void SetProceduralInput(ProceduralMaterial& material, const char* name, const std::array<float, 4>& value);
// The clamps, rounding and flag updates of one input change.
void ApplyProceduralInputValue(ProceduralMaterial& material, SubstanceInput& input, const SubstanceValue& value);
} // namespace Nuvra
