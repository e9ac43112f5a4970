#pragma once
// The values the analytics client moves around: event parameters, the
// collector's answers and archive lines. A value is null, a bool, a float
// (what the client writes), a double (what the reader gives for numbers),
// a single character, a text, a list or a table. Tables keep their entries
// in insertion order, so a batch body and an archive line come out the same
// on every run. Lists and tables are shared, not copied, the way the queue
// holds an event's table.
//
//   AnalyticsTablePtr table = MakeAnalyticsTable();
//   table->Set("event_id", AnalyticsValue::Text("boss"));
//   table->Find("event_id")->text;   // "boss"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Game
{
struct AnalyticsValue;
class AnalyticsTable;
using AnalyticsList = std::vector<AnalyticsValue>;
using AnalyticsListPtr = std::shared_ptr<AnalyticsList>;
using AnalyticsTablePtr = std::shared_ptr<AnalyticsTable>;

struct AnalyticsValue
{
    enum class Kind
    {
        Null,
        Bool,
        Float,
        Double,
        Char,
        Text,
        List,
        Table,
    };
    Kind kind = Kind::Null;
    bool boolean = false;
    float single = 0.0f;
    double number = 0.0;
    char character = 0;
    std::string text;
    AnalyticsListPtr list;
    AnalyticsTablePtr table;

    static AnalyticsValue Null() { return {}; }
    static AnalyticsValue Bool(bool value);
    static AnalyticsValue Float(float value);
    static AnalyticsValue Double(double value);
    static AnalyticsValue Char(char value);
    static AnalyticsValue Text(std::string value);
    static AnalyticsValue List(AnalyticsListPtr value);
    static AnalyticsValue Table(AnalyticsTablePtr value);

    bool IsNull() const { return kind == Kind::Null; }
    // The value's ordinary text conversion: a text as itself, a character
    // as its one-letter text, numbers in the runtime's default form, bools
    // as "True"/"False", null as the empty text.
    std::string ToText() const;
};

class AnalyticsTable
{
public:
    using Entry = std::pair<std::string, AnalyticsValue>;

    // A repeated key replaces the value in the first entry's position.
    void Set(std::string_view key, AnalyticsValue value);
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    const AnalyticsValue* Find(std::string_view key) const;
    AnalyticsValue* Find(std::string_view key);
    const std::vector<Entry>& Entries() const { return m_Entries; }
    size_t Count() const { return m_Entries.size(); }

private:
    std::vector<Entry> m_Entries;
};

inline AnalyticsTablePtr MakeAnalyticsTable()
{
    return std::make_shared<AnalyticsTable>();
}

// The runtime's default float-to-text conversion: seven significant
// digits, no trailing zeros, exponent form "1E+10" for large and small
// magnitudes.
std::string FloatToText(float value);
std::string DoubleToText(double value);
} // namespace Game
