/*
 * Builds statistic keys in a UTF-16 buffer that AppendText fills and ToText turns into one managed
 * string, so no managed string is made for the steps between.
 */
#include "Game/World/Stats/StatKey.h"

#include "Game/Core/GameNames.h"
#include "Platform/Vorpex/ManagedString.h"

namespace Game
{
void AppendText(std::u16string& buffer, const System::String* text)
{
    if (text != nullptr)
        buffer.append(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

void AppendText(std::u16string& buffer, const char* ascii)
{
    // Each byte becomes one unit, so the text must be ASCII. The step through unsigned char stops
    // a byte above 127 from being sign-extended: 0xE9 gives 0x00E9, not 0xFFE9.
    for (; ascii != nullptr && *ascii != 0; ++ascii)
        buffer.push_back(static_cast<char16_t>(static_cast<unsigned char>(*ascii)));
}

System::String* ToText(const std::u16string& buffer)
{
    return Nuvra::Vorpex::NewStringFromUtf16(buffer.data(), buffer.size());
}

std::string ToUtf8(const System::String* text)
{
    return text != nullptr ? std::string(Nuvra::Vorpex::StringToUtf8(text).c_str()) : std::string();
}

System::String* JoinStatKey(const System::String* id, const System::String* suffix)
{
    std::u16string key;
    AppendText(key, id);
    AppendText(key, Names::kStatSeparator);
    AppendText(key, suffix);
    return ToText(key);
}

System::String* JoinStatKey(const System::String* id, const char* suffix)
{
    std::u16string key;
    AppendText(key, id);
    AppendText(key, Names::kStatSeparator);
    AppendText(key, suffix);
    return ToText(key);
}
} // namespace Game
