// The scripting bridge's call paths against plain C++ calls.
//
// Invocation: ScriptingInvocation::Invoke of a managed method taking one
// int (argument list prepared once, result boxed by the runtime) against a
// direct virtual call of a C++ method of the same shape; the typed case is
// the same call through InvokeReturningInt, whose int comes back unboxed.
// Internal call: a managed wrapper calling its native function through its
// resolved slot against a call through a plain function pointer (read from
// a volatile so that the compiler cannot inline it either).

#include "Platform/Vorpex/ClassBuilder.h"
#include "Platform/Vorpex/InternalCallSlot.h"
#include "Platform/Vorpex/ObjectAllocation.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Nuvra
{
namespace
{
class BenchTarget : public System::Object
{
public:
    using VorpexBase = System::Object;
    int32_t Add(int32_t value)
    {
        m_Total += value;
        return m_Total;
    }
    int32_t m_Total = 0;

    static Vorpex::ScriptingClass* VorpexClass()
    {
        static Vorpex::ClassSlot slot;
        return Vorpex::EnsureClass(slot, {Vorpex::ClassKind::kReference, "Bench", "BenchTarget", "Bench.dll", 0},
                                   [](Vorpex::ScriptingClass* klass) {
                                       Vorpex::ClassBuilder<BenchTarget> builder(klass);
                                       builder.AddMethod<&BenchTarget::Add>("Add", Vorpex::kMethodPublic);
                                   });
    }
};

class VirtualTarget
{
public:
    virtual ~VirtualTarget() = default;
    virtual int32_t Add(int32_t value) = 0;
};

class VirtualTargetImpl final : public VirtualTarget
{
public:
    // Not inlined: the reference is a real call, as the invoker's is.
    __attribute__((noinline)) int32_t Add(int32_t value) override
    {
        m_Total += value;
        return m_Total;
    }
    int32_t m_Total = 0;
};

void InvokeDirectVirtual(benchmark::State& state)
{
    VirtualTargetImpl implementation;
    VirtualTarget* volatile target = &implementation;
    for (auto _ : state)
        benchmark::DoNotOptimize(target->Add(1));
}

void InvokeThroughBridge(benchmark::State& state)
{
    BenchTarget* target = Vorpex::New<BenchTarget>();
    ScriptingInvocation invocation(BenchTarget::VorpexClass(), "Add");
    invocation.m_Object = target;
    invocation.m_Arguments.AddInt(1);
    for (auto _ : state)
    {
        ScriptingObjectPtr exception = nullptr;
        benchmark::DoNotOptimize(invocation.Invoke(exception));
    }
    benchmark::DoNotOptimize(target->m_Total);
}

void InvokeTypedThroughBridge(benchmark::State& state)
{
    BenchTarget* target = Vorpex::New<BenchTarget>();
    ScriptingInvocation invocation(BenchTarget::VorpexClass(), "Add");
    invocation.m_Object = target;
    invocation.m_Arguments.AddInt(1);
    for (auto _ : state)
    {
        ScriptingObjectPtr exception = nullptr;
        benchmark::DoNotOptimize(invocation.InvokeReturningInt(exception));
    }
    benchmark::DoNotOptimize(target->m_Total);
}

int32_t g_NativeTotal = 0;
__attribute__((noinline)) int32_t NativeAdd(int32_t value)
{
    g_NativeTotal += value;
    return g_NativeTotal;
}

void CallFunctionPointer(benchmark::State& state)
{
    int32_t (*volatile function)(int32_t) = &NativeAdd;
    for (auto _ : state)
        benchmark::DoNotOptimize(function(1));
}

void CallCachedInternalCall(benchmark::State& state)
{
    RegisterInternalCall("Bench.Native::Add", &NativeAdd);
    using Wrapper = Vorpex::InternalCall<"Bench.Native::Add", int32_t(int32_t)>;
    Wrapper::Invoke(0); // resolves the slot once, outside the timing
    for (auto _ : state)
        benchmark::DoNotOptimize(Wrapper::Invoke(1));
}

BENCHMARK(InvokeDirectVirtual)->Name("Invoke1Arg/reference");
BENCHMARK(InvokeThroughBridge)->Name("Invoke1Arg/bridge");
BENCHMARK(InvokeTypedThroughBridge)->Name("Invoke1Arg/typed");
BENCHMARK(CallFunctionPointer)->Name("InternalCall/reference");
BENCHMARK(CallCachedInternalCall)->Name("InternalCall/bridge");
} // namespace
} // namespace Nuvra
