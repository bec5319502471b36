#pragma once

#include <QString>

namespace lumivane {

// The IP or host field of a registered server as a place to connect to: a PostgreSQL server
// ("host", "host:port", "[IPv6]:port" or a bare IPv6 address) or, when the text is a path
// or names an existing file, a SQLite meet database file.
struct ServerAddress {
    // Port not given: PostgreSQL's default (PGPORT, else 5432).
    static constexpr int DefaultPort = -1;

    QString host;
    int port = DefaultPort;
    // Why the text is not a usable server address; empty when it is.
    QString error;

    static ServerAddress parse(const QString& text);
    // A file path rather than a host name: it holds a folder separator, or it names a file
    // that exists (relative to the working folder), such as "demo.sqlite".
    static bool namesFile(const QString& text);

    bool isValid() const { return error.isEmpty(); }
    // The host is this PC: "localhost", a loopback address, one of this PC's addresses or
    // its host name.
    bool isThisComputer() const;
};

} // namespace lumivane
