#include "ui/messages/ConnectingNotice.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace lumivane {

namespace {

// Long enough for the window system to put the notice on screen, short against the
// attempt it announces.
constexpr int ExposeWaitMs = 250;

} // namespace

ConnectingNotice::ConnectingNotice(QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmConnecting"));
    setWindowTitle(QStringLiteral("Lumivane"));
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    m_lblConnecting = new QLabel;
    m_lblConnecting->setObjectName(QStringLiteral("lblConnecting"));
    m_lblConnecting->setTextFormat(Qt::PlainText);
    m_lblConnecting->setAlignment(Qt::AlignCenter);
    m_lblConnecting->setMinimumWidth(280);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(m_lblConnecting);
}

ConnectingNotice::~ConnectingNotice()
{
    end();
}

QString ConnectingNotice::text(const QString& serverName)
{
    return QStringLiteral("Connecting to %1\u2026").arg(serverName);
}

void ConnectingNotice::begin(const QString& serverName)
{
    m_lblConnecting->setText(text(serverName));
    if (!m_waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_waitCursor = true;
    }
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    paintBeforeBlocking();
}

void ConnectingNotice::end()
{
    hide();
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
        m_waitCursor = false;
    }
}

void ConnectingNotice::paintBeforeBlocking()
{
    // The attempt that follows keeps the event loop from running: the window system has to
    // show the notice now, without the operator's input being handled in between.
    QElapsedTimer waited;
    waited.start();
    while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < ExposeWaitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace lumivane
