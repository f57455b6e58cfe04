#pragma once

// A signal's action set for the life of the object and put back after: tests
// of the hang-up run the same whether the tests were started from a terminal
// or under nohup, which ignores it.

#include <csignal>

class SignalDisposition
{
public:
    SignalDisposition(int signal, void (*action)(int)) : m_nSignal(signal)
    {
        struct sigaction wanted{};
        wanted.sa_handler = action;
        sigemptyset(&wanted.sa_mask);
        ::sigaction(signal, &wanted, &m_Previous);
    }
    ~SignalDisposition() { ::sigaction(m_nSignal, &m_Previous, nullptr); }
    SignalDisposition(const SignalDisposition&) = delete;
    SignalDisposition& operator=(const SignalDisposition&) = delete;

private:
    int m_nSignal;
    struct sigaction m_Previous{};
};
