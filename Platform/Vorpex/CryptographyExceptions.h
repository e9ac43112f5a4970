#pragma once
// The class library's exceptions of the cipher and of file streams, which
// native code raises by name like the system exceptions.
//
//   RaiseException(System::Security::Cryptography::CryptographicException::VorpexClass(), "Padding is invalid ...");

#include "Platform/Vorpex/ManagedException.h"

namespace System::Security::Cryptography
{
// A cipher that cannot run: a key of the wrong size, damaged input or a
// padding that does not check after decryption.
class CryptographicException : public SystemException
{
    VORPEX_CLASS(CryptographicException, SystemException)
};
} // namespace System::Security::Cryptography

namespace System::IO
{
// A file that cannot be opened, read or written.
class IOException : public SystemException
{
    VORPEX_CLASS(IOException, SystemException)
};
} // namespace System::IO
