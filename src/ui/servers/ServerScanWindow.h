#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace lumivane {

class ServerDiscovery;

// "Locate Server": scans for database servers as soon as it is on screen and lets the
// operator pick one of the lines found.
class ServerScanWindow : public QDialog {
    Q_OBJECT
public:
    explicit ServerScanWindow(ServerDiscovery& discovery, QWidget* parent = nullptr);

    // The address of the selected line: its text after the first "@", the whole line when it
    // has none, empty when no line is selected.
    QString selectedAddress() const;

public Q_SLOTS:
    void scan();

protected:
    void showEvent(QShowEvent* event) override;

private:
    ServerDiscovery& m_discovery;
    QListWidget* m_lstServers = nullptr;
    QPushButton* m_btnOK = nullptr;
    bool m_scannedOnShow = false;
};

} // namespace lumivane
