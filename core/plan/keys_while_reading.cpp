#include "core/plan/keys_while_reading.h"

#include <system_error>

namespace plitvane {

namespace {

// Room that the keys of a large folder need at once, grown beyond as needed.
constexpr std::size_t kFirstNames = 4096;
constexpr std::size_t kFirstBytes = kFirstNames * 96;

}  // namespace

KeysWhileReading::KeysWhileReading(const NameCollation& collation)
    : m_collation(collation), m_keys(0, 0) {}

// The thread starts with the first whole batch: a small folder's sort makes its few keys
// itself, and is spared starting one.
bool KeysWhileReading::startThread() {
    m_keys = SortKeysAhead(kFirstNames, kFirstBytes);
    try {
        m_thread = std::thread([this] { makeKeys(); });
        return true;
    } catch (const std::system_error&) {
        return false;  // no thread to spare: the sort makes every key itself
    }
}

KeysWhileReading::~KeysWhileReading() {
    stop();
}

// The batches not begun are dropped: the sort makes their keys, on two threads, sooner than
// this one alone would.
void KeysWhileReading::stop() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.clear();
        m_finished = true;
    }
    m_handed.notify_one();
    m_thread.join();
}

void KeysWhileReading::add(std::string_view name) {
    if (m_noThread) {
        return;
    }
    m_filling.bytes += name;
    m_filling.ends.push_back(static_cast<std::uint32_t>(m_filling.bytes.size()));
    if (m_filling.ends.size() < kBatchNames) {
        return;
    }
    if (!m_thread.joinable() && !startThread()) {
        m_noThread = true;
        m_filling = {};
        return;
    }
    handOver();
}

void KeysWhileReading::handOver() {
    {
        const std::lock_guard lock(m_mutex);
        m_waiting.push_back(std::move(m_filling));
    }
    m_handed.notify_one();
    m_filling = {};
}

SortKeysAhead KeysWhileReading::finish() {
    stop();
    return std::move(m_keys);
}

// Takes the batches as they come until the reading is done.
void KeysWhileReading::makeKeys() {
    for (;;) {
        Batch batch;
        {
            std::unique_lock lock(m_mutex);
            m_handed.wait(lock, [this] { return m_finished || !m_waiting.empty(); });
            if (m_finished) {
                return;
            }
            batch = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        makeKeysOf(batch);
    }
}

void KeysWhileReading::makeKeysOf(const Batch& batch) {
    std::vector<std::string_view> names;
    names.reserve(batch.ends.size());
    std::uint32_t begin = 0;
    for (const std::uint32_t end : batch.ends) {
        names.push_back(std::string_view(batch.bytes).substr(begin, end - begin));
        begin = end;
    }
    m_collation.addKeys(names, m_keys);
}

}  // namespace plitvane
