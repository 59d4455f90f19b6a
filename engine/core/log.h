#pragma once
#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

// The engine's diagnostic log: every line goes to standard error and into a
// buffer that the automation console drains with `log`. The buffer keeps the
// last 20,000 lines in storage it keeps, so logging in a ride allocates
// nothing (log_printf formats lines up to 511 bytes on the stack).
void log_line(std::string_view line);
void log_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::vector<std::string> drain_log();
void set_log_echo(bool echo_to_stderr);

// Unrecoverable programming error (for example an absent reference being
// dereferenced): says what happened and aborts.
[[noreturn]] void fatal(const char* what);

std::string str_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace nw
