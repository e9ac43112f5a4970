/*
 * Turns a format text and boxed arguments into a managed string. Format converts the text to
 * UTF-8, FormatText scans it and cuts out the items, and AppendArgument picks the rendering by the
 * argument's exact class; FormatArgument enters at that last step, with no scanning. All of them
 * append to one std::string, which becomes a managed string at the end. Malformed items raise an
 * exception, whereas an unknown number format falls back to plain text.
 */
#include "ScriptingAPI/ApiStrings.h"

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ManagedString.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Platform/Vorpex/ScriptingClass.h"
#include "Platform/Vorpex/ScriptingMethod.h"
#include "Platform/Vorpex/SystemExceptions.h"
#include "Platform/Vorpex/TypeMapping.h"
#include "ScriptingAPI/ScriptingApiClasses.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace NuvraEngine
{
namespace
{
using Nuvra::EngineString;
using Nuvra::Vorpex::ClassOf;
using Nuvra::Vorpex::ScriptingClass;

// Never returns, so the code after a failed check can rely on the condition that was checked.
[[noreturn]] void RaiseFormatError(const char* message)
{
    Nuvra::Vorpex::RaiseException(System::ArgumentException::VorpexClass(), message);
}

// Texts for the values printf spells differently from the class library.
bool SpecialFloatText(double value, std::string& out)
{
    // This test has to come before FixedPoint, which looks for a decimal point that printf's "nan"
    // and "inf" do not have. On false, out is untouched.
    if (std::isnan(value))
        out += "NaN";
    else if (std::isinf(value))
        out += value > 0 ? "Infinity" : "-Infinity";
    else
        return false;
    return true;
}

// "F<digits>" (or "f"), digits 0..99; -1 for every other format.
int FixedPointDigits(const char* format)
{
    if (format == nullptr || (format[0] != 'F' && format[0] != 'f'))
        return -1;
    // A bare "F" means two decimals: 1.5 becomes "1.50".
    if (format[1] == '\0')
        return 2;
    char* end = nullptr;
    const long digits = std::strtol(format + 1, &end, 10);
    // The number must reach the end of the text: "F1" gives 1, while "F1x" and "F100" give -1 and
    // so the shortest text, not an error.
    return (*end == '\0' && digits >= 0 && digits < 100) ? static_cast<int>(digits) : -1;
}

// Fixed point with halves rounded away from zero on the value's exact
// decimal expansion (printf would round them to even): the expansion is
// printed in full and rounded here.
std::string FixedPoint(double value, int digits)
{
    // Every double of float range and every double below 2^64 expands in
    // fewer than 1100 fractional digits; longer tails only decide ties.
    constexpr int kExactDigits = 1100;
    // The largest double has 309 integer digits, so 309 + 1 + 1100 = 1410 characters fit in 1500.
    std::string text(1500, '\0');
    // The sign is taken off so that rounding works on the magnitude: -2.5 with no decimals becomes
    // -3.
    const int length = std::snprintf(text.data(), text.size(), "%.*f", kExactDigits, std::fabs(value));
    if (length <= 0 || length >= static_cast<int>(text.size()))
    {
        char fallback[64];
        std::snprintf(fallback, sizeof(fallback), "%.*f", digits, value);
        return fallback;
    }
    text.resize(static_cast<size_t>(length));
    const size_t point = text.find('.');
    const size_t cut = point + 1 + static_cast<size_t>(digits);
    // Because the expansion is exact, the first dropped digit decides alone. For 0.125 with two
    // digits the point is at 1, the cut at 4 and text[4] is '5', so "0.12" becomes "0.13".
    const bool roundUp = text[cut] >= '5';
    // With no decimals the point goes as well, giving "3" and not "3.".
    text.resize(digits > 0 ? cut : point);
    if (roundUp)
    {
        // Carry from the last kept digit leftwards, over the point.
        int i = static_cast<int>(text.size()) - 1;
        for (; i >= 0; --i)
        {
            if (text[i] == '.')
                continue;
            if (text[i] != '9')
            {
                ++text[i];
                break;
            }
            text[i] = '0';
        }
        // Every kept digit was a 9: 9.96 with one digit is cut to "9.9", carried to "0.0" and
        // completed to "10.0".
        if (i < 0)
            text.insert(text.begin(), '1');
    }
    // A negative value keeps its sign even when it rounds to zero, as -0.0 does.
    if (std::signbit(value))
        text.insert(text.begin(), '-');
    return text;
}

// A template so that to_chars sees the argument's own type: 0.1f gives "0.1", where the same value
// widened to double would need many more digits. Widening is exact and does no harm on the
// fixed-point path.
template <class Float>
void AppendFloat(Float value, const char* format, std::string& out)
{
    if (SpecialFloatText(static_cast<double>(value), out))
        return;
    const int digits = FixedPointDigits(format);
    char buffer[512];
    if (digits >= 0)
    {
        out += FixedPoint(static_cast<double>(value), digits);
        return;
    }
    // The shortest text that reads back as the same value.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

// The 8-bit types also come out as numbers, not characters. The longest 64-bit value takes 20
// characters, so 32 are enough.
template <class Integer>
void AppendInteger(Integer value, std::string& out)
{
    char buffer[32];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    out.append(buffer, result.ptr);
}

void AppendArgument(System::Object* argument, const char* format, std::string& out)
{
    // A null argument adds nothing and is no error.
    if (argument == nullptr)
        return;
    ScriptingClass* klass = argument->GetScriptingClass();
    if (klass == System::String::VorpexClass())
    {
        out += Nuvra::Vorpex::StringToUtf8(static_cast<System::String*>(argument)).c_str();
        return;
    }
    // Only a boxed value type has a value to unbox; for other objects this stays null and the
    // ToString call below uses the object itself.
    void* value = klass->IsValueType() ? Nuvra::Vorpex::UnboxValue(argument) : nullptr;
    if (klass == ClassOf<float>())
        return AppendFloat(*static_cast<float*>(value), format, out);
    if (klass == ClassOf<double>())
        return AppendFloat(*static_cast<double*>(value), format, out);
    // Integers ignore the format: 5 under "{0:F1}" is still "5".
    if (klass == ClassOf<int32_t>())
        return AppendInteger(*static_cast<int32_t*>(value), out);
    if (klass == ClassOf<uint32_t>())
        return AppendInteger(*static_cast<uint32_t*>(value), out);
    if (klass == ClassOf<int64_t>())
        return AppendInteger(*static_cast<int64_t*>(value), out);
    if (klass == ClassOf<uint64_t>())
        return AppendInteger(*static_cast<uint64_t*>(value), out);
    if (klass == ClassOf<int16_t>())
        return AppendInteger(*static_cast<int16_t*>(value), out);
    if (klass == ClassOf<uint16_t>())
        return AppendInteger(*static_cast<uint16_t*>(value), out);
    if (klass == ClassOf<int8_t>())
        return AppendInteger(*static_cast<int8_t*>(value), out);
    if (klass == ClassOf<uint8_t>())
        return AppendInteger(*static_cast<uint8_t*>(value), out);
    if (klass == ClassOf<bool>())
    {
        out += *static_cast<bool*>(value) ? "True" : "False";
        return;
    }
    // Anything else renders itself through its registered ToString.
    if (Nuvra::Vorpex::ScriptingMethod* toString = klass->FindMethod("ToString", 0, Nuvra::Vorpex::kFindMethodInstanceOnly))
    {
        void* self = value != nullptr ? value : static_cast<void*>(argument);
        System::Object* text = toString->m_Invoker(self, nullptr);
        // A null or non-string result adds nothing; the class name below is used only when no
        // ToString is found.
        if (text != nullptr && text->GetScriptingClass() == System::String::VorpexClass())
            out += Nuvra::Vorpex::StringToUtf8(static_cast<System::String*>(text)).c_str();
        return;
    }
    if (!klass->m_Namespace.empty())
        out += klass->m_Namespace + ".";
    out += klass->m_Name;
}

std::string FormatText(const std::string& fmt, System::Object* const* args, int32_t count)
{
    std::string out;
    out.reserve(fmt.size() + 16 * static_cast<size_t>(count));
    for (size_t i = 0; i < fmt.size(); ++i)
    {
        // Scanning bytes is sound for UTF-8, since no byte of a multi-byte character equals a
        // brace.
        const char c = fmt[i];
        if (c == '}')
        {
            if (i + 1 < fmt.size() && fmt[i + 1] == '}')
            {
                out += '}';
                ++i;
                continue;
            }
            RaiseFormatError("Input string was not in a correct format: unmatched '}'.");
        }
        if (c != '{')
        {
            out += c;
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == '{')
        {
            out += '{';
            ++i;
            continue;
        }
        // The first '}' ends the item. In "{0:F1}" the item is "0:F1", which splits at the colon
        // into index "0" and format "F1".
        const size_t close = fmt.find('}', i);
        if (close == std::string::npos)
            RaiseFormatError("Input string was not in a correct format: unclosed format item.");
        const std::string item = fmt.substr(i + 1, close - i - 1);
        const size_t colon = item.find(':');
        const std::string indexText = item.substr(0, colon);
        const std::string format = colon == std::string::npos ? std::string() : item.substr(colon + 1);
        int index = -1;
        const std::from_chars_result parsed =
            std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // from_chars skips no blanks and stops at the first non-digit, so "{ 0}" and "{0,5}" both
        // fail here.
        if (indexText.empty() || parsed.ptr != indexText.data() + indexText.size())
            RaiseFormatError("Input string was not in a correct format: bad format item index.");
        // A number too large for int passes the check above but leaves index at -1, so it is
        // caught here.
        if (index < 0 || index >= count)
            RaiseFormatError("Format item index is outside the argument list.");
        AppendArgument(args[index], format.empty() ? nullptr : format.c_str(), out);
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}
} // namespace

// The format is the part after the colon, such as "F1", not a text with items.
Nuvra::EngineString FormatArgument(System::Object* argument, const char* format)
{
    std::string out;
    AppendArgument(argument, format, out);
    return EngineString(out.c_str());
}

System::String* ApiStrings::Format(System::String* fmt, System::ArrayOf<System::Object*>* args)
{
    if (fmt == nullptr)
        RaiseFormatError("The format text is null.");
    const std::string text = Nuvra::Vorpex::StringToUtf8(fmt).c_str();
    // A null array counts as no arguments: text without items still formats, and any index raises.
    const int32_t count = args != nullptr ? args->GetLength() : 0;
    const std::string out = FormatText(text, args != nullptr ? args->GetData() : nullptr, count);
    return Nuvra::Vorpex::NewString(out.data(), out.size());
}

// The list order sets the item indexes: the first argument is {0}. A null entry keeps its place,
// so those after it do not shift.
System::String* FormatBoxed(const char* fmt, std::initializer_list<System::Object*> args)
{
    System::ArrayOf<System::Object*>* array = Nuvra::Vorpex::NewArray<System::Object*>(static_cast<int32_t>(args.size()));
    int32_t index = 0;
    for (System::Object* argument : args)
        (*array)[index++] = argument;
    return ApiStrings::Format(Nuvra::Vorpex::NewString(fmt), array);
}

// Abstract together with sealed is how the runtime's metadata marks a static class, and without
// the public flag the type is not visible outside its image.
VORPEX_BEGIN_CLASS(ApiStrings, "NuvraEngine", "ApiStrings", kEngineImageName,
                   kTypeAttributeAbstract | kTypeAttributeSealed)
    VORPEX_METHOD_EX("Format", &Self::Format, kMethodPublic)
VORPEX_END_CLASS()
} // namespace NuvraEngine
