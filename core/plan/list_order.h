#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/result.h"
#include "names/compose_new_name.h"

namespace plitvane {

/// What the order reads of a listed file. Times of the calendar are numbers YYYYMMDDhhmmss in
/// local time, as a camera writes when it took a photo.
struct ListedFileFacts {
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;  // since 1970, UTC
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t modifiedLocal = 0;     // the same time on the local calendar
    std::optional<std::int64_t> taken;  // a photo's EXIF date, where it has one
};

/// The number YYYYMMDDhhmmss of a moment on the calendar, as ListedFileFacts keeps times.
constexpr std::int64_t calendarNumber(std::int64_t year, std::int64_t month, std::int64_t day,
                                      std::int64_t hour, std::int64_t minute, std::int64_t second) {
    return ((((year * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

/// Reads the facts of the listed file `name`; `withTaken` where the photo's date is wanted,
/// which costs a read of its header. Called from two threads at once on a long list.
using ReadListedFacts =
    std::function<Result<ListedFileFacts>(const std::string& name, bool withTaken)>;

/// Puts `names`, in the order of names, in the order that `choice` asks for: by the time of the
/// last change, by size, or by when a photo was taken (one without that date by the time of
/// its last change, on the same local calendar); equal ones in the order of their names, and
/// files that cannot be read after the rest; "reverse" turns the whole order round. The order
/// of names reads nothing. Returns the files that the order by date taken found no date in.
std::vector<std::string> orderListed(std::vector<std::string>& names, const NumberingChoice& choice,
                                     const ReadListedFacts& facts);

}  // namespace plitvane
