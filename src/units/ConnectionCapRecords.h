#pragma once

#include <QString>
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <chrono>
#include <map>
#include <tuple>

namespace lumivane {

class EventLog;

// The venue log's records of the connections that the service's caps refused or closed to
// make room, made on the service's I/O thread. A hostile network can cause thousands a
// second, so each kind, address and cap gets at most one record per FoldWindow: the first
// at once, and those that follow within the window counted into one record at its end
// (its `count`). Beyond MaxKeys addresses in a window the rest are counted under the
// address "*". What is counted is recorded at the latest when the service stops.
class ConnectionCapRecords {
public:
    enum class Cap { PerAddress, Units, Spectators };

    static constexpr std::chrono::seconds FoldWindow{10};
    static constexpr std::size_t MaxKeys = 16;

    // `log` null: nothing is recorded.
    ConnectionCapRecords(boost::asio::io_context& io, EventLog* log);

    // A new connection from `address` was closed at once: `cap` (of `limit` connections)
    // was full and nobody could make room.
    void refused(const QString& address, Cap cap, int limit);
    // A connection of `address` was closed to make room under `cap`.
    void evicted(const QString& address, Cap cap, int limit);
    // Records what is counted and not yet recorded; on the I/O thread, or once it has ended.
    void flush();

private:
    enum class Kind { Refused, Evicted };
    struct Key {
        Kind kind;
        Cap cap;
        QString address;
        bool operator<(const Key& other) const
        {
            return std::tie(kind, cap, address) < std::tie(other.kind, other.cap, other.address);
        }
    };
    struct Counted {
        int limit = 0;
        qint64 count = 0; // since the key's last record
    };

    void note(Kind kind, const QString& address, Cap cap, int limit);
    void record(const Key& key, const Counted& counted);
    void armTimer();
    void windowEnded();

    EventLog* m_log;
    boost::asio::steady_timer m_timer;
    bool m_timerArmed = false;
    // The keys recorded in this window or the last, with what is counted since.
    std::map<Key, Counted> m_window;
};

} // namespace lumivane
