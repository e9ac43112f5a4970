/*
 * Compares a managed text with a UTF-8 literal by converting it first; null matches nothing.
 */
#include "Game/Core/Support/TextEquality.h"

#include <string>

namespace Game
{
bool TextIs(const System::String* text, const char* utf8)
{
    return text != nullptr && std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) == utf8;
}
} // namespace Game
