#include "Game/World/Json/JsonNumbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace Game
{
void AppendJsonNumber(double value, std::u16string& out)
{
    if (!std::isfinite(value))
    {
        out += u"null";
        return;
    }
    // The general format at precision 15, as printf's "%.15g" but free of
    // the locale: correctly rounded to 15 significant digits, trailing
    // zeros dropped, exponent notation exactly for decimal exponents below
    // -4 or above 14, with a signed exponent of at least two digits. Only
    // the exponent letter differs from the stored form.
    char buffer[32];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    std::string_view text(buffer, static_cast<size_t>(written.ptr - buffer));
    // The doubles nearest the top of the range round up past it at 15
    // digits, a text no reader can take back; they are written as the
    // largest 15-digit value below it instead.
    const bool negative = !text.empty() && text[0] == '-';
    if (text.substr(negative ? 1 : 0) == "1.79769313486232e+308")
        text = negative ? "-1.79769313486231e+308" : "1.79769313486231e+308";
    for (const char c : text)
        out.push_back(c == 'e' ? u'E' : static_cast<char16_t>(c));
}

namespace
{
bool IsNumberSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}
} // namespace

std::optional<double> ParseJsonNumber(std::u16string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsNumberSpace(text[begin]))
        ++begin;
    while (end > begin && IsNumberSpace(text[end - 1]))
        --end;

    // Check the grammar on the code units and copy it as ASCII for the
    // conversion, which would accept "inf" and "nan" on its own.
    std::string ascii;
    ascii.reserve(end - begin);
    size_t at = begin;
    bool negative = false;
    if (at < end && (text[at] == u'-' || text[at] == u'+'))
    {
        negative = text[at] == u'-';
        ++at;
    }
    int integerDigits = 0;
    int leadingZeros = 0;
    bool significant = false;
    while (at < end && IsAsciiDigit(text[at]))
    {
        if (text[at] != u'0')
            significant = true;
        if (significant)
            ++integerDigits;
        else
            ++leadingZeros;
        ascii.push_back(static_cast<char>(text[at++]));
    }
    int fractionDigits = 0;
    int fractionLeadingZeros = 0;
    if (at < end && text[at] == u'.')
    {
        ascii.push_back('.');
        ++at;
        while (at < end && IsAsciiDigit(text[at]))
        {
            if (text[at] != u'0')
                significant = true;
            else if (!significant)
                ++fractionLeadingZeros;
            ascii.push_back(static_cast<char>(text[at++]));
            ++fractionDigits;
        }
    }
    if (integerDigits + leadingZeros + fractionDigits == 0)
        return std::nullopt;
    int exponent = 0;
    if (at < end && (text[at] == u'e' || text[at] == u'E'))
    {
        ascii.push_back('e');
        ++at;
        bool negativeExponent = false;
        if (at < end && (text[at] == u'-' || text[at] == u'+'))
        {
            negativeExponent = text[at] == u'-';
            ascii.push_back(static_cast<char>(text[at++]));
        }
        size_t exponentDigits = 0;
        while (at < end && IsAsciiDigit(text[at]))
        {
            if (exponent < 100000)
                exponent = exponent * 10 + (text[at] - u'0');
            ascii.push_back(static_cast<char>(text[at++]));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (at != end)
        return std::nullopt;

    double value = 0.0;
    const std::from_chars_result read =
        std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, std::chars_format::general);
    if (read.ptr != ascii.data() + ascii.size())
        return std::nullopt;
    if (read.ec == std::errc::result_out_of_range)
    {
        // Out of range both ways: the decimal exponent of the first
        // significant digit tells a value too large (refused) from one too
        // small (read as 0).
        const int magnitude = exponent + (integerDigits > 0 ? integerDigits : -fractionLeadingZeros);
        if (magnitude > 0)
            return std::nullopt;
        value = 0.0;
    }
    else if (read.ec != std::errc())
    {
        return std::nullopt;
    }
    return negative ? -value : value;
}
} // namespace Game
