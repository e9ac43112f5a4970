// The physics modules' bindings cover every internal call the API's list
// names for the physics classes (48 for 3D, 8 for 2D), and register nothing
// the list does not name.

#include "Platform/Vorpex/InternalCalls.h"
#include "Tests/Runtime/Scripting/InternalCallNameList.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace Nuvra::PhysicsBindingTests
{
namespace
{
TEST(PhysicsBindingsCompleteness, EveryCallOfThePhysicsClassesIsRegistered)
{
    // The list maps a class name to the names of its internal calls, so a class can be checked as
    // a group and its size counted.
    const std::map<std::string, std::vector<std::string>> listed = ScriptingTests::ReadListedInternalCallNames();
    ASSERT_FALSE(listed.empty());
    struct Group
    {
        std::vector<const char*> m_Classes;
        size_t m_Total;
    };
    for (const Group& group :
         {Group{{"NuvraEngine.Physics", "NuvraEngine.Rigidbody", "NuvraEngine.Collider", "NuvraEngine.BoxCollider",
                 "NuvraEngine.SphereCollider", "NuvraEngine.CapsuleCollider", "NuvraEngine.CharacterController"},
                48},
          Group{{"NuvraEngine.Physics2D", "NuvraEngine.Collider2D", "NuvraEngine.BoxCollider2D"}, 8}})
    {
        // The sum runs over the whole group, so the expected total holds however the calls are
        // spread among its classes.
        size_t total = 0;
        for (const char* className : group.m_Classes)
        {
            const auto found = listed.find(className);
            ASSERT_NE(found, listed.end()) << className;
            total += found->second.size();
            // A missing call does not end the loop, so one run names all that are unregistered.
            for (const std::string& name : found->second)
                EXPECT_TRUE(Vorpex::IsInternalCallRegistered(name.c_str())) << "not registered: " << name;
        }
        EXPECT_EQ(total, group.m_Total) << group.m_Classes.front();
    }

    // The names of all listed classes go in, not just the physics ones, because the registry may
    // hold calls of other modules too.
    std::map<std::string, bool> all;
    for (const auto& [className, names] : listed)
        for (const std::string& name : names)
            all[name] = true;
    for (const std::string& name : Vorpex::GetInternalCallNames())
    {
        // rfind from position 0 can match at the start alone, which makes it a prefix test. Names
        // outside the API's namespace pass unchecked.
        const bool isApiName = name.rfind("NuvraEngine.", 0) == 0;
        EXPECT_TRUE(!isApiName || all.count(name) != 0) << "registered but not an internal call of the API: " << name;
    }
}
} // namespace
} // namespace Nuvra::PhysicsBindingTests
