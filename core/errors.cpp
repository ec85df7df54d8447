#include "core/errors.h"

#include <string>

namespace plitvane {

namespace {

class FileErrorCategory final : public std::error_category {
  public:
    const char* name() const noexcept override { return "plitvane-file"; }
    std::string message(int condition) const override {
        switch (static_cast<FileError>(condition)) {
            case FileError::NotRegularFile:
                return "not a regular file";
            case FileError::ChangedWhileCopied:
                return "the file changed while it was copied";
            case FileError::NotTheSameFile:
                return "another file stands there";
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
