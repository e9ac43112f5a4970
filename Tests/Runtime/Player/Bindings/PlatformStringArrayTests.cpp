// Lists of engine texts as the managed string[] internal calls return.

#include "Platform/Vorpex/ManagedArray.h"
#include "Runtime/Platform/PlatformStrings.h"
#include "Tests/Runtime/Player/Bindings/PlayerBindingsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Nuvra::PlayerBindingTests
{
namespace
{
TEST(PlatformStringArray, EachTextBecomesAManagedString)
{
    // The empty text in the middle must keep its place as an empty string, neither skipped nor
    // null. The last text ends in a two-byte UTF-8 character, which has to survive the trip to
    // UTF-16 and back.
    const std::vector<EngineString> texts{"[extended,wireless] joystick 1 by Acme", "", "caf\xC3\xA9"};
    auto* array = static_cast<System::ArrayOf<System::String*>*>(StringVectorToScriptingArray(texts));
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->GetLength(), 3);
    EXPECT_EQ(Utf8((*array)[0]), "[extended,wireless] joystick 1 by Acme");
    EXPECT_EQ(Utf8((*array)[1]), "");
    EXPECT_EQ(Utf8((*array)[2]), "caf\xC3\xA9");

    // No texts still give an array object, of length 0, so callers can read its length without a
    // null check.
    auto* empty = static_cast<System::ArrayOf<System::String*>*>(StringVectorToScriptingArray({}));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetLength(), 0);
}
} // namespace
} // namespace Nuvra::PlayerBindingTests
