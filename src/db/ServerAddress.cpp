/*
 * Splits an address typed as text into host and port, and answers two questions about such text:
 * whether it means a file, and whether the host is this PC. A failed parse is reported in the
 * error field, with the host left empty and the port at its default, so isValid has to be asked
 * before the host or port is used. parse does not test for files: "demo.sqlite" passes as a host
 * name, so a caller that accepts both asks namesFile first.
 */
#include "db/ServerAddress.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <algorithm>

namespace lumivane {

namespace {

ServerAddress invalid(const QString& text, const QString& why)
{
    ServerAddress address;
    address.error = QStringLiteral("\"%1\" is not a valid server address: %2").arg(text, why);
    return address;
}

} // namespace

ServerAddress ServerAddress::parse(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return invalid(text, QStringLiteral("it is empty"));

    QString host = trimmed;
    QString portText;
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
        if (close < 0)
            return invalid(text, QStringLiteral("the closing \"]\" is missing"));
        // For "[::1]:5433" close is 4, so the host is the 3 characters "::1" and the port text is
        // "5433".
        host = trimmed.mid(1, close - 1);
        const QString rest = trimmed.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return invalid(text, QStringLiteral("only \":port\" may follow \"]\""));
            portText = rest.mid(1);
        }
    } else if (trimmed.count(QLatin1Char(':')) == 1) {
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        host = trimmed.left(colon);
        portText = trimmed.mid(colon + 1);
    } // more than one ":" without brackets: a bare IPv6 address

    if (host.isEmpty())
        return invalid(text, QStringLiteral("the host is missing"));
    if (host.contains(QLatin1Char(' ')) || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('\\')))
        return invalid(text, QStringLiteral("a host name holds no blanks or slashes"));

    ServerAddress address;
    address.host = host;
    // The test for a final ":" catches "db1:", whose port text is empty: it is refused below
    // rather than taken as an address without a port.
    if (trimmed.endsWith(QLatin1Char(':')) || !portText.isEmpty()) {
        bool ok = false;
        const int port = portText.toInt(&ok);
        // toInt alone would also accept a sign, as in "+5432".
        const bool digitsOnly = !portText.isEmpty() && std::all_of(portText.cbegin(), portText.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (!ok || !digitsOnly || port < 1 || port > 65535)
            return invalid(text, QStringLiteral("the port must be a number from 1 to 65535"));
        address.port = port;
    }
    return address;
}

bool ServerAddress::namesFile(const QString& text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'))
           || (!text.isEmpty() && QFileInfo(text).isFile());
}

bool ServerAddress::isThisComputer() const
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // A name such as "db1" gives a null address and falls through to the host name comparison; no
    // name is looked up on the network.
    const QHostAddress numeric(host);
    if (!numeric.isNull())
        return numeric.isLoopback() || QNetworkInterface::allAddresses().contains(numeric);
    return host.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0;
}

} // namespace lumivane
