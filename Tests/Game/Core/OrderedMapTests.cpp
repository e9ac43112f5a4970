// The ordered map: entries keep their insertion order through removals and
// stay reachable by key; lookups of missing keys and duplicate adds raise
// the class library's errors; an index marked stale is rebuilt from the
// keys; text keys compare by their characters.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace Game::Testing
{
namespace
{
using Nuvra::Vorpex::ManagedException;
using Nuvra::Vorpex::New;
using Nuvra::Vorpex::NewString;
using TextMap = OrderedMap<System::String*, int32_t>;

std::string Entries(TextMap* map)
{
    std::string text;
    for (auto walk = map->GetEnumerator(); walk.MoveNext();)
    {
        const auto entry = walk.get_Current();
        text += (text.empty() ? "" : " ") + std::string(Nuvra::Vorpex::StringToUtf8(entry.key).c_str()) + "=" +
                std::to_string(entry.value);
    }
    return text;
}

Nuvra::Vorpex::ScriptingClass* RaisedClass(void (*action)(TextMap*), TextMap* map)
{
    try
    {
        action(map);
    }
    catch (const ManagedException& raised)
    {
        return raised.GetException()->GetScriptingClass();
    }
    return nullptr;
}

TEST(OrderedMap, RemovingTheFirstEntryMovesTheOthersDownAndKeepsThemReachable)
{
    TextMap* map = New<TextMap>();
    map->Add(NewString("a"), 1);
    map->Add(NewString("b"), 2);
    map->Add(NewString("c"), 3);
    EXPECT_TRUE(map->Remove(NewString("a")));
    EXPECT_FALSE(map->Remove(NewString("a")));
    ASSERT_EQ(map->get_Count(), 2);
    EXPECT_EQ(std::string(Nuvra::Vorpex::StringToUtf8(map->GetEntryAt(0).key).c_str()), "b");
    EXPECT_EQ(std::string(Nuvra::Vorpex::StringToUtf8(map->GetEntryAt(1).key).c_str()), "c");
    // Looked up with new texts of the same characters.
    EXPECT_EQ(map->Get(NewString("b")), 2);
    EXPECT_EQ(map->Get(NewString("c")), 3);
    EXPECT_EQ(map->GetValueAt(1), 3);
    // A later add goes to the end; the indexer's set overwrites in place.
    map->Add(NewString("a"), 4);
    map->Set(NewString("b"), 5);
    map->Set(NewString("d"), 6);
    EXPECT_EQ(Entries(map), "b=5 c=3 a=4 d=6");
}

TEST(OrderedMap, MissingKeysAndDuplicatesRaiseAndTheLenientLookupsAnswerDefaults)
{
    TextMap* map = New<TextMap>();
    map->Add(NewString("a"), 1);
    EXPECT_EQ(RaisedClass([](TextMap* m) { m->Get(NewString("z")); }, map),
              System::Collections::Generic::KeyNotFoundException::VorpexClass());
    EXPECT_EQ(RaisedClass([](TextMap* m) { m->Add(NewString("a"), 2); }, map),
              System::ArgumentException::VorpexClass());
    EXPECT_EQ(map->GetValueOrDefault(NewString("z"), 9), 9);
    int32_t value = 7;
    EXPECT_FALSE(map->TryGetValue(NewString("z"), value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(map->TryGetValue(NewString("a"), value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(map->ContainsKey(NewString("a")));
    map->Clear();
    EXPECT_EQ(map->get_Count(), 0);
    EXPECT_FALSE(map->ContainsKey(NewString("a")));
}

TEST(OrderedMap, ManyEntriesAndAStaleIndexAreFoundByKey)
{
    auto* map = New<OrderedMap<int32_t, int32_t>>();
    for (int32_t key = 0; key < 200; ++key)
        map->Add(key * 7, key);
    for (int32_t key = 0; key < 200; key += 3)
        map->Remove(key * 7);
    // As after the lists were restored from stored data.
    map->InvalidateIndex();
    int32_t found = 0;
    for (int32_t key = 0; key < 200; ++key)
    {
        int32_t value = -1;
        const bool present = map->TryGetValue(key * 7, value);
        EXPECT_EQ(present, key % 3 != 0) << key;
        found += present && value == key;
    }
    EXPECT_EQ(found, map->get_Count());
    EXPECT_EQ(map->GetEntryAt(0).key, 7);
}
} // namespace
} // namespace Game::Testing
