// The language chooser fills its popup with the named known languages
// only and switches the language on a pick; the link opener opens nothing
// for a tap beside every link or on an object without a label.

#include "Tests/Game/Core/CoreArena.h"

#include "Game/Combat/Util/LanguageSelector.h"
#include "Game/Combat/Util/OpenUrlOnClick.h"
#include "Game/UI/Toolkit/LanguageListFonts.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Game/UI/Toolkit/UICamera.h"
#include "Game/UI/Toolkit/UILabel.h"
#include "Game/UI/Toolkit/UIPopupList.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Runtime/Player/ApplicationPlatformServices.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

#include <string>
#include <vector>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::NewString;

class SmallUiComponentsArenaTests : public CoreArenaTest
{
};

void Languages(GameArena& arena)
{
    // A table whose header names an empty column between two languages.
    System::ArrayOf<System::String*>* known = Nuvra::Vorpex::NewArray<System::String*>(3);
    (*known)[0] = NewString("en");
    (*known)[1] = NewString("");
    (*known)[2] = NewString("fr");
    Localization::loaded = true;
    Localization::knownLanguages = known;
    Localization::language = NewString("fr");

    NuvraEngine::GameObject* holder = NuvraEngine::GameObject::New(NewString("Language popup"));
    UIPopupList* popup = holder->AddComponent<UIPopupList>();
    LanguageSelector* selector = holder->AddComponent<LanguageSelector>();
    arena.StepFrames(1);
    std::string items;
    for (int32_t i = 0; i < popup->items->GetCount(); ++i)
        items += Utf8((*popup->items)[i]) + ";";
    Trace("items %s value %s popup found %d fonts added %d", items.c_str(), Utf8(popup->get_value()).c_str(),
          selector->popup == popup ? 1 : 0, holder->GetComponent<LanguageListFonts>() != nullptr ? 1 : 0);

    // A pick on the popup raises the change with the popup as the current one.
    popup->set_value(NewString("en"));
    UIPopupList::current = popup;
    selector->OnLanguageChange();
    UIPopupList::current = nullptr;
    Trace("language after the pick: %s", Utf8(Localization::language).c_str());
}

TEST_F(SmallUiComponentsArenaTests, TheLanguagePopupListsOnlyNamedLanguagesAndAPickSwitches)
{
    const ArenaRun run = Run(&Languages);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    const std::vector<std::string> expected = {
        "1 items en;fr; value fr popup found 1 fonts added 1",
        "1 language after the pick: en",
    };
    EXPECT_EQ(run.m_Trace, expected);
}

struct RecordingOpener final : Nuvra::ApplicationPlatformServices
{
    void OpenPlatformURL(const char* url) override { m_Opened.emplace_back(url); }
    int32_t GetInternetReachability() override { return 0; }
    std::vector<std::string> m_Opened;
};

void Links(GameArena& arena)
{
    RecordingOpener opener;
    Nuvra::ApplicationPlatformServices* previous = Nuvra::SetApplicationPlatformServices(&opener);
    NuvraEngine::GameObject* plain = NuvraEngine::GameObject::New(NewString("Plain label"));
    UILabel* label = plain->AddComponent<UILabel>();
    label->set_text(NewString("No link in this text"));
    OpenUrlOnClick* onLabel = plain->AddComponent<OpenUrlOnClick>();
    NuvraEngine::GameObject* bare = NuvraEngine::GameObject::New(NewString("No label"));
    OpenUrlOnClick* onBare = bare->AddComponent<OpenUrlOnClick>();
    arena.StepFrames(1);
    UICamera::lastWorldPosition = plain->get_transform()->get_position();
    onLabel->OnClick();
    onBare->OnClick();
    Nuvra::SetApplicationPlatformServices(previous);
    Trace("opened %zu", opener.m_Opened.size());
}

TEST_F(SmallUiComponentsArenaTests, ATapWithoutALinkUnderItOpensNothing)
{
    const ArenaRun run = Run(&Links);
    ASSERT_EQ(run.m_ExitCode, 0) << ::testing::PrintToString(run.m_Log);
    EXPECT_EQ(run.m_Trace, std::vector<std::string>{"1 opened 0"});
}
} // namespace
} // namespace Game::Testing
