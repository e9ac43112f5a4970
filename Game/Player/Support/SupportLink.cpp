/*
 * Builds a mailto link from localized texts and device details, logs it and opens it. The texts
 * are converted to UTF-8 for joining and turned back into a managed string at the end. DateText
 * stands apart and cuts the date out of the progress clock's local time.
 */
#include "Game/Player/Support/SupportLink.h"

#include "Game/Progression/Stats/ProgressClock.h"
#include "Game/UI/Toolkit/Localization.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "ScriptingAPI/ApiStrings.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Debug.h"
#include "ScriptingAPI/Network/WWW.h"
#include "ScriptingAPI/Platform/SystemInfo.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>

namespace Game
{
using Nuvra::Vorpex::NewString;

namespace
{
// The characters are copied into the std::string before the temporary conversion result goes away,
// and null becomes empty text.
std::string Utf8(System::String* text)
{
    return text != nullptr ? Nuvra::Vorpex::StringToUtf8(text).c_str() : std::string();
}

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty one would match without
// end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

System::String* Localized(const char* key)
{
    return Localization::Get(NewString(key));
}

// Boxed, so the format writes the platform's name.
System::Object* BoxedPlatform()
{
    const NuvraEngine::PlatformCode code = NuvraEngine::Application::get_platform();
    return Nuvra::Vorpex::BoxValue(Nuvra::Vorpex::ClassOf<NuvraEngine::PlatformCode>(), &code);
}
} // namespace

System::String* SupportLink::EscapeText(System::String* text)
{
    std::string escaped = Utf8(NuvraEngine::WWW::EscapeForUrl(text));
    // URL form escaping turns a typed plus sign into %2B, so any plus left at this point stands
    // for a blank.
    ReplaceAll(escaped, kEscapedBlank, kMailBlank);
    return NewString(escaped.c_str());
}

System::String* SupportLink::BuildSupportMail()
{
    System::String* subject = NuvraEngine::FormatBoxed(Utf8(Localized(kSubjectKey)).c_str(), {BoxedPlatform()});
    System::String* body = NuvraEngine::FormatBoxed(kBodyFormat, {NuvraEngine::SystemInfo::get_operatingSystem(),
                                                                  NuvraEngine::SystemInfo::get_deviceModel(),
                                                                  Localized(kNoteKey)});
    // Subject and body are escaped one by one before joining, because the "?", "&" and "=" of the
    // fixed parts must stay as they are. A subject "A & B?" goes in as "A%20%26%20B%3F", so its
    // own signs cannot end the field early.
    const std::string link = std::string(kScheme) + Utf8(Localized(kAddressKey)) + kSubjectPart +
                             Utf8(EscapeText(subject)) + kBodyPart + Utf8(EscapeText(body));
    return NewString(link.c_str());
}

void SupportLink::OpenSupportMail()
{
    System::String* link = BuildSupportMail();
    NuvraEngine::Debug::Log(link);
    NuvraEngine::Application::OpenURL(link);
}

System::String* SupportLink::DateText()
{
    char text[64];
    FormatLocalDate(GetProgressClock().GetLocalSeconds(), text);
    // "yyyy-MM-dd HH:mm:ss": the date's three parts come first.
    std::string date(text);
    // The cuts take characters 0 to 3, 5 to 6 and 8 to 9, so they depend on a four-digit year and
    // on month and day padded to two digits.
    const std::string year = date.substr(0, 4), month = date.substr(5, 2), day = date.substr(8, 2);
    return NewString((year + kDateSeparator + month + kDateSeparator + day).c_str());
}
} // namespace Game

VORPEX_BEGIN_CLASS(Game::SupportLink, "Game", "SupportLink", NuvraEngine::kGameScriptImageName, kTypeAttributePublic)
    VORPEX_METHOD(OpenSupportMail)
    VORPEX_METHOD(EscapeText)
    VORPEX_METHOD(DateText)
VORPEX_END_CLASS()
