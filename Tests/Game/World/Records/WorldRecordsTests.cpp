// The world's records as content makes them: found by their managed names
// in the game's image and made through the managed constructor, with their
// defaults (the level line's 3 s and its fallback's 5.75 s, the limits, the
// HUD record's sizes, white, the asset's empty lists).

#include "Game/World/Records/WorldRecords.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ReflectionType.h"
#include "Platform/Vorpex/ScriptingServices.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace Game::Testing
{
namespace
{
using namespace Game::Records;

// Made by name, as a scene or asset naming the class makes it.
template <class T>
T* MakeByName(const char* name)
{
    Nuvra::Vorpex::ScriptingClass* klass =
        Nuvra::ScriptingClassFromName(Nuvra::ScriptingClassImage(LevelLine::VorpexClass()), "Game", name);
    EXPECT_EQ(klass, T::VorpexClass()) << name;
    if (klass == nullptr)
        return nullptr;
    System::Object* object = Nuvra::Vorpex::AllocateObjectOrRaise(klass);
    object->ManagedConstructor();
    return static_cast<T*>(object);
}

TEST(WorldRecords, ContentMakesThemByNameWithTheirDefaults)
{
    LevelLine* line = MakeByName<LevelLine>("LevelLine");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->duration, 3.0f);
    EXPECT_FALSE(line->firstVisit);
    LevelLine* fallback = LevelLine::MakeFallback();
    EXPECT_EQ(fallback->duration, 5.75f);
    EXPECT_EQ(std::string(Nuvra::Vorpex::StringToUtf8(fallback->text).c_str()), LevelLine::kFallbackText);

    LimitSet* limits = MakeByName<LimitSet>("LimitSet");
    ASSERT_NE(limits, nullptr);
    EXPECT_EQ((std::array<int32_t, 5>{limits->limit1, limits->limit2, limits->limit3, limits->limit4, limits->limit5}),
              (std::array<int32_t, 5>{120, 59, 44, 29, 14}));

    HudLinkedRecord* hud = MakeByName<HudLinkedRecord>("HudLinkedRecord");
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->sizeA, 550.0f);
    EXPECT_EQ(hud->sizeB, 200.0f);
    EXPECT_EQ(hud->sizeC, 600.0f);
    EXPECT_FALSE(hud->get_Flag());
    hud->set_Flag(true);
    EXPECT_TRUE(hud->flag);

    ColourEntry* colour = MakeByName<ColourEntry>("ColourEntry");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->colour.r + colour->colour.g + colour->colour.b + colour->colour.a, 4.0f);

    // A data asset is made the engine's way, with its native object.
    auto* lists = static_cast<ListSetAsset*>(NuvraEngine::ScriptableObject::CreateInstance(
        static_cast<System::Type*>(Nuvra::ScriptingClassTypeObject(ListSetAsset::VorpexClass()))));
    ASSERT_NE(lists, nullptr);
    EXPECT_EQ(lists->count, 5);
    ASSERT_TRUE(lists->names != nullptr && lists->numbers != nullptr && lists->weights != nullptr);
    EXPECT_EQ(lists->names->GetCount() + lists->numbers->GetCount() + lists->weights->GetCount(), 0);

    for (const char* name : {"HitMessageArgs", "CinematicLevel", "EmptyRecordA", "EmptyRecordD", "EmptyBehaviourC"})
        EXPECT_NE(Nuvra::ScriptingClassFromName(Nuvra::ScriptingClassImage(LevelLine::VorpexClass()),
                                                        "Game", name),
                  nullptr)
            << name;
}
} // namespace
} // namespace Game::Testing
