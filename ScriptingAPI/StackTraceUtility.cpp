/*
 * Turns script stack traces into the text that gets logged. Captured frames go through
 * FormatStackFrames, while trace text goes line by line through PostprocessStacktrace. Exception
 * extraction joins both worlds: it gathers the trace texts stored along the exception chain and
 * appends freshly formatted frames of the caller. The work is done on UTF-16 strings, and managed
 * strings are made at the end. The project root is the one piece of state kept between calls, so
 * set it before producing traces whose paths should be shortened.
 */
#include "ScriptingAPI/StackTraceUtility.h"

#include "Platform/Vorpex/ManagedException.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <string>
#include <string_view>
#include <vector>

namespace NuvraEngine
{
// While this is null, ProjectRoot gives an empty text and file paths stay as they are.
System::String* StackTraceUtility::s_ProjectRoot = nullptr;

namespace
{
using Text = std::u16string;
using TextView = std::u16string_view;

// The text roles of the traces.
constexpr TextView kLineBreak = u"\n";
constexpr TextView kNamespaceSeparator = u".";
constexpr TextView kMemberSeparator = u":"; // between type and method, and between file and line
constexpr TextView kParametersOpen = u"(";
constexpr TextView kParametersClose = u")"; // also closes a location
constexpr TextView kParameterSeparator = u", ";
constexpr TextView kLocationOpen = u" (at ";
constexpr TextView kMessageSeparator = u": ";
constexpr TextView kRethrowPrefix = u"Rethrow as ";
// Frames of the classes scripts log through: dropped, or cut, when stripping.
constexpr TextView kInternalPrefixes[] = {
    u"NuvraEngine.Debug:Log",        u"NuvraEngine.Debug:Internal_Log", u"NuvraEngine.Debug:Assert",
    u"NuvraEngine.DebugLogHandler:", u"NuvraEngine.Logger:Log",         u"NuvraEngine.ILogger:Log",
};
// Frames that get no location: the classes scripts log through.
struct TypeName
{
    // Both parts must match exactly. A script class Game.Logger keeps its locations, because just
    // NuvraEngine.Logger is listed.
    const char* m_Name;
    const char* m_Namespace;
};
constexpr TypeName kTypesWithoutLocation[] = {
    {"Debug", "NuvraEngine"},
    {"DebugLogHandler", "NuvraEngine"},
    {"Logger", "NuvraEngine"},
    {"Console", "System"},
};
// Post-processing markers.
constexpr TextView kSkipPrefix = u"(wrapper";                           // frames the runtime made up
constexpr TextView kStopPrefix = u"NuvraEngine.SetupCoroutine:";        // the engine's entry into a coroutine step
constexpr TextView kCutMarker = u" (at";                                // the location of a logging frame
// Searched for anywhere in the line, not just at its start, so
// "NuvraEngine.StackTraceUtility:ExtractStackTrace()" is caught despite its namespace.
constexpr TextView kDropMarkers[] = {u"StackTraceUtility:", u"UnhandledExceptionHandler:", u"System.Diagnostics."};
constexpr TextView kBracketOpen = u"<";
constexpr TextView kBracketClose = u">";
constexpr TextView kRuntimeLinePrefix = u"at "; // three characters
constexpr TextView kRangeStartMarker = u" <0x"; // an offset into the method: " <0x0001a>"
constexpr TextView kRemovalMarker = u"<filename unknown>";
constexpr TextView kLocationMarker = u"  in "; // five characters: the runtime's location
constexpr const char* kNullExceptionMessage = "ExtractStringFromExceptionInternal called with a null object";
constexpr const char* kNotAnExceptionMessage = "ExtractStringFromExceptionInternal called with an object that is not an exception";
// A starting size, not a limit: longer traces make the text grow.
constexpr int kFirstBuilderCapacity = 255;
constexpr size_t kExceptionTextCapacity = 512;

// Null becomes an empty text, which spares callers a check. The length is passed explicitly, so a
// zero character inside the string does not cut it short.
Text ToText(const System::String* text)
{
    if (text == nullptr)
        return {};
    return Text(text->GetChars(), static_cast<size_t>(text->GetLength()));
}

// Widens one byte to one UTF-16 unit. Going through unsigned char prevents sign extension: where
// char is signed, byte 0xE9 would otherwise become 0xFFE9.
Text ToText(const char* ascii)
{
    Text text;
    for (const char* c = ascii; c != nullptr && *c != '\0'; ++c)
        text += static_cast<char16_t>(static_cast<unsigned char>(*c));
    return text;
}

System::String* ToManaged(const Text& text)
{
    return Nuvra::Vorpex::NewStringFromUtf16(text.data(), text.size());
}

// The range from tab to carriage return matters most here: splitting at line feeds leaves a
// trailing carriage return on Windows-style lines, and Trim removes it through this test.
bool IsWhiteSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

Text Trim(TextView text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsWhiteSpace(text[begin]))
        ++begin;
    while (end > begin && IsWhiteSpace(text[end - 1]))
        --end;
    return Text(text.substr(begin, end - begin));
}

// substr shortens the count to what is there, so a text shorter than the prefix simply compares
// unequal. An empty prefix matches everything.
bool StartsWith(TextView text, TextView prefix) { return text.substr(0, prefix.size()) == prefix; }
bool EndsWith(TextView text, TextView suffix)
{
    // The size test must come first. The subtraction is unsigned and would wrap for a short text,
    // and substr would then throw.
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}
bool Contains(TextView text, TextView part) { return text.find(part) != TextView::npos; }

void RemoveAll(Text& text, TextView part)
{
    // An empty part is found at every position and erasing it removes nothing, so the loop would
    // never end. This happens in practice while no project root is set.
    if (part.empty())
        return;
    // Resumes at the point of removal, so text joined across the gap is not matched again:
    // removing "ab" from "aabb" leaves "ab".
    for (size_t at = text.find(part); at != Text::npos; at = text.find(part, at))
        text.erase(at, part.size());
}

// A prefix ends inside the method name on purpose of matching, so "NuvraEngine.Debug:Log" also
// covers "NuvraEngine.Debug:LogError(Object)".
bool StartsWithAnyInternalPrefix(TextView text)
{
    for (TextView prefix : kInternalPrefixes)
    {
        if (StartsWith(text, prefix))
            return true;
    }
    return false;
}

// Dereferences the type at once; FormatStackFrames has already skipped frames without one.
bool HasNoLocation(const Nuvra::Vorpex::ScriptingClass* type)
{
    for (const TypeName& entry : kTypesWithoutLocation)
    {
        if (type->m_Name == entry.m_Name && type->m_Namespace == entry.m_Namespace)
            return true;
    }
    return false;
}

Text ProjectRoot()
{
    return ToText(StackTraceUtility::s_ProjectRoot);
}

// Marked noreturn because callers dereference the object right after their check and rely on
// control not coming back.
[[noreturn]] void RaiseArgument(const char* message)
{
    Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), message);
}
} // namespace

System::String* StackTraceUtility::ExtractStackTrace()
{
    // The 1 leaves out this method's own frame. Moving the capture into a helper would add a frame
    // and require a different count.
    return FormatStackFrames(Nuvra::Vorpex::CaptureStackTrace(1));
}

System::String* StackTraceUtility::FormatStackFrames(System::Diagnostics::StackTrace* stackTrace)
{
    if (stackTrace == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    const Text projectRoot = ProjectRoot();
    Text text;
    text.reserve(kFirstBuilderCapacity);
    for (int32_t i = 0; i < stackTrace->GetFrameCount(); ++i)
    {
        const Nuvra::Vorpex::StackFrameRecord* frame = stackTrace->GetFrame(i);
        // A frame lacking a method or class has nothing to print and is left out entirely, without
        // a placeholder line.
        if (frame->m_Method == nullptr)
            continue;
        const Nuvra::Vorpex::ScriptingClass* type = frame->m_Method->m_Class;
        if (type == nullptr)
            continue;
        if (!type->m_Namespace.empty())
        {
            text += ToText(type->m_Namespace.c_str());
            text += kNamespaceSeparator;
        }
        text += ToText(type->m_Name.c_str());
        text += kMemberSeparator;
        text += ToText(frame->m_Method->m_Name.c_str());
        text += kParametersOpen;
        for (size_t p = 0; p < frame->m_Method->m_ParameterTypes.size(); ++p)
        {
            if (p > 0)
                text += kParameterSeparator;
            const Nuvra::Vorpex::ScriptingType* parameterType = frame->m_Method->m_ParameterTypes[p];
            // Prints the short class name, so System.Single reads "Single". An unknown type adds
            // nothing, but its separator is already written, so the parameter count stays visible,
            // as in "(Single, )".
            if (parameterType != nullptr && parameterType->m_Class != nullptr)
                text += ToText(parameterType->m_Class->m_Name.c_str());
        }
        text += kParametersClose;
        if (frame->m_File != nullptr && !HasNoLocation(type))
        {
            Text file = ToText(frame->m_File);
            // Cuts the root from the front alone. With root "C:/Game/" the file
            // "C:/Game/Turret.cpp" becomes "Turret.cpp"; without the final slash in the root, the
            // path would keep a leading one.
            if (!projectRoot.empty() && StartsWith(file, projectRoot))
                file.erase(0, projectRoot.size());
            text += kLocationOpen;
            text += file;
            text += kMemberSeparator;
            text += ToText(std::to_string(frame->m_Line).c_str());
            text += kParametersClose;
        }
        // Ends each printed frame, the last included. A trace with no printable frame gives an
        // empty string.
        text += kLineBreak;
    }
    return ToManaged(text);
}

bool StackTraceUtility::StartsWithInternalPrefix(System::Object* name)
{
    if (name == nullptr)
        Nuvra::Vorpex::RaiseException(System::NullReferenceException::VorpexClass(), nullptr);
    // The static_cast below checks nothing, so the class has to be compared before it.
    if (name->GetScriptingClass() != System::String::VorpexClass())
        Nuvra::Vorpex::RaiseException(System::InvalidCastException::VorpexClass(),
                                      "Specified cast is not valid.");
    return StartsWithAnyInternalPrefix(ToText(static_cast<System::String*>(name)));
}

System::String* StackTraceUtility::PostprocessStacktrace(System::String* trace, bool stripEngineFrames)
{
    if (trace == nullptr)
        return ToManaged(Text());
    const Text input = ToText(trace);
    const Text projectRoot = ProjectRoot();

    std::vector<Text> lines;
    // Splits at line feeds and trims each piece. Text ending in a line feed yields one last empty
    // entry: "a\nb\n" gives "a", "b" and "". The main loop skips it, but it still counts as a next
    // line.
    for (size_t begin = 0;;)
    {
        const size_t end = input.find(u'\n', begin);
        lines.push_back(Trim(TextView(input).substr(begin, end == Text::npos ? Text::npos : end - begin)));
        if (end == Text::npos)
            break;
        begin = end + 1;
    }

    Text result;
    result.reserve(input.size());
    const size_t count = lines.size();
    for (size_t j = 0; j < count; ++j)
    {
        Text line = lines[j];
        if (line.empty() || line[0] == u'\n' || StartsWith(line, kSkipPrefix))
            continue;
        // Frames run from innermost to outermost, so stopping here discards this line and all the
        // callers beyond it.
        if (stripEngineFrames && StartsWith(line, kStopPrefix))
            break;
        // Reduces a run of logging frames to its last one, without location. For Logger:Log,
        // Debug:Log, Game.Turret:Fire, the first is dropped, the second loses its " (at ...)" part
        // and the third stays whole. The index test protects the look at the next line, so a
        // logging frame in the final entry is kept unchanged.
        if (stripEngineFrames && j + 1 < count && StartsWithAnyInternalPrefix(line))
        {
            if (StartsWithAnyInternalPrefix(lines[j + 1]))
                continue;
            const size_t cut = line.find(kCutMarker);
            if (cut != Text::npos)
                line.erase(cut);
        }
        bool dropped = false;
        for (TextView marker : kDropMarkers)
            dropped = dropped || Contains(line, marker);
        // Lines wholly enclosed in angle brackets go only when stripping; the markers above apply
        // in both modes.
        if (stripEngineFrames && StartsWith(line, kBracketOpen) && EndsWith(line, kBracketClose))
            dropped = true;
        if (dropped)
            continue;
        if (StartsWith(line, kRuntimeLinePrefix))
            line.erase(0, kRuntimeLinePrefix.size());
        const size_t rangeStart = line.find(kRangeStartMarker);
        if (rangeStart != Text::npos)
        {
            // Searches from the offset onward, since a method name can hold an earlier closing
            // bracket, as in "<Fire>c__Iterator0". With no closing bracket the line is left alone.
            const size_t rangeEnd = line.find(kBracketClose, rangeStart);
            if (rangeEnd != Text::npos && rangeEnd > rangeStart)
                line.erase(rangeStart, rangeEnd - rangeStart + 1);
        }
        RemoveAll(line, kRemovalMarker);
        // Runs before backslashes are turned into slashes, so the root must be spelled with the
        // separators the trace uses. Unlike FormatStackFrames, it removes the root wherever it
        // occurs.
        RemoveAll(line, projectRoot);
        for (char16_t& c : line)
        {
            if (c == u'\\')
                c = u'/';
        }
        // Takes the last match, because the location stands at the end. "Game.Turret:Fire
        // (System.Single)  in Turret.cpp:42" becomes "Game.Turret:Fire (System.Single) (at
        // Turret.cpp:42)".
        const size_t location = line.rfind(kLocationMarker);
        if (location != Text::npos)
        {
            line.erase(location, kLocationMarker.size());
            line.insert(location, kLocationOpen);
            line += kParametersClose;
        }
        result += line;
        result += kLineBreak;
    }
    return ToManaged(result);
}

void StackTraceUtility::ExtractStringFromExceptionInternal(System::Object* exceptionObject, System::String*& message,
                                                           System::String*& stackTrace)
{
    // Both checks come before any output is written, so when they raise, message and stackTrace
    // keep their earlier values.
    if (exceptionObject == nullptr)
        RaiseArgument(kNullExceptionMessage);
    if (!exceptionObject->GetScriptingClass()->DerivesFrom(System::Exception::VorpexClass()))
        RaiseArgument(kNotAnExceptionMessage);
    auto* outermost = static_cast<System::Exception*>(exceptionObject);

    Text builder;
    const System::String* ownTrace = outermost->GetStackTrace();
    // Only a size estimate: a trace of 300 characters reserves 600, and a missing one falls back
    // to the constant.
    builder.reserve(ownTrace != nullptr ? 2 * static_cast<size_t>(ownTrace->GetLength()) : kExceptionTextCapacity);
    Text messageText;
    Text trace;
    // Walks from the outermost exception inwards and puts each trace in front of the earlier ones.
    // If A wraps B, the result is B's trace, then "Rethrow as A: ...", then A's trace, while the
    // message is B's.
    for (System::Exception* e = outermost; e != nullptr; e = e->GetInnerException())
    {
        const Text eTrace = ToText(e->GetStackTrace());
        if (trace.empty())
            trace = eTrace;
        else
            trace = eTrace + Text(kLineBreak) + trace;

        Text name = ToText(e->GetScriptingClass()->m_Name.c_str());
        const Text eMessage = ToText(e->GetMessage());
        // A missing or blank message leaves the bare class name, with no dangling colon.
        if (e->GetMessage() != nullptr && !Trim(eMessage).empty())
            name += Text(kMessageSeparator) + eMessage;
        // Overwritten in each round, so the innermost exception's text is what remains.
        messageText = name;
        // Added after this exception's trace was put in front, so the label heads that trace. The
        // innermost exception gets none, since it was the first thrown.
        if (e->GetInnerException() != nullptr)
            trace = Text(kRethrowPrefix) + name + Text(kLineBreak) + trace;
    }
    builder += trace;
    builder += kLineBreak;
    // Appends the frames that led to this call, which the exceptions' own traces need not contain.
    // The 1 again skips this method.
    builder += ToText(FormatStackFrames(Nuvra::Vorpex::CaptureStackTrace(1)));
    message = ToManaged(messageText);
    stackTrace = ToManaged(builder);
}

void StackTraceUtility::SetProjectFolder(System::String* folder)
{
    // Keeps the given string object. ProjectRoot reads it afresh for each trace, so a new folder
    // applies from the next one, and null turns shortening off.
    s_ProjectRoot = folder;
}

// The engine finds methods by these name strings, so renaming a C++ function is harmless as long
// as its string stays the same.
VORPEX_BEGIN_CLASS(StackTraceUtility, "NuvraEngine", "StackTraceUtility", kEngineImageName,
                   kTypeAttributePublic | kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_FIELD(s_ProjectRoot, kFieldPrivate)
    VORPEX_METHOD_EX("ExtractStackTrace", &Self::ExtractStackTrace, kMethodPublic)
    VORPEX_METHOD_EX("PostprocessStacktrace", &Self::PostprocessStacktrace, kMethodPrivate)
    VORPEX_METHOD_EX("ExtractStringFromExceptionInternal", &Self::ExtractStringFromExceptionInternal, kMethodPrivate)
    VORPEX_METHOD_EX("SetProjectFolder", &Self::SetProjectFolder, kMethodPrivate)
    VORPEX_METHOD_EX("FormatStackFrames", &Self::FormatStackFrames, kMethodPrivate)
    VORPEX_METHOD_EX("StartsWithInternalPrefix", &Self::StartsWithInternalPrefix, kMethodPrivate)
VORPEX_END_CLASS()
} // namespace NuvraEngine
