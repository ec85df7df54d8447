#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/messages/language_choice.h"

namespace plitvane {

// The command line's side of the console, on each system.

/// The program's arguments after its name, as the system gave them: bytes on POSIX; on Windows
/// from the wide command line, in WTF-8, so that any name survives.
std::vector<std::string> commandArguments(int argc, char** argv);

/// Makes the standard streams carry the program's bytes as they are (on Windows: no "\r\n"
/// for "\n", no code page).
void prepareStandardStreams();

/// Makes writes to a closed output (a pipe whose reader is gone) fail instead of ending the
/// process, so that a run is never cut off halfway by its output.
void keepGoingWhenOutputCloses();

/// Writes UTF-8 `text` to `stream` (stdout or stderr): to a console as its characters; to a
/// pipe or a file as its bytes, on Windows in the console's code page where the program runs in
/// a console (as Windows programs write redirected output), in UTF-8 where it runs in none or
/// where the environment sets PLITVANE_UTF8. Standard output may hold it back until
/// `finishStandardOutput`. Once a request to stop came, output that cannot be written within a
/// second is given up.
void writeText(std::FILE* stream, std::string_view text);

/// Writes `bytes` to `stream` as they are, on every system and whatever the console: output
/// for programs, such as NUL-separated names.
void writeBytes(std::FILE* stream, std::string_view bytes);

/// Whether standard output is a terminal (a console) that a person reads, not a pipe or a file
/// that a script does.
bool outputIsTerminal();

/// What the environment says about the language of messages (core/messages/language_choice.h);
/// on Windows also the user's language of the system.
LocaleSettings userLocaleSettings();

/// Writes out what standard output holds back; why output was lost, if it was.
std::error_code finishStandardOutput();

}  // namespace plitvane
