#pragma once
// The numbers the runtime's metadata is made of: type codes (the element-type
// codes of the common language infrastructure, ECMA-335), and the attribute
// bits of types, fields and methods as that standard stores them.

#include <cstdint>

namespace Nuvra::Vorpex
{
enum TypeCode : int
{
    kTypeCodeVoid = 1,
    kTypeCodeBoolean = 2,
    kTypeCodeChar = 3,
    kTypeCodeSByte = 4,
    kTypeCodeByte = 5,
    kTypeCodeInt16 = 6,
    kTypeCodeUInt16 = 7,
    kTypeCodeInt32 = 8,
    kTypeCodeUInt32 = 9,
    kTypeCodeInt64 = 10,
    kTypeCodeUInt64 = 11,
    kTypeCodeSingle = 12,
    kTypeCodeDouble = 13,
    kTypeCodeString = 14,
    kTypeCodeValueType = 17,
    kTypeCodeClass = 18,
    kTypeCodeGenericParameter = 19,
    kTypeCodeArray = 20, // multi-dimensional
    kTypeCodeGenericInstance = 21,
    kTypeCodeIntPtr = 24,
    kTypeCodeUIntPtr = 25,
    kTypeCodeObject = 28,
    kTypeCodeSZArray = 29, // one-dimensional, zero-based
};

// Type attribute bits (ScriptingClassFlags).
enum TypeAttributes : uint32_t
{
    kTypeAttributePublic = 0x1,
    kTypeAttributeInterface = 0x20,
    kTypeAttributeAbstract = 0x80,
    kTypeAttributeSealed = 0x100,
    kTypeAttributeSerializable = 0x2000,
};

// Field attribute bits. The low three bits are the access; public is 6.
enum FieldAttributes : uint32_t
{
    kFieldPrivate = 0x1,
    kFieldFamily = 0x4,
    kFieldPublic = 0x6,
    kFieldAccessMask = 0x7,
    kFieldStatic = 0x10,
    kFieldInitOnly = 0x20,
    kFieldLiteral = 0x40,       // a constant; always static too
    kFieldNotSerialized = 0x80, // the NonSerialized marker
};

// Method attribute bits.
enum MethodAttributes : uint32_t
{
    kMethodPrivate = 0x1,
    kMethodFamily = 0x4,
    kMethodPublic = 0x6,
    kMethodStatic = 0x10,
    kMethodFinal = 0x20,
    kMethodVirtual = 0x40,
    kMethodAbstract = 0x400,
};

// Size of the object header every managed object starts with.
constexpr int kObjectHeaderSize = 16;
// Size of a managed reference stored in a field or an array element.
constexpr int kReferenceSize = 8;
} // namespace Nuvra::Vorpex
