/*
 * Shows the registered servers in a grid with edit fields for the current one, and turns clicks,
 * keys and typing into operations on m_records, which holds the list and its Browse or editing
 * state. After an operation, showRecords and showCurrentInEdits copy the records back into the
 * controls, with m_showing set so that the resulting signals are ignored. Pending changes are
 * settled through postPending or leavePending before the operator moves to another record or
 * connects. The records are loaded only after the window is shown; until then m_open keeps the
 * buttons that need them disabled.
 */
#include "ui/servers/ServerRegistryWindow.h"

#include "core/OperatorMessages.h"
#include "ui/servers/DialogHeader.h"
#include "ui/servers/ServerScanWindow.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumivane {

namespace {

// The first entry is blank, for a record without a location.
const QStringList Locations{QString(), QStringLiteral("LAN / WAN"), QStringLiteral("Local PC"),
                            QStringLiteral("Remote")};
// Four numbers from 0 to 255 with dots between them; leading zeros as in "010" are accepted. The
// validator matches the whole text, so 256 is refused, while an unfinished "192.168." may stand as
// the operator types.
const QString IPMask =
    QStringLiteral("(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\."
                   "(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\\.(25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)");

constexpr int NameLength = 80;
constexpr int IPLength = 15;
// Longer than a host name needs: the host may be the path of a meet database file.
constexpr int HostLength = 255;

QLineEdit* boundEdit(const QString& objectName, int maxLength)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    return edit;
}

} // namespace

// m_records is declared before m_key and so is initialised first: it gets its copy of the key
// before the key is moved from. Swapping the two members would hand m_records a moved-from key.
// The window flags leave a title bar without a close button.
ServerRegistryWindow::ServerRegistryWindow(SettingsKey kestrovaKey, OperatorMessages& messages,
                                           ServerDiscovery& discovery, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_records(kestrovaKey),
      m_key(std::move(kestrovaKey)), m_messages(messages), m_discovery(discovery)
{
    setObjectName(QStringLiteral("frmRegisteredServers"));
    setWindowTitle(QStringLiteral("Manage Servers"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    buildHeader(layout);
    buildGrid(layout);
    buildEdits(layout);
    buildButtons(layout);
    setFixedSize(480, 440);

    // The keyboard commands come before whatever the focused control would do with the key.
    installEventFilter(this);
    // Only widgets that exist by now are covered, so this must come after the build methods. A
    // control added later would need the filter installed on it as well.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    updateButtons();
}

void ServerRegistryWindow::buildHeader(QVBoxLayout* layout)
{
    auto* header = new DialogHeader(QStringLiteral("Manage Servers"));
    m_sbtnNew = header->addButton(QStringLiteral("sbtnNew"), QStringLiteral("New Record"),
                                  style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    m_sbtnDelete = header->addButton(QStringLiteral("sbtnDelete"), QStringLiteral("Delete Record"),
                                     style()->standardIcon(QStyle::SP_TrashIcon));
    m_sbtnSave = header->addButton(QStringLiteral("sbtnSave"), QStringLiteral("Save Changes"),
                                   style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_sbtnCancel = header->addButton(QStringLiteral("sbtnCancel"), QStringLiteral("Cancel Changes"),
                                     style()->standardIcon(QStyle::SP_DialogCancelButton));
    QToolButton* help = header->addButton(QStringLiteral("sbtnHelp"), QStringLiteral("Help"),
                                          style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    connect(m_sbtnNew, &QToolButton::clicked, this, &ServerRegistryWindow::newEntry);
    connect(m_sbtnDelete, &QToolButton::clicked, this, &ServerRegistryWindow::deleteEntry);
    connect(m_sbtnSave, &QToolButton::clicked, this, &ServerRegistryWindow::saveEntry);
    connect(m_sbtnCancel, &QToolButton::clicked, this, &ServerRegistryWindow::cancelEntry);
    connect(help, &QToolButton::clicked, this, [this] {
        m_messages.showMessage({QStringLiteral("Help"), QStringLiteral("No help is available for this window."),
                                MessageIcon::Information});
    });
    layout->addWidget(header);
}

// Grid row numbers are used directly as indexes into m_records, which is why sorting and clickable
// headers are turned off.
void ServerRegistryWindow::buildGrid(QVBoxLayout* layout)
{
    auto* label = new QLabel(QStringLiteral("Registered Servers:"));
    m_grdServers = new QTableWidget(0, 2);
    m_grdServers->setObjectName(QStringLiteral("grdServers"));
    m_grdServers->setHorizontalHeaderLabels({QStringLiteral("Server Name"), QStringLiteral("Location")});
    m_grdServers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdServers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdServers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdServers->setSortingEnabled(false);
    m_grdServers->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_grdServers->horizontalHeader()->setSectionsMovable(false);
    m_grdServers->horizontalHeader()->setSectionsClickable(false);
    m_grdServers->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grdServers->verticalHeader()->setDefaultSectionSize(20);
    label->setBuddy(m_grdServers);
    connect(m_grdServers, &QTableWidget::currentCellChanged, this, [this](int row) { gridRowChosen(row); });
    // The Connect button does not exist yet when this is connected, but it does by the time a row
    // can be double-clicked. Its enabled state decides here too, so a double click cannot do more
    // than the button.
    connect(m_grdServers, &QTableWidget::cellDoubleClicked, this, [this] {
        if (m_btnOK->isEnabled())
            connectChosen();
    });

    auto* box = new QVBoxLayout;
    box->setContentsMargins(8, 8, 8, 0);
    box->addWidget(label);
    box->addWidget(m_grdServers, 1);
    layout->addLayout(box, 1);
}

void ServerRegistryWindow::buildEdits(QVBoxLayout* layout)
{
    m_editName = boundEdit(QStringLiteral("EditName"), NameLength);
    m_editIP = boundEdit(QStringLiteral("EditIP"), IPLength);
    m_editIP->setValidator(new QRegularExpressionValidator(QRegularExpression(IPMask), m_editIP));
    m_editHost = boundEdit(QStringLiteral("EditHost"), HostLength);
    m_dbcboLocation = new QComboBox;
    m_dbcboLocation->setObjectName(QStringLiteral("dbcboLocation"));
    m_dbcboLocation->addItems(Locations);

    m_lblInvalidIP = new QLabel(QStringLiteral("Invalid IP Address"));
    m_lblInvalidIP->setObjectName(QStringLiteral("lblInvalidIP"));
    m_lblInvalidIP->setStyleSheet(QStringLiteral("color: #c00000;"));
    // Hidden explicitly, so that showing the window does not show it as well.
    m_lblInvalidIP->hide();
    auto* ipRow = new QHBoxLayout;
    ipRow->addWidget(m_editIP);
    ipRow->addWidget(m_lblInvalidIP);
    ipRow->addStretch(1);
    m_editIP->setFixedWidth(130);

    // textEdited and activated report only the operator's input, not text or items set from code.
    for (QLineEdit* edit : {m_editName, m_editIP, m_editHost})
        connect(edit, &QLineEdit::textEdited, this, &ServerRegistryWindow::operatorTyped);
    connect(m_dbcboLocation, &QComboBox::activated, this, &ServerRegistryWindow::operatorTyped);

    auto* form = new QFormLayout;
    form->setContentsMargins(8, 8, 8, 0);
    form->addRow(QStringLiteral("Server Name:"), m_editName);
    form->addRow(QStringLiteral("IP Address:"), ipRow);
    form->addRow(QStringLiteral("Hostname:"), m_editHost);
    form->addRow(QStringLiteral("Location:"), m_dbcboLocation);
    layout->addLayout(form);
}

void ServerRegistryWindow::buildButtons(QVBoxLayout* layout)
{
    m_btnScan = new QPushButton(QStringLiteral("&Locate New Server(s)"));
    m_btnScan->setObjectName(QStringLiteral("btnScan"));
    // With autoDefault off here and on Cancel, Enter goes to Connect even while one of these
    // buttons has the focus.
    m_btnScan->setAutoDefault(false);
    m_btnOK = new QPushButton(QStringLiteral("&Connect to Selected Server"));
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Ca&ncel"));
    cancel->setObjectName(QStringLiteral("btnCancel"));
    cancel->setAutoDefault(false);
    connect(m_btnScan, &QPushButton::clicked, this, &ServerRegistryWindow::scan);
    connect(m_btnOK, &QPushButton::clicked, this, &ServerRegistryWindow::connectChosen);
    connect(cancel, &QPushButton::clicked, this, &ServerRegistryWindow::reject);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 8, 0);
    row->addWidget(m_btnScan);
    row->addStretch(1);
    row->addWidget(m_btnOK);
    row->addWidget(cancel);
    layout->addLayout(row);
}

// Loads the list on the first show only; showing the window again keeps the records and any
// pending edit.
void ServerRegistryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_loadedOnShow)
        return;
    m_loadedOnShow = true;
    // Once the window has been painted.
    QMetaObject::invokeMethod(this, &ServerRegistryWindow::loadServers, Qt::QueuedConnection);
}

void ServerRegistryWindow::loadServers()
{
    m_currentServer = ServerList(m_key).selectedServer();
    m_records.loadServers(m_currentServer);
    // Must be set before the two calls below, since updateButtons reads it.
    m_open = true;
    showRecords();
    showCurrentInEdits();
}

// A handled key is swallowed here, so neither the focused control nor its parents see it. Losing
// the focus is only observed: the event still reaches the IP field.
bool ServerRegistryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleShortcut(static_cast<const QKeyEvent&>(*event)))
        return true;
    if (watched == m_editIP && event->type() == QEvent::FocusOut)
        validateIPOnLeave();
    return QDialog::eventFilter(watched, event);
}

// Maps Insert, Ctrl+Delete, Ctrl+Enter and Ctrl+Backspace to the header buttons. Delete, Enter and
// Backspace without Ctrl return false and keep their usual effect in the focused control. Clicking
// the button rather than calling the slot keeps keys and mouse under the same enabled state.
bool ServerRegistryWindow::handleShortcut(const QKeyEvent& key)
{
    const bool ctrl = key.modifiers().testFlag(Qt::ControlModifier);
    QToolButton* button = nullptr;
    switch (key.key()) {
    case Qt::Key_Insert:
        button = m_sbtnNew;
        break;
    case Qt::Key_Delete:
        button = ctrl ? m_sbtnDelete : nullptr;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button = ctrl ? m_sbtnSave : nullptr;
        break;
    case Qt::Key_Backspace:
        button = ctrl ? m_sbtnCancel : nullptr;
        break;
    default:
        break;
    }
    if (!button)
        return false;
    // Taken even when the button is disabled: then nothing happens.
    if (button->isEnabled())
        button->click();
    return true;
}

void ServerRegistryWindow::newEntry()
{
    // A refused record stays current with its text, and no new one is started.
    if (!leavePending())
        return;
    m_records.insert();
    showRecords();
    showCurrentInEdits();
    m_editName->setFocus();
}

// Deletes the current record without settling a pending edit first, because its text is not going
// to be kept.
void ServerRegistryWindow::deleteEntry()
{
    if (!m_messages.askYesNo({QStringLiteral("Delete Warning"),
                              QStringLiteral("Are you sure you want to delete this server?"), MessageIcon::Question},
                             true))
        return;
    m_records.deleteCurrent();
    showRecords();
    showCurrentInEdits();
}

void ServerRegistryWindow::saveEntry()
{
    postPending();
}

void ServerRegistryWindow::cancelEntry()
{
    m_records.cancel();
    showRecords();
    showCurrentInEdits();
}

void ServerRegistryWindow::scan()
{
    ServerScanWindow scan(m_discovery, this);
    // The pending record is settled only after an address has been accepted. Closing the scan
    // window without a choice therefore leaves the operator's edit as it was.
    if (scan.exec() != QDialog::Accepted || !leavePending())
        return;
    m_records.insert(ServerRecords::fromScannedAddress(scan.selectedAddress()));
    showRecords();
    showCurrentInEdits();
}

// Posts the pending record, then closes the window if no change of server is involved or the
// operator confirms it. With "A" in use, choosing "A" closes at once and choosing "B" asks first;
// with no server in use yet nothing is asked. After a "No" the window stays open, and
// m_selectedServer counts only once the dialog is accepted.
void ServerRegistryWindow::connectChosen()
{
    // postPending and not leavePending: the record to connect to must be stored, not dropped
    // because it is unchanged.
    if (!postPending())
        return;
    m_selectedServer = m_records.current().name;
    if (m_currentServer.isEmpty() || m_currentServer == m_selectedServer) {
        accept();
        return;
    }
    const MessageText change{
        QStringLiteral("Change Database Warning"),
        QStringLiteral("You are currently set to use the Kestrova Database located on server \"%1\" and you have "
                       "chosen to change to the Kestrova Database located on server \"%2\".\n\n"
                       "Are you sure you want to change servers?")
            .arg(m_currentServer, m_selectedServer),
        MessageIcon::Question};
    if (m_messages.askYesNo(change, false))
        accept();
}

// Cancel and the Escape key both arrive here, and the pending edit or insert is dropped without a
// question.
void ServerRegistryWindow::reject()
{
    m_records.cancel();
    QDialog::reject();
}

bool ServerRegistryWindow::postPending()
{
    if (m_records.state() == ServerRecords::State::Browse)
        return true;
    return showRefusal(m_records.post(editTexts()));
}

bool ServerRegistryWindow::leavePending()
{
    if (m_records.state() == ServerRecords::State::Browse)
        return true;
    return showRefusal(m_records.leave(editTexts()));
}

// Common end of posting and leaving: an empty optional means success. On refusal the edits are not
// refilled, so the operator can correct what was typed. The focus is set after the message, which
// takes it while it is open.
bool ServerRegistryWindow::showRefusal(const std::optional<ServerRecords::Refusal>& refusal)
{
    if (refusal) {
        m_messages.showMessage(refusal->message);
        (refusal->focus == ServerRecords::Field::Name ? m_editName : m_editIP)->setFocus();
        return false;
    }
    showRecords();
    showCurrentInEdits();
    return true;
}

// The first input in Browse state starts an edit of the current record, or an insert if there is
// none; later input only marks the record as changed.
void ServerRegistryWindow::operatorTyped()
{
    if (m_showing || !m_open)
        return;
    if (m_records.state() != ServerRecords::State::Browse) {
        m_records.markChanged();
        return;
    }
    if (m_records.currentIndex() >= 0)
        m_records.edit();
    else
        m_records.insert(editTexts());
    m_records.markChanged();
    // The edits are not refilled here: that would overwrite what the operator is typing.
    showRecords();
}

// Handles a row picked by the operator. Rows selected by showRecords come through the same signal
// and are stopped by m_showing.
void ServerRegistryWindow::gridRowChosen(int row)
{
    if (m_showing || row < 0 || row == m_records.currentIndex())
        return;
    // Read before leavePending, which refills the grid and may change the order or number of the
    // rows. If a discarded record stood above the chosen one, row 3 becomes row 2; the name finds
    // it again.
    const QString chosenName = m_grdServers->item(row, 0) ? m_grdServers->item(row, 0)->text() : QString();
    // Leaving a changed record posts it, as everywhere else; a refused post keeps the
    // operator on it.
    if (m_records.state() != ServerRecords::State::Browse) {
        if (!leavePending()) {
            // The click has already moved the grid's selection; this puts it back on the refused
            // record.
            showRecords();
            return;
        }
        const QList<RegisteredServer>& records = m_records.records();
        const auto chosen = std::find_if(records.cbegin(), records.cend(),
                                         [&](const RegisteredServer& s) { return s.name == chosenName; });
        // If the name is gone, the record that is now current stays chosen.
        row = chosen != records.cend() ? int(chosen - records.cbegin()) : m_records.currentIndex();
    }
    m_records.setCurrentIndex(row);
    showRecords();
    showCurrentInEdits();
}

// Only shows or hides the warning and holds nobody in the field. It is needed because the
// validator lets an unfinished address such as "192.168.1" stand. An empty field gives no warning.
void ServerRegistryWindow::validateIPOnLeave()
{
    const QString text = m_editIP->text();
    m_lblInvalidIP->setVisible(!text.isEmpty() && !ServerRecords::isValidIPAddress(text));
}

RegisteredServer ServerRegistryWindow::editTexts() const
{
    // The values are positional: name, IP, host, location.
    return {m_editName->text(), m_editIP->text(), m_editHost->text(), m_dbcboLocation->currentText()};
}

// Refills the whole grid; the table owns its items and deletes the ones replaced. m_showing is a
// plain flag, so this must not be called from inside showCurrentInEdits, or the reverse: the inner
// call would clear it too early.
void ServerRegistryWindow::showRecords()
{
    m_showing = true;
    const QList<RegisteredServer>& records = m_records.records();
    m_grdServers->setRowCount(int(records.size()));
    for (int row = 0; row < records.size(); ++row) {
        m_grdServers->setItem(row, 0, new QTableWidgetItem(records.at(row).name));
        m_grdServers->setItem(row, 1, new QTableWidgetItem(records.at(row).location));
    }
    if (m_records.currentIndex() >= 0)
        m_grdServers->selectRow(m_records.currentIndex());
    m_showing = false;
    updateButtons();
}

void ServerRegistryWindow::showCurrentInEdits()
{
    m_showing = true;
    const RegisteredServer record = m_records.current();
    m_editName->setText(record.name);
    m_editIP->setText(record.ip);
    m_editHost->setText(record.host);
    m_editHost->setCursorPosition(0); // a long file path shows its beginning
    // A location the list does not offer is kept, not lost at the next save.
    m_dbcboLocation->clear();
    m_dbcboLocation->addItems(Locations);
    if (!Locations.contains(record.location))
        m_dbcboLocation->addItem(record.location);
    m_dbcboLocation->setCurrentText(record.location);
    // The warning belonged to the text just replaced.
    m_lblInvalidIP->hide();
    m_showing = false;
    updateButtons();
}

// Must run after every change of state, record count or m_open, because the keyboard commands and
// the double click rely on these enabled states too. New, Locate and Connect stay available during
// an edit, since their slots settle it first.
void ServerRegistryWindow::updateButtons()
{
    const bool editing = m_records.state() != ServerRecords::State::Browse;
    const bool hasRecord = !m_records.records().isEmpty();
    m_sbtnSave->setEnabled(editing);
    m_sbtnCancel->setEnabled(editing);
    m_sbtnNew->setEnabled(m_open);
    m_btnScan->setEnabled(m_open);
    m_sbtnDelete->setEnabled(m_open && hasRecord);
    m_btnOK->setEnabled(m_open && hasRecord);
}

} // namespace lumivane
