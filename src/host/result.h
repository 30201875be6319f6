#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace zorel::host {

// The error side of a host call: the error text that the caller receives.
struct Error {
    QString message;
};

// A host call's answer: a value, or an error text.
template <typename T>
class Result {
public:
    // An empty failure; exists only for containers that default-construct their values.
    Result() : m_error(QStringLiteral("no result")) {}
    Result(T value) : m_value(std::move(value)) {}
    Result(Error error) : m_error(std::move(error.message)) {}

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return *m_value; }
    T& value() & { return *m_value; }
    T&& value() && { return std::move(*m_value); }
    const QString& error() const { return m_error; }

private:
    std::optional<T> m_value;
    QString m_error;
};

// The value of a call that answers nothing.
struct Done {
    bool operator==(const Done&) const = default;
};
using Status = Result<Done>;

} // namespace zorel::host
