#pragma once
// The readers of the run's text tables over a table's UTF-8 text: int rows,
// float rows of a section, labels and the second-field column. Each returns
// a new managed result; a fault raises the number parser's managed error
// (System.FormatException for an empty or non-numeric field,
// System.OverflowException beyond 32 bits) or, for a labels line without a
// space, System.ArgumentOutOfRangeException. Numbers never depend on the
// process locale.
//
//   RowList* rows = TableReaders::ReadRows("a 3 4 5\nb 6");          // (3, 4, 5), (6)
//   RowList* hard = TableReaders::ReadSectionRows(text, "D2");
//   IntList* firsts = TableReaders::FirstColumn(rows);               // an empty row raises the index error

#include "Platform/Vorpex/ManagedArray.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>
#include <string_view>

namespace System
{
class String;
}

namespace Game::TableReaders
{
using IntArray = System::ArrayOf<int32_t>;
using FloatArray = System::ArrayOf<float>;
using RowList = System::Collections::Generic::List<IntArray*>;
using FloatRowList = System::Collections::Generic::List<FloatArray*>;
using IntList = System::Collections::Generic::List<int32_t>;
using LabelList = System::Collections::Generic::List<System::String*>;

RowList* ReadRows(std::string_view text);
RowList* ReadSectionRows(std::string_view text, std::string_view label);
FloatRowList* ReadSectionFloatRows(std::string_view text, std::string_view label);
LabelList* ReadLabels(std::string_view text);
IntArray* ReadColumn(std::string_view text);
// Element 0 of every row, in order; an empty row raises
// System.IndexOutOfRangeException.
IntList* FirstColumn(RowList* rows);

// One field as a decimal 32-bit int or a single-precision float: white
// space around it and a leading sign are accepted (and, for floats,
// digit-group commas before the point); raises as above.
int32_t ParseInt(std::string_view field);
float ParseFloat(std::string_view field);
} // namespace Game::TableReaders
