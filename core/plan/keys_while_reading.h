#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/plan/name_collation.h"
#include "core/plan/sort_keys_ahead.h"

namespace plitvane {

/// The sort keys of a folder's files, made on a thread of their own while the folder is read:
/// the reading hands each file's name over as it comes (`add`), and by the time it ends the keys
/// are made, for the list's sort to take (NameCollation::sort with keys ahead). Reading a folder
/// waits on the system and making keys is work of its own, so the two go side by side.
class KeysWhileReading {
  public:
    explicit KeysWhileReading(const NameCollation& collation);
    /// Waits for the thread, where `finish` was not called.
    ~KeysWhileReading();
    KeysWhileReading(const KeysWhileReading&) = delete;
    KeysWhileReading& operator=(const KeysWhileReading&) = delete;

    /// Hands `name` over; called by the reading thread alone.
    void add(std::string_view name);

    /// The keys of every name handed over, once they are all made; nothing is added after.
    /// Where no thread could be started, none was made.
    SortKeysAhead finish();

  private:
    // Names handed over together, end to end: a name costs no allocation of its own.
    struct Batch {
        std::string bytes;
        std::vector<std::uint32_t> ends;
    };

    void handOver();
    void makeKeys();
    void makeKeysOf(const Batch& batch);

    const NameCollation& m_collation;
    Batch m_filling;  // the reading thread's, until it is handed over
    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::deque<Batch> m_waiting;  // under m_mutex
    bool m_finished = false;      // under m_mutex
    SortKeysAhead m_keys;         // the key thread's, until it ends
    std::thread m_thread;
};

}  // namespace plitvane
