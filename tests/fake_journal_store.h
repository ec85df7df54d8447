#pragma once

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/undo/journal_store.h"

namespace plitvane::test {

/// A journal kept in memory: what was written out, and what was on stable storage at the last
/// flush; with `failure` set, a journal whose disk is full from its `failingWrite`-th write on
/// (counted from 1; its header is no write here).
class FakeJournalStore final : public JournalStore {
  public:
    int failure = 0;
    int failingWrite = 1;
    std::string written;
    std::string secured;

    std::unique_ptr<JournalSink> create(JournalHeader& header, int& error) override {
        header.id = "1";
        error = 0;
        return std::make_unique<Sink>(*this);
    }
    std::vector<std::string> ids(int& error) override {
        error = 0;
        return {};
    }
    std::optional<Journal> read(const std::string&, int& error) override {
        error = ENOENT;
        return std::nullopt;
    }
    bool inUse(const std::string&) override { return false; }
    std::unique_ptr<JournalSink> reopen(const std::string&, int& error) override {
        error = ENOENT;
        return nullptr;
    }
    std::string folder() const override { return "/journals"; }

  private:
    class Sink final : public JournalSink {
      public:
        explicit Sink(FakeJournalStore& store) : m_store(store) {}
        int writeOut() override {
            if (m_lines.empty()) {
                return 0;
            }
            if (m_store.failure != 0 && ++m_writes >= m_store.failingWrite) {
                return m_store.failure;
            }
            m_store.written += m_lines;
            m_lines.clear();
            return 0;
        }
        int secure() override {
            const int error = writeOut();
            if (error == 0) {
                m_store.secured = m_store.written;
            }
            return error;
        }

      private:
        FakeJournalStore& m_store;
        int m_writes = 0;
    };
};

}  // namespace plitvane::test
