// Static objects: their names, and when their object exists.

#include "Runtime/Scripting/StaticObject.h"

#include "Runtime/Core/Callbacks/InitCleanupRegistry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Nuvra
{
namespace
{
using Table = std::map<int, int>;

TEST(StaticObject, NamesAreCutTo31CharactersAndNullNamesAreEmpty)
{
    // Declared before the objects registered with it, so it is destroyed after them.
    InitCleanupTable registry;
    StaticObject<Table> named(kMemSerialization, 16);
    // The area name has 45 characters. The first 31 end in the middle of "Thirty", which gives
    // "Thirt" below.
    named.Init("AnAreaNameThatIsLongerThanThirtyOneCharacters", "Short", kStaticObjectCreateNow, 0, &registry);
    EXPECT_EQ(std::string(named.GetAreaName()), "AnAreaNameThatIsLongerThanThirt");
    EXPECT_EQ(std::string(named.GetObjectName()), "Short");

    StaticObject<Table> unnamed(kMemSerialization, 16);
    unnamed.Init(nullptr, nullptr, kStaticObjectCreateNow, 0, &registry);
    EXPECT_STREQ(unnamed.GetAreaName(), "");
    EXPECT_STREQ(unnamed.GetObjectName(), "");
    // Cleanup runs while both objects are still in scope, since the registry was handed to them in
    // Init.
    registry.RunCleanup();
}

TEST(StaticObject, EachCreationModeMakesTheObjectAtItsTimeAndShutdownClearsIt)
{
    InitCleanupTable registry;
    StaticObject<Table> now(kMemSerialization, 16);
    StaticObject<Table> atInit(kMemSerialization, 16);
    StaticObject<Table> onRequest(kMemSerialization, 16);
    now.Init(nullptr, nullptr, kStaticObjectCreateNow, 0, &registry);
    atInit.Init(nullptr, nullptr, kStaticObjectCreateAtRegistryInit, 0, &registry);
    // This mode is passed as the plain number 2. Its object is asked for once, after the registry
    // has been initialized.
    onRequest.Init(nullptr, nullptr, 2, 0, &registry);

    EXPECT_NE(now.Get(), nullptr);
    EXPECT_EQ(atInit.Get(), nullptr);
    // The object made at registry initialization is null before this call and an empty, usable map
    // after it.
    registry.RunInitialization();
    ASSERT_NE(atInit.Get(), nullptr);
    EXPECT_TRUE(atInit.Get()->empty());
    (*atInit.Get())[1] = 2;
    EXPECT_NE(onRequest.Get(), nullptr);

    registry.RunCleanup();
    EXPECT_EQ(now.Get(), nullptr);
    EXPECT_EQ(atInit.Get(), nullptr);
}
} // namespace
} // namespace Nuvra
