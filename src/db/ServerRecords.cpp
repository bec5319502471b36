/*
 * Holds the registered servers as a sorted list with one current record and a small state machine:
 * Browse, Edit or Insert. edit and insert open a record, post checks the entered texts and writes
 * the whole list back, and cancel returns to Browse. The texts being edited stay with the caller
 * until post, so m_records changes before that just by the blank or prefilled record that insert
 * appends. loadServers has to run first to fill the list.
 */
#include "db/ServerRecords.h"

namespace lumivane {

namespace {

// Names that differ just in case still get a fixed order through the exact comparison: "Main"
// comes before "main".
bool nameLess(const QString& a, const QString& b)
{
    const int ignoringCase = a.compare(b, Qt::CaseInsensitive);
    return ignoringCase != 0 ? ignoringCase < 0 : a < b;
}

// QChar::isDigit would also accept digits of other scripts, which the subtraction of '0' in
// isValidIPAddress cannot handle.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

RegisteredServer trimmed(const RegisteredServer& texts)
{
    return {texts.name.trimmed(), texts.ip.trimmed(), texts.host.trimmed(), texts.location.trimmed()};
}

} // namespace

ServerRecords::ServerRecords(SettingsKey kestrovaKey) : m_key(std::move(kestrovaKey))
{
}

void ServerRecords::loadServers(const QString& currentServer)
{
    m_records.clear();
    m_state = State::Browse;
    for (const RegisteredServer& server : ServerList(m_key).entries()) {
        // Entries without a name are left out, and so are also missing from the list at the next
        // save.
        if (!server.name.isEmpty())
            m_records.insert(sortedPosition(server.name), server);
    }
    const auto named = std::find_if(m_records.cbegin(), m_records.cend(), [&](const RegisteredServer& s) {
        return s.name.compare(currentServer, Qt::CaseInsensitive) == 0;
    });
    // Falls back to the first record when the name is not found, and to -1 when the list is empty.
    m_current = named != m_records.cend() ? int(named - m_records.cbegin()) : (m_records.isEmpty() ? -1 : 0);
}

RegisteredServer ServerRecords::current() const
{
    return m_current >= 0 ? m_records.at(m_current) : RegisteredServer();
}

void ServerRecords::setCurrentIndex(int index)
{
    // Ignored while a record is open, because post and cancel work on m_current.
    if (m_state == State::Browse && index >= 0 && index < m_records.size())
        m_current = index;
}

void ServerRecords::edit()
{
    if (m_state != State::Browse || m_current < 0)
        return;
    m_state = State::Edit;
    m_changed = false;
    m_nameBeforeEdit = m_records.at(m_current).name;
}

void ServerRecords::insert(const RegisteredServer& values)
{
    // An unposted new record must be gone before m_current is remembered, or the remembered index
    // could point at it.
    cancel();
    m_currentBeforeInsert = m_current;
    // The new record stays at the end, out of order, until it is posted; cancel relies on this
    // when it removes the last one.
    m_records.append(values);
    m_current = int(m_records.size()) - 1;
    m_state = State::Insert;
    // A record that arrives prefilled counts as changed, so leave posts it instead of dropping it.
    m_changed = values != RegisteredServer();
    m_nameBeforeEdit.clear();
}

void ServerRecords::markChanged()
{
    if (m_state != State::Browse)
        m_changed = true;
}

// Nothing is returned both on success and when no record is open. A refusal leaves the state and
// the records as they were, so the operator can correct the texts and post again.
std::optional<ServerRecords::Refusal> ServerRecords::post(const RegisteredServer& texts)
{
    if (m_state == State::Browse)
        return std::nullopt;
    const RegisteredServer values = trimmed(texts);

    QStringList problems;
    Field focus = Field::IP;
    if (values.name.isEmpty()) {
        problems << QStringLiteral("You must enter a name for this server.");
        focus = Field::Name;
    }
    if (values.ip.isEmpty() && values.host.isEmpty())
        problems << QStringLiteral("You must enter an IP Address or Hostname for this server.");
    else if (!values.ip.isEmpty() && !isValidIPAddress(values.ip))
        problems << QStringLiteral("Invalid IP Address");
    if (!problems.isEmpty())
        return Refusal{{QStringLiteral("Validation Error"), problems.join(QLatin1Char('\n')), MessageIcon::Warning},
                       focus};

    // Keeping the name, or changing just its case, skips the duplicate check, which would
    // otherwise find the record itself. For a new record the old name is empty, so the check
    // always runs.
    if (values.name.compare(m_nameBeforeEdit, Qt::CaseInsensitive) != 0 && serverNameExists(values.name))
        return Refusal{{QStringLiteral("Duplicate Warning"),
                        QStringLiteral("A server with that name has already been entered.  "
                                       "Please choose a different name."),
                        MessageIcon::Warning},
                       Field::Name};

    // The record is removed before its new place is sought, since the search needs a sorted list
    // without it. Renaming A to E in A, C, D leaves C, D and gives position 2; searched beforehand
    // it would be 3, past the end of the shortened list.
    m_records.removeAt(m_current);
    m_current = sortedPosition(values.name);
    m_records.insert(m_current, values);
    m_state = State::Browse;
    saveServers();
    return std::nullopt;
}

std::optional<ServerRecords::Refusal> ServerRecords::leave(const RegisteredServer& texts)
{
    // A blank new record that the operator moves away from was never meant to be saved:
    // posting it would only be refused for its missing name and address.
    if (m_state != State::Browse && !m_changed) {
        // An existing record opened but not changed also ends here, without validation or a save.
        cancel();
        return std::nullopt;
    }
    return post(texts);
}

void ServerRecords::cancel()
{
    if (m_state == State::Insert) {
        m_records.removeLast();
        m_current = m_currentBeforeInsert;
    }
    // An edit needs no undoing, because its texts have not reached m_records.
    m_state = State::Browse;
}

void ServerRecords::deleteCurrent()
{
    // A new record has not been stored yet, so dropping it needs no save.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_current < 0)
        return;
    m_records.removeAt(m_current);
    // Deleting the last of 3 records moves from index 2 to 1; deleting the sole record gives -1,
    // meaning none.
    m_current = qMin(m_current, int(m_records.size()) - 1);
    saveServers();
}

bool ServerRecords::serverNameExists(const QString& name) const
{
    const QString wanted = name.trimmed().toUpper();
    // Asks the stored list rather than m_records, so names that another program has added since
    // loading count too.
    const QList<RegisteredServer> saved = ServerList(m_key).entries();
    return std::any_of(saved.cbegin(), saved.cend(),
                       [&](const RegisteredServer& s) { return s.name.trimmed().toUpper() == wanted; });
}

void ServerRecords::saveServers()
{
    ServerList(m_key).save(m_records);
}

int ServerRecords::sortedPosition(const QString& name) const
{
    // Needs m_records to be sorted by nameLess. An equal name goes after those already there.
    const auto position =
        std::upper_bound(m_records.cbegin(), m_records.cend(), name,
                         [](const QString& n, const RegisteredServer& s) { return nameLess(n, s.name); });
    return int(position - m_records.cbegin());
}

bool ServerRecords::isValidIPAddress(const QString& text)
{
    if (text.isEmpty() || text.size() > 15 || text.startsWith(QLatin1Char('.')))
        return false;
    int dots = 0;
    int groupDigits = 0;
    int groupValue = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.')) {
            ++dots;
            groupDigits = 0;
            groupValue = 0;
            // Looking ahead refuses both "1..2.3" and a dot at the end.
            if (i + 1 >= text.size() || !isAsciiDigit(text.at(i + 1)))
                return false;
        } else if (isAsciiDigit(c)) {
            ++groupDigits;
            groupValue = groupValue * 10 + (c.unicode() - '0');
            // Both limits are needed: 256 breaks the first, while "0001" has the value 1 and
            // breaks just the second. Checking after each digit also keeps the value from
            // overflowing.
            if (groupValue > 255 || groupDigits > 3)
                return false;
        } else {
            return false;
        }
    }
    // The first character is not a dot and a digit follows each dot, so three dots mean four
    // filled groups.
    return dots == 3;
}

RegisteredServer ServerRecords::fromScannedAddress(const QString& address)
{
    RegisteredServer server;
    server.name = address;
    if (!address.isEmpty() && isValidIPAddress(address))
        server.ip = address;
    else
        server.host = address;
    server.location = QStringLiteral("LAN / WAN");
    return server;
}

} // namespace lumivane
