#pragma once

#include "platform/posix/posix_calls.h"

namespace plitvane {

/// An open descriptor, closed through the calls object when it goes.
class Descriptor {
  public:
    Descriptor(PosixCalls& calls, int fd) : m_calls(calls), m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            m_calls.close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

  private:
    PosixCalls& m_calls;
    int m_fd;
};

}  // namespace plitvane
