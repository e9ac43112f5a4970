#include "Tools/DataWriter/PlayerDerivations.h"

#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Player/BuildSettings.h"
#include "Tools/DataWriter/DerivedData.h"

#include <fstream>
#include <nlohmann/json.hpp>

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
} // namespace

void RegisterPlayerDerivations(const std::string& contentRoot)
{
    s_ContentRoot = contentRoot;
    RegisterDerivation(BuildSettings::kClassID, &DeriveBuildSettings);
}
} // namespace Nuvra::DataWriter
