/*
 * Gathers the game's name tables into lists, then looks up each entry in the build settings, the
 * running scene or the tag manager. Entries that are not found are collected, so an empty result
 * means that all were found.
 */
#include "Tests/Support/Game/RoleTextCheck.h"

#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Obj.h"

namespace Game::Testing
{
RoleTexts GameRoleTexts()
{
    RoleTexts texts;
    texts.m_Scenes.assign(std::begin(Names::kScenes), std::end(Names::kScenes));
    texts.m_Objects.assign(std::begin(Names::kMainSceneObjects), std::end(Names::kMainSceneObjects));
    texts.m_Tags.assign(std::begin(Names::kTags), std::end(Names::kTags));
    // Projectile tags join the general ones and are reported with the same "tag" prefix.
    texts.m_Tags.insert(texts.m_Tags.end(), std::begin(Names::kProjectileTags), std::end(Names::kProjectileTags));
    texts.m_Layers.assign(std::begin(Names::kLayers), std::end(Names::kLayers));
    return texts;
}

std::vector<std::string> FindMissingRoleTexts(const RoleTexts& texts)
{
    std::vector<std::string> missing;
    const Nuvra::BuildSettings& build = Nuvra::GetBuildSettings();
    // Index 0 is a valid scene; only a negative one means that it is not in the build.
    for (const std::string& scene : texts.m_Scenes)
        if (build.GetSceneIndex(scene.c_str()) < 0)
            missing.push_back("scene " + scene);
    // Looked up in the scene as it stands at this moment, so an object not yet created counts as
    // missing.
    for (const std::string& object : texts.m_Objects)
        if (!NuvraEngine::Obj<NuvraEngine::GameObject>(
                NuvraEngine::GameObject::Find(Nuvra::Vorpex::NewString(object.c_str()))))
            missing.push_back("object " + object);
    const Nuvra::TagManager& tags = Nuvra::GetTagManager();
    for (const std::string& tag : texts.m_Tags)
        if (tags.StringToTag(tag.c_str()) < 0)
            missing.push_back("tag " + tag);
    for (const std::string& layer : texts.m_Layers)
        if (tags.StringToLayer(layer.c_str()) < 0)
            missing.push_back("layer " + layer);
    return missing;
}
} // namespace Game::Testing
