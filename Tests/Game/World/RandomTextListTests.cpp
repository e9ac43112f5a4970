// A random text pick: the only text, nothing from an empty list, and an
// even spread over several with the engine's seeded draws.

#include "Game/World/Random/RandomTextList.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/Math/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Game::Testing
{
namespace
{
std::string Text(System::String* text) { return text == nullptr ? "null" : Nuvra::Vorpex::StringToUtf8(text).c_str(); }

TEST(RandomTextPicks, TheOnlyTextNothingFromNoneAndAnEvenSpreadOverSeveral)
{
    RandomTextList* list = Nuvra::Vorpex::New<RandomTextList>();
    // A new list holds one empty text, which is what it picks.
    EXPECT_EQ(Text(list->Pick()), "");
    list->texts->Clear();
    list->texts->Add(Nuvra::Vorpex::NewString("Attack"));
    EXPECT_EQ(Text(list->Pick()), "Attack");
    list->texts->Clear();
    EXPECT_EQ(Text(list->Pick()), "");

    for (const char* name : {"Swipe", "Bite", "Roar"})
        list->texts->Add(Nuvra::Vorpex::NewString(name));
    NuvraEngine::Random::set_seed(20261220);
    std::map<std::string, int> picks;
    for (int draw = 0; draw < 3000; ++draw)
        ++picks[Text(list->Pick())];
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [name, count] : picks)
        EXPECT_NEAR(count, 1000, 100) << name;
}
} // namespace
} // namespace Game::Testing
