#pragma once

#include "UnitTestSupport.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <chrono>
#include <functional>
#include <string>

namespace lumivane::test {

// unit-sim as a display unit runs it, its output read record by record as it comes.
class RunningUnitSim {
public:
    // Finds the program by discovery on loopback and polls as `unitId` every 50 ms.
    RunningUnitSim(quint16 udpPort, quint16 httpPort, const QString& unitId = QStringLiteral("F1"))
        : RunningUnitSim({QStringLiteral("--discover"), QStringLiteral("127.0.0.1"), QStringLiteral("--udp-port"),
                          QString::number(udpPort), QStringLiteral("--server"), QStringLiteral(":%1").arg(httpPort),
                          QStringLiteral("--id"), unitId, QStringLiteral("--interval"), QStringLiteral("0.05")})
    {
    }
    explicit RunningUnitSim(const QStringList& arguments)
    {
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/unit-sim"), arguments);
    }
    ~RunningUnitSim()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    // Serves the program until unit-sim prints a record that is `wanted`; false when it ends
    // or the time (a minute unless said) passes first.
    bool waitFor(const std::function<bool(const QJsonObject&)>& wanted,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        bool seen = false;
        serveUntil(
            [&] {
                m_pending += m_process.readAllStandardOutput();
                for (qsizetype end; !seen && (end = m_pending.indexOf('\n')) >= 0; m_pending.remove(0, end + 1)) {
                    m_lastLine = m_pending.left(end);
                    seen = wanted(QJsonDocument::fromJson(m_lastLine).object());
                }
                return seen || m_process.state() == QProcess::NotRunning;
            },
            timeout);
        return seen;
    }
    // The last line printed, as it was printed.
    const QByteArray& lastLine() const { return m_lastLine; }
    // Stops it as an operator would; true when it ended cleanly.
    bool stop()
    {
        m_process.terminate();
        return serveUntil([&] { return m_process.state() == QProcess::NotRunning; })
               && m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    // What to show when a wait fails: the last line printed and what went to standard error.
    std::string report()
    {
        return "last printed: " + m_lastLine.toStdString() + "\n" + m_process.readAllStandardError().toStdString();
    }

private:
    QProcess m_process;
    QByteArray m_pending;
    QByteArray m_lastLine;
};

} // namespace lumivane::test
