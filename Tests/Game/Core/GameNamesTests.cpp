// The game's role texts against the Data folder written from the game's
// content: every listed scene, tag, layer and object of the main scene
// exists; and the check itself reports a text the Data folder lacks.

#include "Tests/Support/Game/GameArena.h"
#include "Tests/Support/Game/RoleTextCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
class GameNamesTests : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_Bundle = new ArenaBundle(NUVRA_GAME_CONTENT, "names"); }
    static void TearDownTestSuite()
    {
        delete s_Bundle;
        s_Bundle = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_Bundle->IsBuilt()) << "the data writer could not build the game's content"; }

    inline static ArenaBundle* s_Bundle = nullptr;
};

void RecordMissing(const char* list, const RoleTexts& texts)
{
    for (const std::string& missing : FindMissingRoleTexts(texts))
        GetGameTrace().Record(std::string(list) + ": " + missing);
}

void CheckRoleTexts(GameArena&)
{
    const RoleTexts texts = GameRoleTexts();
    RecordMissing("game", texts);
    // The check of the check: the game's lists, each with one text more
    // that the content does not hold.
    struct Extra
    {
        const char* m_List;
        std::vector<std::string> RoleTexts::*m_Role;
        const char* m_Text;
    };
    const Extra extras[] = {
        {"extra tag", &RoleTexts::m_Tags, "Lantern"},
        {"extra layer", &RoleTexts::m_Layers, "Lanterns"},
        {"extra scene", &RoleTexts::m_Scenes, "Crypt"},
        {"extra object", &RoleTexts::m_Objects, "Lantern Keeper"},
    };
    for (const Extra& extra : extras)
    {
        RoleTexts withExtra = texts;
        (withExtra.*extra.m_Role).push_back(extra.m_Text);
        RecordMissing(extra.m_List, withExtra);
    }
}

TEST_F(GameNamesTests, EveryRoleTextExistsAndTheCheckReportsOneThatDoesNot)
{
    const ArenaRun run = GameArena::Run(s_Bundle->GetPath(), &CheckRoleTexts);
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
