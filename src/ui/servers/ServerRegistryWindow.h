#pragma once

#include "core/SettingsKey.h"
#include "db/ServerRecords.h"

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace lumivane {

class OperatorMessages;
class ServerDiscovery;

// "Manage Servers": the list of registered database servers, shared with the scoring
// program. The operator adds, edits and deletes entries (each change saved at once), adds
// entries found by a scan, and connects to one of them.
class ServerRegistryWindow : public QDialog {
    Q_OBJECT
public:
    ServerRegistryWindow(SettingsKey kestrovaKey, OperatorMessages& messages, ServerDiscovery& discovery,
                         QWidget* parent = nullptr);

    // The name of the entry chosen with Connect.
    const QString& selectedServer() const { return m_selectedServer; }

public Q_SLOTS:
    void loadServers();
    void newEntry();
    void deleteEntry();
    void saveEntry();
    void cancelEntry();
    void scan();
    void connectChosen();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader(QVBoxLayout* layout);
    void buildGrid(QVBoxLayout* layout);
    void buildEdits(QVBoxLayout* layout);
    void buildButtons(QVBoxLayout* layout);
    bool handleShortcut(const QKeyEvent& key);
    // Posts a pending edit or insert; false (and the operator told why) when refused.
    bool postPending();
    // Finishes a pending edit or insert before the operator moves on: an unchanged one is
    // discarded, any other posted; false (and the operator told why) when refused.
    bool leavePending();
    bool showRefusal(const std::optional<ServerRecords::Refusal>& refusal);
    void operatorTyped();
    void gridRowChosen(int row);
    void validateIPOnLeave();
    RegisteredServer editTexts() const;
    void showRecords();
    void showCurrentInEdits();
    void updateButtons();

    ServerRecords m_records;
    SettingsKey m_key;
    OperatorMessages& m_messages;
    ServerDiscovery& m_discovery;
    QString m_currentServer;
    QString m_selectedServer;
    bool m_loadedOnShow = false;
    bool m_open = false;    // the records have been loaded
    bool m_showing = false; // filling controls: their change signals are not the operator

    QToolButton* m_sbtnNew = nullptr;
    QToolButton* m_sbtnDelete = nullptr;
    QToolButton* m_sbtnSave = nullptr;
    QToolButton* m_sbtnCancel = nullptr;
    QTableWidget* m_grdServers = nullptr;
    QLineEdit* m_editName = nullptr;
    QLineEdit* m_editIP = nullptr;
    QLabel* m_lblInvalidIP = nullptr;
    QLineEdit* m_editHost = nullptr;
    QComboBox* m_dbcboLocation = nullptr;
    QPushButton* m_btnScan = nullptr;
    QPushButton* m_btnOK = nullptr;
};

} // namespace lumivane
