#pragma once
// The class library's exceptions that native code raises by name: null
// references, bad arguments and indices, invalid operations and casts,
// missing internal calls, security refusals.
//
//   RaiseException(ScriptingClassFromName(ScriptingCoreLibraryImage(), "System", "ArgumentException"), "bad");
//
// They register with the core library (RegisterCoreLibraryClasses), so a
// look-up by namespace and name finds them from the start.

#include "Platform/Vorpex/ManagedException.h"

namespace System
{
class NullReferenceException : public SystemException
{
    VORPEX_CLASS(NullReferenceException, SystemException)
};

class ArgumentException : public SystemException
{
    VORPEX_CLASS(ArgumentException, SystemException)
    String* m_ParamName;
};

class ArgumentOutOfRangeException : public ArgumentException
{
    VORPEX_CLASS(ArgumentOutOfRangeException, ArgumentException)
};

class ArgumentNullException : public ArgumentException
{
    VORPEX_CLASS(ArgumentNullException, ArgumentException)
};

class IndexOutOfRangeException : public SystemException
{
    VORPEX_CLASS(IndexOutOfRangeException, SystemException)
};

class InvalidOperationException : public SystemException
{
    VORPEX_CLASS(InvalidOperationException, SystemException)
};

class InvalidCastException : public SystemException
{
    VORPEX_CLASS(InvalidCastException, SystemException)
};

class MemberAccessException : public SystemException
{
    VORPEX_CLASS(MemberAccessException, SystemException)
};

class MissingMemberException : public MemberAccessException
{
    VORPEX_CLASS(MissingMemberException, MemberAccessException)
};

class MissingMethodException : public MissingMemberException
{
    VORPEX_CLASS(MissingMethodException, MissingMemberException)
};

class NotImplementedException : public SystemException
{
    VORPEX_CLASS(NotImplementedException, SystemException)
};

// An operation the object does not offer at all (a one-shot enumerator's
// Reset).
class NotSupportedException : public SystemException
{
    VORPEX_CLASS(NotSupportedException, SystemException)
};

// A composite format text that does not parse or names a missing argument.
class FormatException : public SystemException
{
    VORPEX_CLASS(FormatException, SystemException)
};
} // namespace System

namespace System::Collections::Generic
{
// A keyed collection asked for a key it does not hold.
class KeyNotFoundException : public SystemException
{
    VORPEX_CLASS(KeyNotFoundException, SystemException)
};
} // namespace System::Collections::Generic

namespace System::Security
{
class SecurityException : public SystemException
{
    VORPEX_CLASS(SecurityException, SystemException)
};
} // namespace System::Security

namespace Nuvra::Vorpex
{
void RegisterSystemExceptionClasses();
} // namespace Nuvra::Vorpex
