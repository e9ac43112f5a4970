#pragma once
// SupportLink: the support-mail link a menu button opens by name. The link
// is "mailto:" with the localized support address, a subject naming the
// engine platform and a body with the system, the device model and a
// localized note; subject and body are escaped for the address so that a
// device called "A & B?" still opens one well-formed address.
//
//   SupportLink::OpenSupportMail();        // logs the link, then opens it
//   SupportLink::EscapeText(NewString("a b&c"));   // "a%20b%26c"

#include "ScriptingAPI/Component.h"

namespace Game
{
class SupportLink : public NuvraEngine::ScriptBehaviour
{
    VORPEX_CLASS(SupportLink, NuvraEngine::ScriptBehaviour)
public:
    // The localisation keys of the address, the subject's format (filled
    // with the platform) and the body's note, and the link's fixed parts.
    static constexpr const char* kAddressKey = "support_mail_address";
    static constexpr const char* kSubjectKey = "support_mail_subject";
    static constexpr const char* kNoteKey = "support_mail_note";
    static constexpr const char* kScheme = "mailto:";
    static constexpr const char* kSubjectPart = "?subject=";
    static constexpr const char* kBodyPart = "&body=";
    static constexpr const char* kBodyFormat = "{0}\n{1}\n{2}";
    // The URL escape writes a blank as "+", which mail programs keep.
    static constexpr const char* kEscapedBlank = "+";
    static constexpr const char* kMailBlank = "%20";
    static constexpr const char* kDateSeparator = "-";

    static void OpenSupportMail();
    // The whole link, as OpenSupportMail opens it.
    static System::String* BuildSupportMail();
    static System::String* EscapeText(System::String* text);
    // Year, month and day of the local date.
    static System::String* DateText();
};
} // namespace Game
