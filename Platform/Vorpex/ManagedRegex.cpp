#include "Platform/Vorpex/ManagedRegex.h"

#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/SystemExceptions.h"

#include <regex>
#include <string>

namespace System::Text::RegularExpressions
{
bool Regex::IsMatch(System::String* input, System::String* pattern)
{
    if (input == nullptr || pattern == nullptr)
        Nuvra::Vorpex::RaiseException(System::ArgumentNullException::VorpexClass(),
                                      input == nullptr ? "Value cannot be null. (Parameter 'input')"
                                                       : "Value cannot be null. (Parameter 'pattern')");
    const std::string text(Nuvra::Vorpex::StringToUtf8(input).c_str());
    const std::string source(Nuvra::Vorpex::StringToUtf8(pattern).c_str());
    std::regex expression;
    try
    {
        expression.assign(source, std::regex::ECMAScript);
    }
    catch (const std::regex_error& error)
    {
        const std::string message = "Invalid pattern '" + source + "': " + error.what();
        Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), message.c_str());
    }
    // The standard matcher reports a search it cannot finish (too complex,
    // too deep) as an error; it is raised the same way, never thrown on.
    bool matched = false;
    try
    {
        matched = std::regex_search(text, expression);
    }
    catch (const std::regex_error& error)
    {
        const std::string message = "The pattern '" + source + "' could not be matched: " + error.what();
        Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), message.c_str());
    }
    return matched;
}
} // namespace System::Text::RegularExpressions
