#pragma once
// File-system steps of the desktop store, kept apart from the database code.
// All return false / an empty string on failure with errno describing why.
#include <string>

namespace nw::store_files {

// The directory part of a path ("." when there is none).
std::string parent_dir(const std::string& path);
// Creates the directory and any missing parents, each new one with mode 0700.
bool make_dirs(const std::string& dir);
bool exists(const std::string& path);
// Creates an empty file readable and writable by the owner only (0600, not
// left to the umask), and makes its directory entry durable. False (errno
// EEXIST) if it already exists.
bool create_private_file(const std::string& path);
// Takes group and other permissions off an existing file we own (a missing
// file is fine). False when the mode could not be changed.
bool make_private(const std::string& path);
// Moves a damaged file (and its journal or WAL) aside to
// "<path>.damaged-<YYYYmmdd-HHMMSS>" in local time, adding "-2", "-3"... when
// that name is taken, never replacing an existing file. Returns the new name.
std::string move_aside(const std::string& path);

}  // namespace nw::store_files
