// quoted.h - a name or a piece of text from outside (a file name, a command-line word, a
// piece of a script line) as a message on standard error shows it.
//
// Usage: std::fprintf(stderr, "cannot write %s: %s\n", QuoteForMessage(name).c_str(), why).
// Allocates the quoted text; for messages, never in the program's loops.
#pragma once

#include <string>
#include <string_view>

// In double quotes (or the quote given), at most 60 characters (then "..."), and each byte
// of a control character, an invisible format character or what is not UTF-8 as \xNN, so
// that no name can flood a terminal or drive it.
std::string QuoteForMessage(std::string_view text, char quote = '"');
// A file's or a folder's name quoted in the same way, but whole, however long.
std::string QuoteName(std::string_view name);
