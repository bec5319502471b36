#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace lumivane {

// "Spectators' Page": where phones find the live results (every address of this PC that
// the display-unit service answers on) and the QR code of the chosen address, large
// enough to scan from the screen, with a button that copies the address.
class LivePageWindow : public QDialog {
    Q_OBJECT
public:
    // `addresses` empty: the page is switched off or the service is not listening.
    explicit LivePageWindow(const QStringList& addresses, QWidget* parent = nullptr);

    // The address chosen in the list; empty when there is none.
    QString chosenAddress() const;
    // Puts the chosen address on the clipboard.
    void copyAddress();

private:
    void showCode();

    QListWidget* m_lstSpectatorAddresses = nullptr;
    QLabel* m_imgSpectatorCode = nullptr;
    QPushButton* m_btnCopyAddress = nullptr;
};

} // namespace lumivane
