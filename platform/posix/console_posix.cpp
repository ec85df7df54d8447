#include "platform/console.h"

#include <csignal>

namespace plitvane {

std::vector<std::string> commandArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

void prepareStandardStreams() {}

void keepGoingWhenOutputCloses() {
    std::signal(SIGPIPE, SIG_IGN);
}

void writeText(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

}  // namespace plitvane
