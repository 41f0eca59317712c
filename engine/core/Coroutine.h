#pragma once
// The one place that includes the coroutine header: libc++ 13 (the web build) still has it
// under <experimental/coroutine>.
#if __has_include(<coroutine>) && !defined(POPGRID_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace Engine::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace Engine::co
#else
#include <experimental/coroutine>
#if defined(__clang__)
// clang 14 warns at the first co_await of every file that the experimental header is deprecated;
// it is the only one that libc++ 13 has.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace Engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Engine::co
#endif
