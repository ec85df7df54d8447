#include "core/errors.h"

#include <string>

#include "core/messages/message_catalogue.h"

namespace plitvane {

namespace {

class FileErrorCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "plitvane-file"; }
    // Message ids: errorText shows them in the front end's language.
    std::string message(int condition) const override {
        switch (static_cast<FileError>(condition)) {
            case FileError::NotRegularFile:
                return std::string(marked("not a regular file"));
            case FileError::ChangedWhileCopied:
                return std::string(marked("the file changed while it was copied"));
            case FileError::NotTheSameFile:
                return std::string(marked("another file stands there"));
        }
        return "unknown file error";
    }
};

}  // namespace

const std::error_category& fileErrorCategory() {
    static const FileErrorCategory category;
    return category;
}

}  // namespace plitvane
