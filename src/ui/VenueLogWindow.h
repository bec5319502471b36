#pragma once

#include "core/LogEntry.h"
#include "core/LogFilter.h"
#include "core/SupportBundle.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace lumivane {

class OperatorMessages;
class VenueLog;
class WallClock;
class VenueLogModel;

// What the "Venue log" window reads and asks through.
struct VenueLogWindowServices {
    VenueLog& log;
    const WallClock& clock; // what "the last hours" count back from
    OperatorMessages& messages;
    // Where to save the support zip, the suggested file name given; empty when cancelled.
    std::function<QString(const QString& suggestedName)> askZipPath;
    // The documents that go into the support zip besides the log files, as they are now.
    std::function<QList<SupportDocument>()> supportDocuments;
};

// "Venue log": the venue log's records of the last hours, newest first, filtered by kind, by
// unit ID and by competitor number, with the records written meanwhile added on top; and
// "Save for support...", a zip of the logs with the program's version, settings and the
// display units' health.
class VenueLogWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int DefaultHours = 12;

    explicit VenueLogWindow(VenueLogWindowServices services, QWidget* parent = nullptr);

    // Reads the last hours again from the files.
    void reload();
    // Damaged lines skipped by the last reading.
    int damagedLines() const { return m_damaged; }

private:
    void buildControls();
    LogFilter filter() const;
    void applyFilter();
    void addWritten(const QList<QByteArray>& lines);
    void saveForSupport();
    void reportSupportZip(const QString& path, const QString& error);

    VenueLogWindowServices m_services;
    QList<LogEntry> m_read; // the last hours, newest first, unfiltered
    int m_damaged = 0;

    QSpinBox* m_spinHours = nullptr;
    QComboBox* m_cboKind = nullptr;
    QLineEdit* m_txtUnit = nullptr;
    QLineEdit* m_txtNum = nullptr;
    QTableView* m_grdLog = nullptr;
    QLabel* m_lblSkipped = nullptr;
    QPushButton* m_btnSaveForSupport = nullptr;
    VenueLogModel* m_model = nullptr;
};

} // namespace lumivane
