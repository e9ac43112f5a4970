#pragma once
// The check of the game's role texts against the Data folder the engine
// runs: every listed scene is in the build's scene list, every tag and
// layer in the tag manager, every named object found in the loaded scene.
//
//   const std::vector<std::string> missing = FindMissingRoleTexts(GameRoleTexts());
//   // inside a running arena; "tag Enemy" for a tag the project lacks

#include <string>
#include <vector>

namespace Game::Testing
{
struct RoleTexts
{
    std::vector<std::string> m_Scenes;
    std::vector<std::string> m_Objects;
    std::vector<std::string> m_Tags;
    std::vector<std::string> m_Layers;
};

// The game's own lists (Game/Core/GameNames.h).
RoleTexts GameRoleTexts();

// Each listed text the running engine lacks, as "<role> <text>", in list order.
std::vector<std::string> FindMissingRoleTexts(const RoleTexts& texts);
} // namespace Game::Testing
