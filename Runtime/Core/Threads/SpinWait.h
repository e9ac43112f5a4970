#pragma once
// SpinWaitHint: tells the processor that the calling thread is in a busy
// loop (the x86 `pause` instruction), so a sibling hyper-thread gets the
// core's resources and the loop's exit does not flush the pipeline.
//
//   while (!IsReady())
//       SpinWaitHint();

namespace Nuvra
{
inline void SpinWaitHint()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield" ::: "memory");
#endif
}
} // namespace Nuvra
