#include "Tools/DataWriter/PlayerDerivations.h"

#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/DataWriter/AnimationClipDerivation.h"
#include "Tools/DataWriter/AnimatorControllerDerivation.h"
#include "Tools/DataWriter/AudioClipDerivation.h"
#include "Tools/DataWriter/AvatarDerivation.h"
#include "Tools/DataWriter/FontFaceBuilder.h"
#include "Tools/DataWriter/ShaderSource.h"
#include "Tools/DataWriter/SubstanceArchiveDerivation.h"
#include "Tools/DataWriter/TextAssetDerivation.h"
#include "Tools/DataWriter/DerivedData.h"
#include "Tools/DataWriter/TextureDerivation.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

namespace Nuvra::DataWriter
{
namespace
{
std::string s_ContentRoot;

constexpr std::string_view kDocumentExtension = ".json";

// A scene's path in the build: its document path without the ".json".
std::string ScenePathOf(const std::string& document)
{
    if (document.size() > kDocumentExtension.size() &&
        document.compare(document.size() - kDocumentExtension.size(), kDocumentExtension.size(), kDocumentExtension) == 0)
        return document.substr(0, document.size() - kDocumentExtension.size());
    return document;
}

bool DeriveBuildSettings(DerivationContext& context, std::string& error)
{
    auto& build = static_cast<BuildSettings&>(*context.m_Object);
    std::ifstream stream(s_ContentRoot + "/project.json");
    const nlohmann::json project = nlohmann::json::parse(stream, nullptr, false);
    if (project.is_discarded() || !project.is_object())
    {
        error = "project.json cannot be read for the build settings' scene list";
        return false;
    }
    build.scenes.clear();
    if (project.contains("scenes") && project["scenes"].is_array())
    {
        for (const nlohmann::json& scene : project["scenes"])
        {
            if (scene.is_string())
                build.scenes.push_back(EngineString(ScenePathOf(scene.get<std::string>()).c_str()));
        }
    }
    build.m_Version = kEngineVersionText;
    return true;
}

// What must be in memory before the asset is used: every built object it
// strongly references, directly or through others, and the script assets
// it reaches, but itself. The player reads the scripts before the asset.
std::vector<PPtr<Object>> DependenciesOf(Object& asset, DerivationContext& context)
{
    InstanceIDSet referenced;
    CollectReadAheadIDs(asset, referenced);
    referenced.erase(asset.GetInstanceID());
    return ListBuiltObjects(referenced, context, -1);
}

// The Resources catalogue: one entry per Resources asset under its
// document's key, and the dependency list of each asset that has one.
bool DeriveResourceManager(DerivationContext& context, std::string& error)
{
    auto* resources = dynamic_cast<ResourceManager*>(context.m_Object);
    if (resources == nullptr || context.m_Resources == nullptr)
    {
        error = "the Resources catalogue's derivation was handed another class";
        return false;
    }
    std::vector<ResourceManager_Dependency> dependentAssets;
    std::set<int32_t> listed; // an asset under two keys has one dependency list
    for (const ResourceEntry& entry : *context.m_Resources)
    {
        Object* asset = ResolveInstanceId(entry.m_InstanceID);
        if (asset == nullptr)
        {
            error = "the Resources asset under \"" + entry.m_Key + "\" was not built";
            return false;
        }
        resources->AddResource(entry.m_Key.c_str(), asset);
        if (!listed.insert(entry.m_InstanceID).second)
            continue;
        ResourceManager_Dependency dependency;
        dependency.m_Object = PPtr<Object>(asset);
        dependency.m_Dependencies = DependenciesOf(*asset, context);
        if (!dependency.m_Dependencies.empty())
            dependentAssets.push_back(std::move(dependency));
    }
    resources->SetDependencies(std::move(dependentAssets));
    return true;
}
// The shader name map: every built shader under its parsed name, so that
// shaders are found by name in the player.
bool DeriveScriptMapper(DerivationContext& context, std::string& error)
{
    auto* mapper = dynamic_cast<ScriptMapper*>(context.m_Object);
    if (mapper == nullptr)
    {
        error = "the shader name map's derivation was handed another class";
        return false;
    }
    dynamic_array<Object*> shaders(kMemTempAlloc);
    FindAllObjectsOfClass(ClassIDs::Shader, shaders, true);
    for (Object* object : shaders)
    {
        int32_t file = -1;
        int64_t pathID = 0;
        if (!context.m_Locate(object->GetInstanceID(), file, pathID))
            continue; // not part of the build
        mapper->AddShader(*static_cast<Shader*>(object));
    }
    // The built-in shaders stay in their own file; the player loads one
    // when a lookup reaches it. Hidden as they are, a content shader of the
    // same name is found first.
    if (context.m_BuiltinShaders != nullptr)
        for (const auto& [instanceID, name] : *context.m_BuiltinShaders)
            mapper->AddShader(PPtr<Shader>::FromInstanceID(instanceID), name.c_str());
    return true;
}
} // namespace

void RegisterPlayerDerivations(const std::string& contentRoot)
{
    s_ContentRoot = contentRoot;
    RegisterDerivation(BuildSettings::kClassID, &DeriveBuildSettings);
    RegisterDerivation(ResourceManager::kClassID, &DeriveResourceManager);
    RegisterDerivation(ScriptMapper::kClassID, &DeriveScriptMapper);
    RegisterAnimationClipDerivation();
    RegisterAnimatorControllerDerivation();
    RegisterAvatarDerivation();
    RegisterAudioClipDerivation(contentRoot);
    RegisterTextAssetDerivation(contentRoot);
    RegisterSubstanceArchiveDerivation(contentRoot);
    RegisterTextureDerivation(contentRoot);
    RegisterShaderSourceBuilder(contentRoot);
    RegisterFontFaceBuilder(contentRoot, kInstalledFontFolder);
}
} // namespace Nuvra::DataWriter
