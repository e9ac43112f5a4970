/*
 * Builds a mail link from localized texts and passes it to the system to open. OpenLink formats
 * the body first and escapes subject and body separately through EscapeForUrl, then joins them
 * with the unescaped separators.
 */
#include "Game/World/Util/LinkOpener.h"

#include "Game/Core/Support/CompositeFormat.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Network/WWW.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

namespace
{
// A null text becomes an empty one, so a null result from EscapeForUrl leaves its part of the link
// blank.
std::string Utf8(System::String* text) { return text == nullptr ? std::string() : Nuvra::Vorpex::StringToUtf8(text).c_str(); }
} // namespace

void LinkOpener::OpenLink()
{
    System::String* subject = Localization::Get(NewString(kSubjectKey));
    // The array position is the placeholder number: value1 fills {0} and value2 fills {1}.
    System::ArrayOf<System::Object*>* values = Nuvra::Vorpex::NewArray<System::Object*>(2);
    (*values)[0] = value1;
    (*values)[1] = value2;
    System::String* body = CompositeFormat::Format(Localization::Get(NewString(kBodyKey)), values);
    // Escaping comes after formatting so that the inserted values are escaped as well.
    const std::string url = std::string(kPrefix) + "" + kSubjectSeparator + Utf8(EscapeForUrl(subject)) +
                            kBodySeparator + Utf8(EscapeForUrl(body));
    NuvraEngine::Application::OpenURL(NewString(url.c_str()));
}

System::String* LinkOpener::EscapeForUrl(System::String* text)
{
    System::String* escaped = NuvraEngine::WWW::EscapeForUrl(text);
    if (escaped == nullptr)
        return nullptr;
    std::string result = Utf8(escaped);
    // The search resumes three characters on, just past the inserted "%20": "a+b" becomes "a%20b"
    // and continues at the "b".
    for (size_t at = result.find('+'); at != std::string::npos; at = result.find('+', at + 3))
        result.replace(at, 1, "%20");
    return NewString(result.c_str());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::LinkOpener, "Game", "LinkOpener", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_FIELD(value1, kFieldPublic)
    VORPEX_FIELD(value2, kFieldPublic)
    VORPEX_METHOD(Start)
    VORPEX_METHOD(Update)
    VORPEX_METHOD(OpenLink)
    VORPEX_METHOD_EX("EscapeForUrl", &Self::EscapeForUrl, kMethodPublic | kMethodStatic)
VORPEX_END_CLASS()
