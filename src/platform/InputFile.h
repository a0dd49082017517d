// The one way input files and stdin are read: whole, bounded, and only from regular files
// (or a pipe on stdin), so /dev/zero, a FIFO or a directory given as a file is refused.
#pragma once
#include <cstddef>
#include <string>

// Save files are a few kilobytes and content files a few hundred; this is far above both.
inline constexpr size_t kMaxInputBytes = 16u << 20;

// Reads the regular file `path` whole into `text`. False with `error` set (valid UTF-8) when
// it is missing, not a regular file, larger than `cap` or unreadable. With `noFollow` a
// symbolic link at `path` itself is refused too.
bool ReadInputFile(const std::string& path, std::string& text, std::string& error, size_t cap = kMaxInputBytes,
                   bool noFollow = false);

// Reads an open descriptor to its end. With `regularOnly` anything but a regular file is
// refused; otherwise a pipe or a terminal is read as well (never a directory or a device).
// The descriptor stays open.
bool ReadInputFd(int fd, std::string& text, std::string& error, size_t cap = kMaxInputBytes, bool regularOnly = true);

// The stdin of a sub-command: a regular file or a pipe, at most `cap` bytes.
bool ReadStdin(std::string& text, std::string& error, size_t cap = kMaxInputBytes);
