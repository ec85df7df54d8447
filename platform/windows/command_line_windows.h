#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plitvane {

/// The arguments of a Windows command line, the program's name first, split by the rules of
/// the shell's own splitter: white space between arguments, quotes around any part of one,
/// backslashes literal but before a quote, where each pair gives one and an odd one makes the
/// quote literal; after a closing quote, a quote gives a literal one and ends the quoting. The
/// name is taken whole up to its closing quote, or up to white space, and backslashes in it are
/// kept. Made here rather than asked of the shell, whose library would start the window system
/// in every run of the command line.
std::vector<std::wstring> splitCommandLine(std::wstring_view line);

}  // namespace plitvane
