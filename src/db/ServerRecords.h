#pragma once

#include "core/OperatorMessages.h"
#include "core/SettingsKey.h"
#include "db/ServerList.h"

#include <optional>

namespace lumivane {

// The records of the server-registry window: the registered servers sorted by name, one of
// them current, which is browsed, edited or being inserted. Every post and every delete
// rewrites the saved list at once.
class ServerRecords {
public:
    enum class State { Browse, Edit, Insert };
    enum class Field { Name, IP };

    // Why a post was refused, and which field wants the operator's attention.
    struct Refusal {
        MessageText message;
        Field focus = Field::Name;
    };

    explicit ServerRecords(SettingsKey kestrovaKey);

    // Fills the records from the saved list (entries without a name are dropped) and makes
    // current the one named currentServer, ignoring case, or else the first.
    void loadServers(const QString& currentServer);

    // The records in list order; while inserting, the new record is the last one.
    const QList<RegisteredServer>& records() const { return m_records; }
    int currentIndex() const { return m_current; }
    // The current record; empty values when there is none.
    RegisteredServer current() const;
    State state() const { return m_state; }

    // Moves to another record; only while browsing.
    void setCurrentIndex(int index);
    void edit();
    // Starts a new record at the end of the list with the given values; a record given
    // values (found by the scan) counts as changed.
    void insert(const RegisteredServer& values = {});
    // The operator changed a value of the record being edited or inserted.
    void markChanged();
    // Validates the operator's texts and, when they pass, stores them in the current record
    // (trimmed) and saves the list. A refused post leaves everything as it was.
    std::optional<Refusal> post(const RegisteredServer& texts);
    // Finishes the pending edit or insert before the operator moves on (to another record,
    // a new one or a scan): one left unchanged is discarded, any other posted.
    std::optional<Refusal> leave(const RegisteredServer& texts);
    // Discards the pending edit or insert.
    void cancel();
    // Deletes the current record (while inserting: discards it) and saves the list.
    void deleteCurrent();

    // Whether the saved list (not these records) holds the name, ignoring case and blanks.
    bool serverNameExists(const QString& name) const;

    // A dotted-decimal IPv4 address: four groups of at most three digits, each up to 255.
    static bool isValidIPAddress(const QString& text);
    // The new record for an address found by the server scan.
    static RegisteredServer fromScannedAddress(const QString& address);

private:
    void saveServers();
    int sortedPosition(const QString& name) const;

    SettingsKey m_key;
    QList<RegisteredServer> m_records;
    int m_current = -1;
    int m_currentBeforeInsert = -1;
    State m_state = State::Browse;
    bool m_changed = false; // the pending edit or insert has values of its own
    QString m_nameBeforeEdit;
};

} // namespace lumivane
