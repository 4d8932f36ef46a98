// The engine's two coded exception families. Each carries a fixed message chosen by
// its code; the windows show the message and abandon the command.
#pragma once

#include <stdexcept>
#include <string>

// Common base so a caller can catch both families at one boundary.
class EEngineException : public std::runtime_error {
public:
    EEngineException(int code, const std::string& message)
        : std::runtime_error(message), m_code(code) {}
    int code() const noexcept { return m_code; }

private:
    int m_code;
};

// Schedule failures, codes 1001-1075.
class ECashScheduleException : public EEngineException {
public:
    explicit ECashScheduleException(int code);
    static std::string messageFor(int code);
};

// Equation failures, codes 401-437.
class EFinanceException : public EEngineException {
public:
    explicit EFinanceException(int code);
    static std::string messageFor(int code);
};
