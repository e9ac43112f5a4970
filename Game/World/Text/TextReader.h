#pragma once
// TextReader: reads lines, comma-separated records and key = value lines
// from the bytes of a text asset (UTF-8; an ill-formed or cut-off sequence
// reads as U+FFFD). The localisation table and the single-language texts
// are read with it.
//
//   TextReader* reader = TextReader::New(asset);
//   while (List<String*>* cells = reader->ReadCSV()) { ... }   // one list, reused
//   OrderedMap<String*, String*>* pairs = TextReader::New(bytes)->ReadDictionary();
//
// Records: bytes 0..31 are skipped before each one, so empty lines and
// CR LF pairs vanish between records. A double quote opens a quoted
// section (the field restarts after it) in which commas, doubled quotes
// and line breaks belong to the field; a break continues on the next line
// joined by the line-separator text. A record still inside quotes at the
// end of the data is dropped. A record ending with a comma has no empty
// last field. The escape text of every line becomes the line separator.

#include "Game/Core/Singletons/OrderedMap.h"
#include "Platform/Vorpex/ClassRegistration.h"
#include "Platform/Vorpex/ManagedList.h"

#include <cstdint>
#include <string>

namespace NuvraEngine
{
class TextAsset;
}

namespace Game
{
class TextReader : public System::Object
{
    VORPEX_CLASS(TextReader, System::Object)
public:
    using Cells = System::Collections::Generic::List<System::String*>;
    using Pairs = OrderedMap<System::String*, System::String*>;

    // Null bytes read as empty data.
    static TextReader* New(System::ArrayOf<uint8_t>* bytes);
    static TextReader* New(NuvraEngine::TextAsset* asset);

    bool get_canRead() const;
    // The text up to the next CR or LF (the position moves past that one
    // byte); with skipControl, bytes 0..31 are skipped first. Null at the
    // end of the data.
    System::String* ReadLine(bool skipControl);
    // The next record's cells in the shared list; null at the end of the
    // data (a record cut off inside quotes included).
    Cells* ReadCSV();
    // Every remaining line as key = value (see the file comment).
    Pairs* ReadDictionary();

    System::ArrayOf<uint8_t>* buffer;
    int32_t offset;
    Cells* cells;
    // The last line read ended at a CR: a LF right after it belongs to the
    // same break.
    bool afterReturn;

private:
    bool ReadLineUnits(bool skipControl, std::u16string& line);
};
} // namespace Game
