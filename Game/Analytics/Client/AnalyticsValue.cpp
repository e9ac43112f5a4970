/*
 * Builds the analytics client's tagged values, turns them into text and looks after the tables
 * that hold them. Each factory starts from a null value and sets the kind plus the one field that
 * goes with it; ToText then reads just the field the kind names. Both number conversions share one
 * formatter and differ in their digit count. A table is a plain vector of entries searched from
 * the front, which keeps insertion order at the price of a linear lookup.
 */
#include "Game/Analytics/Client/AnalyticsValue.h"

#include <cmath>
#include <cstdio>

namespace Game
{
AnalyticsValue AnalyticsValue::Bool(bool value)
{
    AnalyticsValue v;
    v.kind = Kind::Bool;
    v.boolean = value;
    return v;
}

AnalyticsValue AnalyticsValue::Float(float value)
{
    AnalyticsValue v;
    v.kind = Kind::Float;
    v.single = value;
    return v;
}

AnalyticsValue AnalyticsValue::Double(double value)
{
    AnalyticsValue v;
    v.kind = Kind::Double;
    v.number = value;
    return v;
}

AnalyticsValue AnalyticsValue::Char(char value)
{
    AnalyticsValue v;
    v.kind = Kind::Char;
    v.character = value;
    return v;
}

AnalyticsValue AnalyticsValue::Text(std::string value)
{
    AnalyticsValue v;
    v.kind = Kind::Text;
    v.text = std::move(value);
    return v;
}

// A null pointer still gives a value of kind List, for which IsNull is false, so the kind alone
// does not prove there is a list to follow.
AnalyticsValue AnalyticsValue::List(AnalyticsListPtr value)
{
    AnalyticsValue v;
    v.kind = Kind::List;
    v.list = std::move(value);
    return v;
}

AnalyticsValue AnalyticsValue::Table(AnalyticsTablePtr value)
{
    AnalyticsValue v;
    v.kind = Kind::Table;
    v.table = std::move(value);
    return v;
}

namespace
{
// "%.*G" leaves the exponent with at least two digits and a sign, which is
// the runtime's form; only the zeros after the point need trimming.
std::string GeneralText(double value, int digits)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[48];
    std::snprintf(buffer, sizeof(buffer), "%.*G", digits, value);
    std::string text = buffer;
    // The exponent is set aside so that trimming cannot eat its zeros: 1.5E+10 splits into 1.5 and
    // E+10. Without an exponent, find gives npos and the whole text is the mantissa.
    const size_t exponent = text.find('E');
    std::string mantissa = text.substr(0, exponent);
    const std::string tail = exponent == std::string::npos ? std::string() : text.substr(exponent);
    if (mantissa.find('.') != std::string::npos)
    {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.pop_back();
    }
    if (mantissa == "-0")
        mantissa = "0";
    return mantissa + tail;
}
} // namespace

std::string FloatToText(float value)
{
    // Widening 0.1f gives about 0.10000000149; rounding to seven digits brings back 0.1.
    return GeneralText(static_cast<double>(value), 7);
}

std::string DoubleToText(double value)
{
    return GeneralText(value, 15);
}

std::string AnalyticsValue::ToText() const
{
    switch (kind)
    {
        case Kind::Null: return std::string();
        case Kind::Bool: return boolean ? "True" : "False";
        case Kind::Float: return FloatToText(single);
        case Kind::Double: return DoubleToText(number);
        case Kind::Char: return std::string(1, character);
        case Kind::Text: return text;
        case Kind::List: return "List";
        case Kind::Table: return "Hashtable";
    }
    return std::string();
}

void AnalyticsTable::Set(std::string_view key, AnalyticsValue value)
{
    if (AnalyticsValue* existing = Find(key))
    {
        *existing = std::move(value);
        return;
    }
    // Appending can move the entries, so pointers obtained from Find do not outlive the adding of
    // a new key.
    m_Entries.emplace_back(std::string(key), std::move(value));
}

const AnalyticsValue* AnalyticsTable::Find(std::string_view key) const
{
    for (const Entry& entry : m_Entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

AnalyticsValue* AnalyticsTable::Find(std::string_view key)
{
    for (Entry& entry : m_Entries)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}
} // namespace Game
