#pragma once
// InternedString: a counted handle to an immutable text, one pointer wide.
// Texts of the common string table are not copied: the handle points into
// the table and counts nothing. Other texts live in one heap block behind a
// 64-bit header (reference count in the low 48 bits, the block's memory
// label in the high 16), shared by every copy of the handle.
//
//   InternedString name;
//   name.Assign("m_Speed", kMemString);   // allocates: not a common text
//   InternedString copy(name);            // shares the block
//   name.Assign("int", kMemString);       // points into the table, no block
//
// Copies and releases of handles to the same block may happen on several
// threads at once; one handle must not be written by two threads.

#include "Runtime/Core/Memory/MemLabel.h"

namespace Nuvra
{
class InternedString
{
public:
    // The empty text of the common table.
    InternedString();
    InternedString(const char* text, MemLabel label);
    InternedString(const InternedString& other);
    InternedString& operator=(const InternedString& other);
    ~InternedString();

    // Takes text from the common table when it is there, else a new block of the label.
    void Assign(const char* text, MemLabel label);
    // Shares the other handle's text.
    void CopyFrom(const InternedString& other);
    // Drops the text and points at the common table's empty text.
    void ResetToEmpty();

    const char* c_str() const { return m_Text; }
    bool empty() const { return m_Text[0] == 0; }

private:
    void Release();

    const char* m_Text;
};
} // namespace Nuvra
