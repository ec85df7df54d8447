#include "core/plan/list_order.h"

#include <algorithm>
#include <tuple>

#include "core/two_halves.h"

namespace plitvane {

namespace {

// A file's key in the order; one that cannot be read sorts after every other.
struct OrderKey {
    bool unreadable = false;
    std::int64_t major = 0;
    std::int64_t minor = 0;

    friend bool operator<(const OrderKey& a, const OrderKey& b) {
        return std::tie(a.unreadable, a.major, a.minor) < std::tie(b.unreadable, b.major, b.minor);
    }
};

OrderKey keyOf(const Result<ListedFileFacts>& facts, ListOrder order) {
    if (!facts) {
        return {.unreadable = true};
    }
    switch (order) {
        case ListOrder::Size:
            return {.major = facts->size};
        case ListOrder::Taken:
            return {.major = facts->taken.value_or(facts->modifiedLocal),
                    .minor = facts->taken ? 0 : facts->modifiedNanoseconds};
        case ListOrder::Name:
        case ListOrder::Modified:
            break;
    }
    return {.major = facts->modifiedSeconds, .minor = facts->modifiedNanoseconds};
}

// What the order knows of one file: its key, and whether the order by date taken found none.
struct ReadKey {
    OrderKey key;
    bool undated = false;
};

// A file's facts are a wait on the file system (an open and a read of its header where the
// date taken is asked for): on a long list a second thread reads the second half meanwhile.
constexpr std::size_t kFilesWorthASecondThread = 512;

std::vector<ReadKey> readKeys(const std::vector<std::string>& names, ListOrder order,
                              const ReadListedFacts& facts) {
    const bool byTaken = order == ListOrder::Taken;
    std::vector<ReadKey> keys(names.size());
    inTwoHalves(names.size(), kFilesWorthASecondThread,
                [&](std::size_t begin, std::size_t end, bool) {
                    for (std::size_t i = begin; i < end; ++i) {
                        const Result<ListedFileFacts> read = facts(names[i], byTaken);
                        keys[i] = {keyOf(read, order), byTaken && (!read || !read->taken)};
                    }
                });
    return keys;
}

}  // namespace

std::vector<std::string> orderListed(std::vector<std::string>& names, const NumberingChoice& choice,
                                     const ReadListedFacts& facts) {
    std::vector<std::string> undated;
    if (choice.order != ListOrder::Name) {
        const std::vector<ReadKey> keys = readKeys(names, choice.order, facts);
        std::vector<std::pair<OrderKey, std::string>> keyed;
        keyed.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (keys[i].undated) {
                undated.push_back(names[i]);
            }
            keyed.emplace_back(keys[i].key, std::move(names[i]));
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < names.size(); ++i) {
            names[i] = std::move(keyed[i].second);
        }
    }
    if (choice.reverse) {
        std::reverse(names.begin(), names.end());
    }
    return undated;
}

}  // namespace plitvane
