// The game's role texts against the Data folder written from the game's
// content: every listed scene, tag, layer and object of the main scene
// exists; and the check itself reports a text the Data folder lacks.

#include "Tests/Support/Game/GameArena.h"
#include "Tests/Support/Game/RoleTextCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace Game::Testing
{
namespace
{
class GameNamesTests : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_Bundle = new std::string(std::filesystem::temp_directory_path() /
                                   ("nuvra-game-names-" + std::to_string(getpid())));
        s_Built = WriteArenaBundle(NUVRA_GAME_CONTENT, *s_Bundle);
    }
    static void TearDownTestSuite()
    {
        std::filesystem::remove_all(*s_Bundle);
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Built) << "the data writer could not build the game's content"; }

    inline static std::string* s_Bundle = nullptr;
    inline static bool s_Built = false;
};

void RecordMissing(const char* list, const RoleTexts& texts)
{
    for (const std::string& missing : FindMissingRoleTexts(texts))
        GetGameTrace().Record(std::string(list) + ": " + missing);
}

void CheckRoleTexts(GameArena&)
{
    RoleTexts texts = GameRoleTexts();
    RecordMissing("game", texts);
    // The check of the check: the game's lists, each with one text more
    // that the content does not hold.
    RoleTexts withTag = texts;
    withTag.m_Tags.push_back("Lantern");
    RecordMissing("extra tag", withTag);
    RoleTexts withLayer = texts;
    withLayer.m_Layers.push_back("Lanterns");
    RecordMissing("extra layer", withLayer);
    RoleTexts withScene = texts;
    withScene.m_Scenes.push_back("Crypt");
    RecordMissing("extra scene", withScene);
    RoleTexts withObject = texts;
    withObject.m_Objects.push_back("Lantern Keeper");
    RecordMissing("extra object", withObject);
}

TEST_F(GameNamesTests, EveryRoleTextExistsAndTheCheckReportsOneThatDoesNot)
{
    const ArenaRun run = GameArena::Run(*s_Bundle, &CheckRoleTexts);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "0 extra tag: tag Lantern",
        "0 extra layer: layer Lanterns",
        "0 extra scene: scene Crypt",
        "0 extra object: object Lantern Keeper",
    };
    EXPECT_EQ(run.m_Trace, expected);
}
} // namespace
} // namespace Game::Testing
