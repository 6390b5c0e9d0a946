#pragma once

// A unix-socket proxy in front of the test's print server that can answer one
// IPP operation late, as a busy or far server would, or accept and never
// answer at all, as a hung one does. Its threads end with it.
#include <cups/ipp.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <deque>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace quorvane::testing {

class IppProxy {
public:
    // Listens at `socket`, passing each connection on to `upstream`, the
    // server's socket; with an empty upstream, silent from the start.
    IppProxy(std::string socket, std::string upstream)
        : m_socket(std::move(socket)), m_upstream(std::move(upstream)) {
        m_listener = Listen();
        m_accepting = std::jthread([this](std::stop_token stop) { Accept(stop); });
    }
    ~IppProxy() {
        m_accepting.request_stop();
        m_accepting.join();
        m_connections.clear(); // each joins on its stop token
        ::close(m_listener);
        ::unlink(m_socket.c_str());
    }
    IppProxy(const IppProxy&) = delete;
    IppProxy& operator=(const IppProxy&) = delete;

    const std::string& Socket() const { return m_socket; }
    // The server's answer to each request of operation `op` is held `delay`.
    void DelayAnswer(ipp_op_t op, std::chrono::milliseconds delay) {
        m_delayedOp = op;
        m_delay = delay.count();
    }
    // How many requests of the delayed operation have come.
    int Delayed() const { return m_seen; }

private:
    using Clock = std::chrono::steady_clock;

    int Listen() const {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_socket.copy(address.sun_path, sizeof address.sun_path - 1);
        ::unlink(m_socket.c_str());
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        ::listen(fd, 16);
        return fd;
    }

    int ConnectUpstream() const {
        if (m_upstream.empty())
            return -1;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        m_upstream.copy(address.sun_path, sizeof address.sun_path - 1);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return fd;
    }

    void Accept(std::stop_token stop) {
        while (!stop.stop_requested()) {
            pollfd ready{m_listener, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                m_connections.emplace_back(
                    [this, client](std::stop_token stop) { Relay(stop, client); });
        }
    }

    // Whether `window`, past its first `old` bytes, holds the start of a
    // request of the delayed operation: the headers' end, a chunk's size
    // when the body comes in chunks, then the IPP version and operation.
    bool Requested(const std::string& window, std::size_t old) const {
        const int op = m_delayedOp;
        for (std::size_t at = window.find("\r\n\r\n"); at != std::string::npos;
             at = window.find("\r\n\r\n", at + 1)) {
            std::size_t p = at + 4;
            std::size_t digits = p;
            while (digits < window.size() &&
                   std::isxdigit(static_cast<unsigned char>(window[digits])))
                ++digits;
            if (digits > p && window.compare(digits, 2, "\r\n") == 0)
                p = digits + 2;
            if (p + 4 <= window.size() && p + 4 > old && (window[p] == 1 || window[p] == 2) &&
                static_cast<unsigned char>(window[p + 2]) == (op >> 8) &&
                static_cast<unsigned char>(window[p + 3]) == (op & 0xff))
                return true;
        }
        return false;
    }

    void Relay(std::stop_token stop, int client) {
        const int server = ConnectUpstream();
        std::string window; // the last bytes from the client, for Requested
        Clock::time_point holdUntil{};
        std::deque<std::pair<Clock::time_point, std::string>> answers;
        std::vector<char> block(64 * 1024);
        while (!stop.stop_requested()) {
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(fds, server >= 0 ? 2 : 1, 20) < 0)
                break;
            if (fds[0].revents) {
                const ssize_t got = ::read(client, block.data(), block.size());
                if (got <= 0)
                    break;
                if (server < 0)
                    continue; // silent: taken in, never answered
                const std::size_t old = window.size();
                window.append(block.data(), static_cast<std::size_t>(got));
                if (Requested(window, old)) {
                    ++m_seen;
                    holdUntil = Clock::now() + std::chrono::milliseconds(m_delay.load());
                }
                window.erase(0, window.size() > 32 ? window.size() - 32 : 0);
                if (::send(server, block.data(), static_cast<std::size_t>(got), MSG_NOSIGNAL) !=
                    got)
                    break;
            }
            if (server >= 0 && fds[1].revents) {
                const ssize_t got = ::read(server, block.data(), block.size());
                if (got <= 0)
                    break;
                std::string data(block.data(), static_cast<std::size_t>(got));
                // A "100 Continue" lets the document come: only the answer waits.
                if (data.starts_with("HTTP/1.1 100")) {
                    const std::size_t end = data.find("\r\n\r\n");
                    const std::size_t cut = end == std::string::npos ? data.size() : end + 4;
                    answers.emplace_back(Clock::now(), data.substr(0, cut));
                    data.erase(0, cut);
                }
                if (!data.empty())
                    answers.emplace_back(std::max(Clock::now(), holdUntil), std::move(data));
            }
            while (!answers.empty() && answers.front().first <= Clock::now()) {
                const std::string& data = answers.front().second;
                if (::send(client, data.data(), data.size(), MSG_NOSIGNAL) !=
                    static_cast<ssize_t>(data.size()))
                    break;
                answers.pop_front();
            }
        }
        ::close(client);
        if (server >= 0)
            ::close(server);
    }

    const std::string m_socket;
    const std::string m_upstream;
    int m_listener = -1;
    std::atomic<int> m_delayedOp{0};
    std::atomic<long> m_delay{0};
    std::atomic<int> m_seen{0};
    std::vector<std::jthread> m_connections; // only the accepting thread adds
    std::jthread m_accepting;
};

} // namespace quorvane::testing
