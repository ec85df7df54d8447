#include "core/plan/list_order.h"

#include <algorithm>
#include <tuple>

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

OrderKey keyOf(const Result<FileIdentity>& facts, ListOrder order) {
    if (!facts) {
        return {.unreadable = true};
    }
    if (order == ListOrder::Size) {
        return {.major = facts->size};
    }
    return {.major = facts->modifiedSeconds, .minor = facts->modifiedNanoseconds};
}

}  // namespace

void orderListed(std::vector<std::string>& names, const NumberingChoice& choice,
                 const ListedFileFacts& facts) {
    if (choice.order != ListOrder::Name) {
        std::vector<std::pair<OrderKey, std::string>> keyed;
        keyed.reserve(names.size());
        for (std::string& name : names) {
            keyed.emplace_back(keyOf(facts(name), choice.order), std::move(name));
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
}

}  // namespace plitvane
