/*
 * Makes a row of quads with a swaying shader and drives them with a wind of its own. Build
 * registers the addresses of m_Zone and m_Wind with the wind system, so this object must stay
 * where it is and Destroy must unregister them before they die. After Build, Advance is called
 * before a frame is rendered: it steps the wind and copies two of its output vectors into the
 * global shader properties that the quads' shader reads.
 */
#include "Tools/RenderDemo/WindScene.h"

#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Objects/DestroyObjects.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyNames.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tools/RenderDemo/FirstFrameScene.h"
#include "Tools/ShaderPacker/PackShaderFile.h"

namespace Nuvra
{
bool WindScene::Build(const std::string& shadersFolder, std::string& error)
{
    Destroy();
    // Tested before anything is produced, so this failure leaves nothing behind to destroy.
    SpeedTreeWindManager* manager = SpeedTreeWindManager::GetPtr();
    if (manager == nullptr)
    {
        error = "the wind manager does not exist";
        return false;
    }
    ShaderPacker::PackedShader packed;
    if (!ShaderPacker::PackShaderFile(shadersFolder, "Nature-WindSway.shader", packed, error))
        return false;
    auto* shader = static_cast<Shader*>(ProduceObject(ClassIDs::Shader, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(shader->GetInstanceID());
    shader->SetSubProgramBlob(packed.m_CompressedBlob.data(), packed.m_CompressedBlob.size(), packed.m_DecompressedSize);
    shader->SetScriptText(packed.m_Text.c_str());

    // An upright quad 0.4 wide and 1.2 tall, its base at y = -0.6.
    const Vector3f corners[4] = {Vector3f(-0.2f, -0.6f, 0), Vector3f(0.2f, -0.6f, 0), Vector3f(-0.2f, 0.6f, 0),
                                 Vector3f(0.2f, 0.6f, 0)};
    const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
    auto* quad = static_cast<Mesh*>(ProduceObject(ClassIDs::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(quad->GetInstanceID());
    quad->SetVertices(corners, 4);
    if (!quad->SetIndices(indices, 6, 0, kMeshTopologyTriangles, Mesh::kIndices16Bit))
    {
        error = "the wind quad's indices were refused";
        return false;
    }
    Material* material = Material::CreateFromShader(shader, 0);
    m_Assets.push_back(material->GetInstanceID());
    material->SetColor(GetShaderPropertyId("_Color"), ColorRGBA(0.2f, 0.8f, 0.3f, 1.0f));
    for (int32_t i = 0; i < kQuadCount; ++i)
    {
        // Centres the row on kRowPosition: with five quads 0.8 apart, i = 0 gives (0 - 2) * 0.8 =
        // -1.6 and i = 4 gives 1.6. Quads 0.4 wide leave gaps of 0.4 at rest.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(kQuadCount - 1)) * kQuadSpacing;
        m_GameObjects.push_back(AddMeshObject("Swaying quad", quad, material, kRowPosition + Vector3f(x, 0.0f, 0.0f)));
    }
    UpdateRenderers(true);

    // The zone blows along +x; the first oscillator turns at 2 per second.
    m_Zone = WindZone();
    m_Zone.m_Mode = 0;
    m_Zone.m_WindMain = 0.5f;
    m_Zone.m_Forward = Vector3f(1.0f, 0.0f, 0.0f);
    AddWindZone(&m_Zone);
    m_Wind = SpeedTreeWind();
    for (int32_t i = 0; i < 10; ++i)
        m_Wind.m_Params[i] = 2.0f;
    manager->AddSharedWind(&m_Wind);
    // One flag stands for both registrations, which works because nothing returns between them.
    m_Registered = true;
    return true;
}

void WindScene::Advance(double time)
{
    SpeedTreeWindManager* manager = SpeedTreeWindManager::GetPtr();
    if (!m_Registered || manager == nullptr)
        return;
    // The order matters: request, update, then read m_Outputs, so the shaders get the vectors for
    // this time and not for the previous call.
    manager->RequestUpdate(&m_Wind);
    manager->Update(time);
    ShaderPropertySheet& globals = GlobalShaderState::Get().GetProperties();
    globals.SetVector(GetSpeedTreeWindPropertyId(kWindVector), m_Wind.m_Outputs[kWindVector], 0);
    globals.SetVector(GetSpeedTreeWindPropertyId(kWindGlobal), m_Wind.m_Outputs[kWindGlobal], 0);
}

void WindScene::Destroy()
{
    // The zone is removed even when the manager has already gone. Clearing the flag lets the
    // destructor run after an explicit Destroy without unregistering twice.
    if (m_Registered)
    {
        if (SpeedTreeWindManager* manager = SpeedTreeWindManager::GetPtr())
            manager->RemoveSharedWind(&m_Wind);
        RemoveWindZone(&m_Zone);
        m_Registered = false;
    }
    for (int32_t id : m_GameObjects)
        if (GameObject* gameObject = PPtr<GameObject>::FromInstanceID(id).Dereference())
            DestroyGameObjectHierarchy(*gameObject);
    // Reverse order of creation: material, quad, then shader, so the material goes before the
    // shader it was made from.
    for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
        if (Object* object = PPtr<Object>::FromInstanceID(*it).Dereference())
            DestroySingleObject(object);
    m_GameObjects.clear();
    m_Assets.clear();
    UpdateRenderers(true);
}
} // namespace Nuvra
