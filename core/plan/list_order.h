#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/file_identity.h"
#include "core/result.h"
#include "names/compose_new_name.h"

namespace plitvane {

/// What the order reads of a listed file: its size and the time of its last change.
using ListedFileFacts = std::function<Result<FileIdentity>(const std::string& name)>;

/// Puts `names`, in the order of names, in the order that `choice` asks for: by the time of the
/// last change or by size, equal ones in the order of their names, and the files that cannot
/// be read after the rest; "reverse" turns the whole order round. The order of names needs
/// no facts.
void orderListed(std::vector<std::string>& names, const NumberingChoice& choice,
                 const ListedFileFacts& facts);

}  // namespace plitvane
