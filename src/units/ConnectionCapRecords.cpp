/*
 * Limits how often refused and evicted connections reach the log. note() records a new key at once
 * and counts its repeats in m_window; a single timer ends the window for all keys together, and
 * windowEnded() records the counts and starts the next window while keys remain. The map, the
 * timer and its flag have no lock, so the calls belong on one thread.
 */
#include "units/ConnectionCapRecords.h"

#include "core/LogKinds.h"

namespace lumivane {

namespace {

QString capName(ConnectionCapRecords::Cap cap)
{
    switch (cap) {
    case ConnectionCapRecords::Cap::PerAddress:
        return QStringLiteral("per-address");
    case ConnectionCapRecords::Cap::Units:
        return QStringLiteral("units");
    case ConnectionCapRecords::Cap::Spectators:
        return QStringLiteral("spectators");
    }
    return {};
}

} // namespace

ConnectionCapRecords::ConnectionCapRecords(boost::asio::io_context& io, EventLog* log) : m_log(log), m_timer(io)
{
}

void ConnectionCapRecords::refused(const QString& address, Cap cap, int limit)
{
    note(Kind::Refused, address, cap, limit);
}

void ConnectionCapRecords::evicted(const QString& address, Cap cap, int limit)
{
    note(Kind::Evicted, address, cap, limit);
}

void ConnectionCapRecords::note(Kind kind, const QString& address, Cap cap, int limit)
{
    if (m_log == nullptr)
        return;
    Key key{kind, cap, address};
    // Known keys still count under their own address. The map can pass MaxKeys only by the "*"
    // keys, one for each kind and cap: at most 16 + 2 * 3 = 22.
    if (!m_window.contains(key) && m_window.size() >= MaxKeys)
        key.address = QStringLiteral("*");
    const auto [found, first] = m_window.try_emplace(key, Counted{limit, 0});
    found->second.limit = limit;
    ++found->second.count;
    // Of 500 refusals in one window, the first is recorded here with count 1 and the other 499 at
    // the window's end.
    if (first) {
        record(found->first, found->second);
        found->second.count = 0;
    }
    if (!m_timerArmed)
        armTimer();
}

void ConnectionCapRecords::armTimer()
{
    m_timerArmed = true;
    m_timer.expires_after(FoldWindow);
    m_timer.async_wait([this](const boost::system::error_code& error) {
        // A cancelled wait arrives with an error and must not end a window.
        if (!error)
            windowEnded();
    });
}

void ConnectionCapRecords::windowEnded()
{
    m_timerArmed = false;
    // A key that went quiet is forgotten: its next connection is recorded at once. One
    // still counting stays, so a flood keeps to one record a window.
    for (auto entry = m_window.begin(); entry != m_window.end();) {
        if (entry->second.count == 0) {
            entry = m_window.erase(entry);
            continue;
        }
        record(entry->first, entry->second);
        entry->second.count = 0;
        ++entry;
    }
    if (!m_window.empty())
        armTimer();
}

void ConnectionCapRecords::flush()
{
    m_timer.cancel();
    m_timerArmed = false;
    for (const auto& [key, counted] : m_window) {
        if (counted.count > 0)
            record(key, counted);
    }
    m_window.clear();
}

void ConnectionCapRecords::record(const Key& key, const Counted& counted)
{
    m_log->record(
        key.kind == Kind::Refused ? LogKinds::ConnectionRefused : LogKinds::ConnectionEvicted,
        {{"address", key.address}, {"cap", capName(key.cap)}, {"limit", counted.limit}, {"count", counted.count}});
}

} // namespace lumivane
