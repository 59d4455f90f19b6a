#pragma once
#include <cstdarg>
#include <string>
#include <vector>

namespace nw {

// The engine's diagnostic log: every line goes to standard error and into a
// buffer that the automation console drains with `log`.
void log_line(const std::string& line);
void log_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::vector<std::string> drain_log();
void set_log_echo(bool echo_to_stderr);

// Unrecoverable programming error (for example an absent reference being
// dereferenced): says what happened and aborts.
[[noreturn]] void fatal(const char* what);

std::string str_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace nw
