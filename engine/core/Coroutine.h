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
namespace Engine::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace Engine::co
#endif
