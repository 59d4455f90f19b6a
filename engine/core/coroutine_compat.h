#pragma once
// One place that knows where the coroutine library lives: the desktop's
// libstdc++ has <coroutine>, the browser toolchain's libc++ 14 only has the
// experimental header.
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
#include <experimental/coroutine>
namespace nw::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace nw::coro
#else
#include <coroutine>
namespace nw::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace nw::coro
#endif
