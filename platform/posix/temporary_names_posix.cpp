/*
 * Hands over the process id with a counter raised beforehand, so numbering starts at 1.
 */
#include "platform/posix/temporary_names_posix.h"

#include "core/plan/temporary_name.h"

namespace plitvane {

std::string TemporaryNames::next() {
    return temporaryName(static_cast<std::uint64_t>(m_calls.processId()), ++m_count);
}

}  // namespace plitvane
