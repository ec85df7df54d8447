#pragma once

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/undo/journal_store.h"

namespace plitvane::test {

/// A journal kept in memory: what was written out, and what was on stable storage at the last
/// flush; with `failure` set, a journal whose disk is full from its `failingWrite`-th write on
/// (counted from 1; its header is no write here).
class FakeJournalStore final : public JournalStore {
  public:
    std::error_code failure;
    int failingWrite = 1;
    std::string written;
    std::string secured;
    int created = 0;  // journals started

    Result<std::unique_ptr<JournalSink>> create(JournalHeader& header) override {
        header.id = "1";
        ++created;
        return std::unique_ptr<JournalSink>(std::make_unique<Sink>(*this));
    }
    Result<std::vector<std::string>> ids() override { return std::vector<std::string>{}; }
    Result<Journal> read(const std::string&) override {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    bool inUse(const std::string&) override { return false; }
    Result<std::unique_ptr<JournalSink>> reopen(const std::string&) override {
        return make_error_code(std::errc::no_such_file_or_directory);
    }
    std::string folder() const override { return "/journals"; }

  private:
    class Sink final : public JournalSink {
      public:
        explicit Sink(FakeJournalStore& store) : m_store(store) {}
        std::error_code writeOut() override {
            if (m_lines.empty()) {
                return {};
            }
            if (m_store.failure && ++m_writes >= m_store.failingWrite) {
                return m_store.failure;
            }
            m_store.written += m_lines;
            m_lines.clear();
            return {};
        }
        std::error_code secure() override {
            const std::error_code error = writeOut();
            if (!error) {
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
