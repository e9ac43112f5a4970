// System.Text.RegularExpressions.Regex.IsMatch: a search in the ECMAScript
// grammar, and the class library's exceptions for a pattern that does not
// compile and for a missing argument (never a C++ exception escaping).

#include "Platform/Vorpex/ManagedRegex.h"
#include "Platform/Vorpex/ScriptingServices.h"
#include "Platform/Vorpex/Vorpex.h"

#include <gtest/gtest.h>

#include <string>

namespace Nuvra
{
namespace
{
using System::Text::RegularExpressions::Regex;

System::String* Text(const char* text)
{
    return Vorpex::NewString(text);
}

// The class name of the managed exception IsMatch raises, or "nothing".
std::string RaisedBy(System::String* input, System::String* pattern)
{
    try
    {
        Regex::IsMatch(input, pattern);
    }
    catch (const Vorpex::ManagedException& raised)
    {
        ScriptingClassPtr raisedClass = ScriptingObjectClass(raised.GetException());
        for (const char* name : {"ArgumentNullException", "ArgumentException"})
            if (raisedClass == ScriptingClassFromName(ScriptingCoreLibraryImage(), "System", name))
                return name;
        return "another exception";
    }
    return "nothing";
}

TEST(ManagedRegex, SearchesInTheEcmaScriptGrammar)
{
    struct Case
    {
        const char* m_Input;
        const char* m_Pattern;
        bool m_Matches;
    };
    const Case cases[] = {
        {"Ada@guild", "^[A-Za-z]+(@[a-z]+)?$", true},
        {"Ada guild", "^[A-Za-z]+(@[a-z]+)?$", false},
        // A search: an unanchored pattern matches inside the text.
        {"runner42", "\\d+", true},
        {"", "^$", true},
        {"", "^.+$", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Regex::IsMatch(Text(c.m_Input), Text(c.m_Pattern)), c.m_Matches) << c.m_Input << " / " << c.m_Pattern;
}

TEST(ManagedRegex, ABrokenPatternOrAMissingArgumentRaisesTheClassLibrarysException)
{
    EXPECT_EQ(RaisedBy(Text("Ada"), Text("([a-z")), "ArgumentException");
    EXPECT_EQ(RaisedBy(Text("Ada"), Text("a{2,1}")), "ArgumentException");
    EXPECT_EQ(RaisedBy(nullptr, Text("a")), "ArgumentNullException");
    EXPECT_EQ(RaisedBy(Text("a"), nullptr), "ArgumentNullException");
}
} // namespace
} // namespace Nuvra
