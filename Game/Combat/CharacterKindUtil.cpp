/*
 * Converts between character kind numbers and names through KindName, which both Parse and NameOf
 * use, so the two directions agree.
 */
#include "Game/Combat/CharacterKindUtil.h"

#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Debug.h"

#include <iterator>
#include <string>

namespace Game
{
namespace
{
// The enumeration's names by value, its end marker included.
const char* KindName(int32_t kind)
{
    constexpr int32_t named = static_cast<int32_t>(std::size(Names::kCharacterKindNames));
    if (kind >= 0 && kind < named)
        return Names::kCharacterKindNames[kind];
    // Reached for a negative kind or one past the table; null tells NameOf to fall back to the
    // number.
    return kind == static_cast<int32_t>(CharacterKind::Last) ? "Last" : nullptr;
}
} // namespace

int32_t CharacterKindUtil::GetLastIndex()
{
    if (s_LastIndex == 0)
        s_LastIndex = static_cast<int32_t>(CharacterKind::Last);
    return s_LastIndex;
}

int32_t CharacterKindUtil::Parse(System::String* name)
{
    const auto text = Nuvra::Vorpex::StringToUtf8(name);
    // The end marker is included, so its name parses to 4, which is not a playable index.
    for (int32_t kind = 0; kind <= static_cast<int32_t>(CharacterKind::Last); ++kind)
    {
        if (text == KindName(kind))
            return kind;
    }
    const std::string line = "No character kind is named \"" + std::string(text.c_str()) + "\"";
    NuvraEngine::Debug::LogError(Nuvra::Vorpex::NewString(line.c_str()));
    return -1;
}

System::String* CharacterKindUtil::NameOf(int32_t kind)
{
    const char* name = KindName(kind);
    // The temporary number text lives until this full expression ends, so its pointer stays valid
    // during the call.
    return Nuvra::Vorpex::NewString(name != nullptr ? name : std::to_string(kind).c_str());
}
} // namespace Game
