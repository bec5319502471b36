#pragma once

#include <QFrame>

class QLabel;

namespace lumivane {

// "Connecting to <server>…" in a small window of its own, with the wait cursor, while a
// connection attempt holds up the program (several seconds for an address that does not
// answer), so that nobody takes the silence for a program that did not start.
class ConnectingNotice : public QFrame {
    Q_OBJECT
public:
    explicit ConnectingNotice(QWidget* parent = nullptr);
    ~ConnectingNotice() override;

    static QString text(const QString& serverName);

public Q_SLOTS:
    // Shows the notice and the wait cursor, and paints them before the attempt blocks.
    void begin(const QString& serverName);
    // Hides them again, for a question to the operator or for good.
    void end();

private:
    void paintBeforeBlocking();

    QLabel* m_lblConnecting = nullptr;
    bool m_waitCursor = false;
};

} // namespace lumivane
