#pragma once
// UTF16String: a 16-bit text buffer for the text and GUI code. It owns its
// code units (label "UTF16String") or borrows another string's characters,
// such as a managed string's; a borrowing UTF16String must not outlive the
// string it borrows from.
//
//   UTF16String text("Grüße");               // owned, converted from UTF-8
//   for (int32_t i = 0; i < text.GetLength(); ++i) Draw(text.GetText()[i]);

#include <cstdint>

namespace Nuvra
{
class UTF16String
{
public:
    UTF16String() = default;
    // Converted from a zero-terminated UTF-8 text. Text that is not valid
    // UTF-8 gives length 0.
    explicit UTF16String(const char* utf8);
    UTF16String(const UTF16String& other);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String();

    // Refers to characters owned elsewhere (a managed string's) without
    // copying them; null or empty characters give an empty string.
    void BorrowFrom(const char16_t* characters, int32_t count);

    const char16_t* GetText() const { return m_Text; }
    int32_t GetLength() const { return m_Length; }
    bool OwnsData() const { return m_OwnsData; }

private:
    void CopyFrom(const UTF16String& other);
    void FreeOwned();

    char16_t* m_Text = nullptr;
    int32_t m_Length = 0;
    bool m_OwnsData = false;
};
} // namespace Nuvra
