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
/// the reading hands each file's name over as it comes (`add`), in batches, and the list's sort
/// takes the keys made by its end (NameCollation::sort with keys ahead). Reading a folder waits
/// on the system and making keys is work of its own, so the two go side by side; where the
/// reading is the quicker (a folder in memory), the sort makes the rest on two threads, as it
/// would have made them all. The thread starts with the first whole batch: a folder of fewer
/// files starts none.
class KeysWhileReading {
  public:
    /// Names handed over together: enough that handing them over costs little, few enough
    /// that the keys keep up with the reading.
    static constexpr std::size_t kBatchNames = 1024;

    explicit KeysWhileReading(const NameCollation& collation);
    /// Waits for the thread, where `finish` was not called.
    ~KeysWhileReading();
    KeysWhileReading(const KeysWhileReading&) = delete;
    KeysWhileReading& operator=(const KeysWhileReading&) = delete;

    /// Hands `name` over; called by the reading thread alone.
    void add(std::string_view name);

    /// Stops once the batch in hand is keyed, and gives the keys made; nothing is added after.
    /// Names not keyed by then have none (nor any, where no thread could be started).
    SortKeysAhead finish();

  private:
    // Names handed over together, end to end: a name costs no allocation of its own.
    struct Batch {
        std::string bytes;
        std::vector<std::uint32_t> ends;
    };

    bool startThread();
    void handOver();
    void stop();
    void makeKeys();
    void makeKeysOf(const Batch& batch);

    const NameCollation& m_collation;
    Batch m_filling;          // the reading thread's, until it is handed over
    bool m_noThread = false;  // none could be started: no keys are made
    std::mutex m_mutex;
    std::condition_variable m_handed;
    std::deque<Batch> m_waiting;  // under m_mutex
    bool m_finished = false;      // under m_mutex
    SortKeysAhead m_keys;         // the key thread's, until it ends
    std::thread m_thread;
};

}  // namespace plitvane
