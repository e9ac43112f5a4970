#pragma once
// FontCharacterTable: the characters a font has rendered at sizes and styles
// other than its defaults (and every character from 256 up), kept sorted by
// (index, size, style) so a look-up is a binary search. Characters below 256
// at the default size and style live in the font's direct table instead.
//
//   FontCharacterTable<CharacterInfo> table;
//   auto [position, inserted] = table.Insert(info);    // an existing key stays
//   auto found = table.Find(FontCharacterKey{'A', 12, 0});
//   if (found != table.end()) Use(*found);
//
// The record is the font's character record; the table needs only its
// m_Index (unsigned), m_Size (signed) and m_Style (a code compared unsigned).

#include "Runtime/Core/Memory/STLAllocator.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

namespace Nuvra
{
struct FontCharacterKey
{
    uint32_t m_Index;
    int32_t m_Size;
    uint32_t m_Style;

    friend bool operator<(const FontCharacterKey& a, const FontCharacterKey& b)
    {
        return std::tie(a.m_Index, a.m_Size, a.m_Style) < std::tie(b.m_Index, b.m_Size, b.m_Style);
    }
};

template <class Record> FontCharacterKey GetFontCharacterKey(const Record& record)
{
    return FontCharacterKey{record.m_Index, record.m_Size, static_cast<uint32_t>(record.m_Style)};
}

template <class Record> class FontCharacterTable
{
public:
    using Storage = std::vector<Record, STLAllocator<Record, kMemFont>>;
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    // The record with the key, or end().
    iterator Find(const FontCharacterKey& key)
    {
        const iterator position = LowerBound(key);
        if (position != m_Records.end() && !(key < GetFontCharacterKey(*position)))
            return position;
        return m_Records.end();
    }
    const_iterator Find(const FontCharacterKey& key) const { return const_cast<FontCharacterTable*>(this)->Find(key); }

    // Inserts the record at its place in the order and returns (position,
    // true); when its key is present already, returns that record's position
    // and false and leaves the table as it was.
    std::pair<iterator, bool> Insert(const Record& record)
    {
        const FontCharacterKey key = GetFontCharacterKey(record);
        const iterator position = LowerBound(key);
        if (position != m_Records.end() && !(key < GetFontCharacterKey(*position)))
            return {position, false};
        return {m_Records.insert(position, record), true};
    }

    size_t size() const { return m_Records.size(); }
    bool empty() const { return m_Records.empty(); }
    void clear() { m_Records.clear(); }
    iterator begin() { return m_Records.begin(); }
    iterator end() { return m_Records.end(); }
    const_iterator begin() const { return m_Records.begin(); }
    const_iterator end() const { return m_Records.end(); }

private:
    iterator LowerBound(const FontCharacterKey& key)
    {
        return std::lower_bound(m_Records.begin(), m_Records.end(), key,
                                [](const Record& record, const FontCharacterKey& wanted) {
                                    return GetFontCharacterKey(record) < wanted;
                                });
    }

    Storage m_Records;
};
} // namespace Nuvra
