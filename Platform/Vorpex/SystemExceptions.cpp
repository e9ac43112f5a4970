#include "Platform/Vorpex/SystemExceptions.h"

#include "Platform/Vorpex/CryptographyExceptions.h"

#include "Platform/Vorpex/ManagedList.h"
#include "Platform/Vorpex/ScriptingImage.h"

namespace Nuvra::Vorpex
{
void RegisterSystemExceptionClasses()
{
    System::NullReferenceException::VorpexClass();
    System::ArgumentException::VorpexClass();
    System::ArgumentOutOfRangeException::VorpexClass();
    System::ArgumentNullException::VorpexClass();
    System::IndexOutOfRangeException::VorpexClass();
    System::InvalidOperationException::VorpexClass();
    System::InvalidCastException::VorpexClass();
    System::MemberAccessException::VorpexClass();
    System::MissingMemberException::VorpexClass();
    System::MissingMethodException::VorpexClass();
    System::Security::SecurityException::VorpexClass();
    System::Security::Cryptography::CryptographicException::VorpexClass();
    System::IO::IOException::VorpexClass();
    System::NotImplementedException::VorpexClass();
    System::NotSupportedException::VorpexClass();
    System::FormatException::VorpexClass();
    System::Collections::Generic::KeyNotFoundException::VorpexClass();
}

void RaiseListIndexOutOfRange()
{
    RaiseException(System::ArgumentOutOfRangeException::VorpexClass(),
                   "Index was out of range. Must be non-negative and less than the size of the collection.");
}
} // namespace Nuvra::Vorpex

namespace System
{
constexpr uint32_t kExceptionFlags = Nuvra::Vorpex::kTypeAttributePublic | Nuvra::Vorpex::kTypeAttributeSerializable;

VORPEX_BEGIN_CLASS(NullReferenceException, "System", "NullReferenceException", kCoreLibraryImageName, kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ArgumentException, "System", "ArgumentException", kCoreLibraryImageName, kExceptionFlags)
    VORPEX_FIELD(m_ParamName, kFieldPrivate)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ArgumentOutOfRangeException, "System", "ArgumentOutOfRangeException", kCoreLibraryImageName,
                   kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(ArgumentNullException, "System", "ArgumentNullException", kCoreLibraryImageName, kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(IndexOutOfRangeException, "System", "IndexOutOfRangeException", kCoreLibraryImageName,
                   kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(InvalidOperationException, "System", "InvalidOperationException", kCoreLibraryImageName,
                   kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(FormatException, "System", "FormatException", kCoreLibraryImageName, kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(InvalidCastException, "System", "InvalidCastException", kCoreLibraryImageName, kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(MemberAccessException, "System", "MemberAccessException", kCoreLibraryImageName, kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(MissingMemberException, "System", "MissingMemberException", kCoreLibraryImageName, kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(MissingMethodException, "System", "MissingMethodException", kCoreLibraryImageName, kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(NotImplementedException, "System", "NotImplementedException", kCoreLibraryImageName, kExceptionFlags)
VORPEX_END_CLASS()

VORPEX_BEGIN_CLASS(NotSupportedException, "System", "NotSupportedException", kCoreLibraryImageName, kExceptionFlags)
VORPEX_END_CLASS()
} // namespace System

namespace System::Collections::Generic
{
VORPEX_BEGIN_CLASS(KeyNotFoundException, "System.Collections.Generic", "KeyNotFoundException", kCoreLibraryImageName,
                   System::kExceptionFlags)
VORPEX_END_CLASS()
} // namespace System::Collections::Generic

namespace System::Security
{
VORPEX_BEGIN_CLASS(SecurityException, "System.Security", "SecurityException", kCoreLibraryImageName,
                   System::kExceptionFlags)
VORPEX_END_CLASS()
} // namespace System::Security

namespace System::Security::Cryptography
{
VORPEX_BEGIN_CLASS(CryptographicException, "System.Security.Cryptography", "CryptographicException",
                   kCoreLibraryImageName, System::kExceptionFlags)
VORPEX_END_CLASS()
} // namespace System::Security::Cryptography

namespace System::IO
{
VORPEX_BEGIN_CLASS(IOException, "System.IO", "IOException", kCoreLibraryImageName, System::kExceptionFlags)
VORPEX_END_CLASS()
} // namespace System::IO
