#pragma once

#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

namespace plitvane {

/// A value, or the error why there is none: what a call that gives something returns instead of
/// an out-parameter beside an error.
template <typename T>
class Result {
  public:
    Result(T value) : m_value(std::move(value)) {}     // NOLINT: a value is a result
    Result(std::error_code error) : m_error(error) {}  // NOLINT: so is an error
    template <typename Error, typename = std::enable_if_t<std::is_error_code_enum_v<Error>>>
    Result(Error error) : m_error(make_error_code(error)) {}  // NOLINT

    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() & { return *m_value; }
    const T& operator*() const& { return *m_value; }
    T&& operator*() && { return std::move(*m_value); }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }

    /// The value, or `fallback` where there is none.
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }

    /// Why there is no value; empty where there is one.
    std::error_code error() const { return m_error; }

  private:
    std::optional<T> m_value;
    std::error_code m_error;
};

}  // namespace plitvane
