// The stored tween kinds' schema: its size by kind, key and value type, the
// pairs of kinds that accept the same arguments, the keys every kind or
// every kind but one carries, the one key whose type depends on the kind,
// and the strict reads that refuse an unknown kind or key.

#include "Game/World/Tween/TweenArgTypes.h"

#include "Game/Presentation/Tween/TweenVocabulary.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ScriptingClass.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Game
{
namespace
{
using KeyTypes = TweenArgTypes::KeyTypes;

std::string Utf8(System::String* text)
{
    // The returned std::string copies the characters before the temporary that holds them is
    // destroyed.
    return Nuvra::Vorpex::StringToUtf8(text).c_str();
}

std::string TypeName(System::Type* type)
{
    // Types are compared by full class name, so a mismatch prints readable text instead of two
    // pointers.
    return type->GetRepresentedClass()->FullName();
}

// A kind's map as key -> type name, order aside.
std::map<std::string, std::string> Entries(int32_t kind)
{
    // The sorted map drops the order in which keys were stored, so two kinds compare equal when
    // their keys and types match.
    KeyTypes* keys = TweenArgTypes::GetByKind()->Get(kind);
    std::map<std::string, std::string> entries;
    for (int32_t i = 0; i < keys->get_Count(); ++i)
        entries[Utf8(keys->GetEntryAt(i).key)] = TypeName(keys->GetEntryAt(i).value);
    return entries;
}

// Answers the class name of the managed exception, or "nothing" when the read succeeds. A read
// that should have failed then shows up as a plain mismatch.
std::string RaisedBy(int32_t kind, const char* key)
{
    try
    {
        TweenArgTypes::TypeOf(kind, Nuvra::Vorpex::NewString(key));
    }
    catch (const Nuvra::Vorpex::ManagedException& raised)
    {
        return raised.GetException()->GetScriptingClass()->FullName();
    }
    return "nothing";
}

TEST(TweenArgTypes, TheSchemaHasItsKindsKeysTypesAndCounts)
{
    TweenArgTypes::KindTable* byKind = TweenArgTypes::GetByKind();
    // Asserted, not just expected, because the loop below reads entries 0 to 35 by position.
    ASSERT_EQ(byKind->get_Count(), 36);
    // The position in this list is the kind: kind 0 has 17 keys, kind 2 has 4 and kind 35 has 14.
    const std::vector<int> expectedPerKind = {17, 17, 4,  15, 15, 21, 21, 8,  17, 17, 3,  17,
                                              17, 3,  24, 24, 27, 27, 10, 22, 19, 18, 20, 20,
                                              20, 20, 6,  19, 19, 19, 19, 5,  22, 18, 17, 14};
    std::vector<int> perKind;
    std::set<std::string> keys;
    std::map<std::string, int> perType;
    for (int32_t kind = 0; kind < 36; ++kind)
    {
        // Position and key must agree, so the kinds are stored in ascending order without gaps.
        EXPECT_EQ(byKind->GetEntryAt(kind).key, kind);
        perKind.push_back(static_cast<int>(Entries(kind).size()));
        for (const auto& [key, type] : Entries(kind))
        {
            // The set merges a key that several kinds share, while the type count below goes up
            // for every kind that has it. That gives 43 distinct keys but 601 uses.
            keys.insert(key);
            ++perType[type];
        }
    }
    EXPECT_EQ(perKind, expectedPerKind);
    int total = 0;
    for (int count : perKind)
        total += count;
    EXPECT_EQ(total, 601);
    EXPECT_EQ(keys.size(), 43u);
    // These counts add up to the same 601, so a key added to a kind must change both this table
    // and the per-kind list.
    const std::map<std::string, int> expectedPerType = {
        {"System.String", 187},         {"System.Single", 177},      {"NuvraEngine.GameObject", 87},
        {"System.Boolean", 48},         {"Game.LoopKind", 28},       {"Game.EaseKind", 22},
        {"Game.TweenArgPoint", 22},     {"NuvraEngine.Vector3", 12}, {"NuvraEngine.Space", 8},
        {"NuvraEngine.AudioSource", 4}, {"NuvraEngine.Color", 3},    {"Game.TweenArgPath", 2},
        {"NuvraEngine.AudioClip", 1},
    };
    EXPECT_EQ(perType, expectedPerType);
}

TEST(TweenArgTypes, PairsMatchAndTheSharedKeysSitWhereTheyBelong)
{
    // Eleven pairs cover 22 kinds, which matches the 22 uses of Game.EaseKind counted in the test
    // above.
    const int pairs[][2] = {{0, 1},   {3, 4},   {5, 6},   {8, 9},   {11, 12}, {14, 15},
                            {16, 17}, {22, 23}, {24, 25}, {27, 28}, {29, 30}};
    std::set<int> paired;
    for (const auto& pair : pairs)
    {
        EXPECT_EQ(Entries(pair[0]), Entries(pair[1])) << pair[0] << " and " << pair[1];
        paired.insert(pair[0]);
        paired.insert(pair[1]);
    }
    // Twelve kinds take a vector amount and four a float; the other 20 must not have the key. A
    // kind listed in both sets would be checked as a vector.
    const std::set<int> vectorAmounts = {14, 15, 19, 20, 21, 22, 23, 27, 28, 32, 33, 34};
    const std::set<int> floatAmounts = {3, 4, 8, 9};
    for (int32_t kind = 0; kind < 36; ++kind)
    {
        SCOPED_TRACE(kind);
        const std::map<std::string, std::string> entries = Entries(kind);
        // A missing key becomes the word "absent", so one comparison checks both whether the key
        // is there and which type it has.
        const auto type = [&entries](const char* key)
        {
            const auto found = entries.find(key);
            return found == entries.end() ? std::string("absent") : found->second;
        };
        // Kind 35 is the one without a duration, which the last test relies on to get a known kind
        // that lacks a known key.
        EXPECT_EQ(type(TweenArgKey::Duration), kind == 35 ? "absent" : "System.Single");
        EXPECT_EQ(type(TweenArgKey::EaseKind), paired.count(kind) ? "Game.EaseKind" : "absent");
        EXPECT_EQ(type(TweenArgKey::Amount), vectorAmounts.count(kind)  ? "NuvraEngine.Vector3"
                                             : floatAmounts.count(kind) ? "System.Single"
                                                                        : "absent");
    }
}

TEST(TweenArgTypes, AnUnknownKindOrKeyRaisesKeyNotFound)
{
    // A read that succeeds comes first, so the failures below can't come from a lookup that
    // refuses everything.
    EXPECT_EQ(TypeName(TweenArgTypes::TypeOf(17, Nuvra::Vorpex::NewString(TweenArgKey::Path))),
              "Game.TweenArgPath");
    // 36 is just past the last kind and -1 just before the first.
    EXPECT_EQ(RaisedBy(36, TweenArgKey::Duration), "System.Collections.Generic.KeyNotFoundException");
    EXPECT_EQ(RaisedBy(-1, TweenArgKey::Duration), "System.Collections.Generic.KeyNotFoundException");
    EXPECT_EQ(RaisedBy(35, TweenArgKey::Duration), "System.Collections.Generic.KeyNotFoundException");
    // Kind 17 does hold the key behind TweenArgKey::Path, so the literal "Path" is a different
    // text and must not be matched loosely.
    EXPECT_EQ(RaisedBy(17, "Path"), "System.Collections.Generic.KeyNotFoundException");
}
} // namespace
} // namespace Game
