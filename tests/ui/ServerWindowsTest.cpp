/*
 * Drives the scan window and the registry window through their named controls, then checks the
 * controls, the dialog results and the stored server list. FakeServerDiscovery supplies what a
 * scan finds, and ScriptedOperator supplies yes/no answers and records the messages and questions
 * raised. The registry tests share a fixture whose open() stores a list under a settings key
 * before building the window on that key, so what the window saves can be read back from there.
 * Discovery results, yes/no answers and the handler for a modal scan must be set before the click
 * that needs them.
 */
#include "FakeServerDiscovery.h"
#include "NamedControl.h"
#include "NextModal.h"
#include "ScriptedOperator.h"
#include "SettingsSandbox.h"

#include "ui/servers/ServerRegistryWindow.h"
#include "ui/servers/ServerScanWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Answers the next modal scan window once its scan has found something: OK, or Cancel; only
// while `registry`, the window that opens it, lives.
void answerScanWindow(const QObject& registry, bool ok)
{
    // Only registers the handler, so it has to be called before the click on btnScan: that click
    // does not return until the modal scan window has been answered.
    onNextModal<ServerScanWindow>(registry, [ok](ServerScanWindow& scan) {
        auto* button = namedControl<QPushButton>(scan, "btnOK");
        // Waits up to five seconds, since the scan may still be running when the handler starts,
        // and Qt ignores click() on a disabled button.
        if (!QTest::qWaitFor([&] { return button->isEnabled(); }, 5000))
            ADD_FAILURE() << "the scan found nothing";
        if (ok)
            button->click();
        else
            scan.reject();
    });
}

// Builds an entry with its third field empty. The fourth is the text the tests later expect to see
// in dbcboLocation.
RegisteredServer server(const char* name, const char* ip = "10.0.0.1")
{
    return {QString::fromLatin1(name), QString::fromLatin1(ip), QString(), QStringLiteral("LAN / WAN")};
}

} // namespace

TEST(ServerScanWindow, ScansOnceItIsOnScreenAndOffersTheFirstLine)
{
    FakeServerDiscovery discovery;
    discovery.localAnswers = true;
    discovery.network = {QStringLiteral("Venue@192.168.1.20"), QStringLiteral("SCOREPC")};
    ServerScanWindow window(discovery);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Locate Server"));
    auto* ok = namedControl<QPushButton>(window, "btnOK");
    auto* list = namedControl<QListWidget>(window, "lstServers");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(window.selectedAddress().isEmpty());

    window.show();
    // An ASSERT, because the item(0) call below would dereference null on an empty list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->count() == 3; }, 5000));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("PostgreSQL@127.0.0.1"));
    EXPECT_EQ(window.selectedAddress(), QStringLiteral("127.0.0.1"));
    list->setCurrentRow(2);
    EXPECT_EQ(window.selectedAddress(), QStringLiteral("SCOREPC"));
    // One scan leaves three recorded calls, so a second scan started by showing the window would
    // push the count past three.
    EXPECT_EQ(discovery.calls.size(), 3) << "one scan when shown";

    // Scanning again with nothing to find leaves OK disabled; Cancel still answers Cancel.
    discovery.localAnswers = false;
    discovery.network.clear();
    namedControl<QPushButton>(window, "btnScan")->click();
    // Checked with no wait, so the old lines must be gone by the time click() returns.
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(ok->isEnabled());
    namedControl<QPushButton>(window, "btnCancel")->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

// Holds the settings key, answers and discovery that a window is built from. They are declared
// before the window, so they are destroyed after it. The raw control pointers belong to the
// current window and are valid only as long as it is; open() fetches them again for each new one.
class ServerRegistryWindowTest : public ::testing::Test {
protected:
    // Can be called repeatedly in one test, each call replacing the stored list and the window. It
    // has to return void, because ASSERT_TRUE does not compile in a function returning a value.
    void open(const QList<RegisteredServer>& servers, const QString& current)
    {
        // The list and the server in use are stored before the window is constructed, so that it
        // finds them when it loads.
        ServerList list(key);
        list.save(servers);
        list.setSelectedServer(current);
        window = std::make_unique<ServerRegistryWindow>(key, answers, discovery);
        window->show();
        // The window is not ready as soon as it is shown; New becoming enabled is taken as the
        // sign that it can be used.
        ASSERT_TRUE(QTest::qWaitFor([&] { return namedControl<QToolButton>(*window, "sbtnNew")->isEnabled(); }, 5000));
        grid = namedControl<QTableWidget>(*window, "grdServers");
        name = namedControl<QLineEdit>(*window, "EditName");
        ip = namedControl<QLineEdit>(*window, "EditIP");
        host = namedControl<QLineEdit>(*window, "EditHost");
    }
    // Looks the control up as a plain QWidget, so it serves both the QToolButton and the
    // QPushButton names.
    bool enabled(const char* button) { return namedControl<QWidget>(*window, button)->isEnabled(); }
    // Reads through a fresh ServerList on the key rather than from the grid, so an entry still
    // being edited does not show up here.
    QStringList savedNames() const
    {
        QStringList names;
        for (const RegisteredServer& s : ServerList(key).entries())
            names << s.name;
        return names;
    }

    SettingsSandbox sandbox;
    SettingsKey key = SettingsKey::kestrova();
    ScriptedOperator answers;
    FakeServerDiscovery discovery;
    std::unique_ptr<ServerRegistryWindow> window;
    QTableWidget* grid = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* ip = nullptr;
    QLineEdit* host = nullptr;
};

TEST_F(ServerRegistryWindowTest, OpensOnTheServerInUseAndEnablesWhatCanBeDone)
{
    // Stored with Gym B first and selected as "gym a": the grid must sort by name and the match
    // must ignore case for row 0 to be Gym A and current.
    open({server("Gym B"), server("Gym A", "10.0.0.7")}, QStringLiteral("gym a"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Manage Servers"));
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Gym A"));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(name->text(), QStringLiteral("Gym A"));
    EXPECT_EQ(ip->text(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(namedControl<QComboBox>(*window, "dbcboLocation")->currentText(), QStringLiteral("LAN / WAN"));
    EXPECT_FALSE(enabled("sbtnSave"));
    EXPECT_FALSE(enabled("sbtnCancel"));
    EXPECT_TRUE(enabled("sbtnNew"));
    EXPECT_TRUE(enabled("btnScan"));
    EXPECT_TRUE(enabled("sbtnDelete"));
    EXPECT_TRUE(enabled("btnOK"));

    QTest::keyClicks(name, QStringLiteral(" 2"));
    EXPECT_TRUE(enabled("sbtnSave")) << "typing starts an edit";
    EXPECT_TRUE(enabled("sbtnCancel"));
}

TEST_F(ServerRegistryWindowTest, KeyboardCommandsComeBeforeTheFocusedControl)
{
    open({server("Gym A")}, QStringLiteral("Gym A"));

    // Ctrl+Backspace in an edit discards the edit instead of deleting a word.
    QTest::keyClicks(name, QStringLiteral(" Main"));
    // QLineEdit's own handling would remove just "Main" and leave "Gym A " with a trailing space,
    // so comparing with "Gym A" tells a discarded edit from a deleted word.
    QTest::keyClick(name, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(name->text(), QStringLiteral("Gym A"));
    EXPECT_FALSE(enabled("sbtnSave"));

    // Ctrl+Enter with nothing to save is swallowed: no Connect, nothing written.
    QTest::keyClick(name, Qt::Key_Return, Qt::ControlModifier);
    // A result of 0 is also the value of QDialog::Rejected, so visibility is what shows that the
    // window has not closed.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->result(), 0);

    // Insert starts a new entry wherever the focus is; an incomplete one is refused.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_EQ(window->focusWidget(), name);
    // The keypad's Enter is a different Qt key code from Return, and both have to work with Ctrl.
    QTest::keyClick(name, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages.first().caption, QStringLiteral("Validation Error"));
    EXPECT_EQ(answers.messages.first().icon, MessageIcon::Warning);

    // The refused entry is still open, so this typing completes it. The IP stays empty: a host,
    // here with a port, is enough.
    QTest::keyClicks(name, QStringLiteral("Annex"));
    QTest::keyClicks(host, QStringLiteral("annex-pc:5433"));
    QTest::keyClick(host, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(savedNames(), QStringList({QStringLiteral("Annex"), QStringLiteral("Gym A")}));
    // Annex sorts ahead of Gym A, and the current row follows the saved entry to row 0.
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_TRUE(window->isVisible());

    // Ctrl+Delete asks first, with No as the default; No keeps the entry.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_EQ(answers.questions.first(),
              (MessageText{QStringLiteral("Delete Warning"),
                           QStringLiteral("Are you sure you want to delete this server?"), MessageIcon::Question}));
    EXPECT_TRUE(answers.noWasDefault.first());
    EXPECT_EQ(savedNames().size(), 2);
}

TEST_F(ServerRegistryWindowTest, AnInvalidIPIsMarkedWhenTheFieldIsLeft)
{
    open({server("Gym A")}, QStringLiteral("Gym A"));
    auto* marker = namedControl<QLabel>(*window, "lblInvalidIP");
    ip->clear();
    // After "10.0.30" another 0 would make the third number 300, above 255, so that keystroke is
    // dropped. What remains is a legal start but has only three numbers, so leaving the field
    // marks it.
    QTest::keyClicks(ip, QStringLiteral("10.0.300"));
    EXPECT_EQ(ip->text(), QStringLiteral("10.0.30")) << "the mask refuses what cannot become an address";
    QFocusEvent leave(QEvent::FocusOut);
    // The event is sent directly, so the check does not depend on the platform giving the window
    // real focus. sendEvent does not take ownership, which lets the same stack object be used
    // again below.
    QApplication::sendEvent(ip, &leave);
    EXPECT_FALSE(marker->isHidden());
    QTest::keyClicks(ip, QStringLiteral(".1"));
    QApplication::sendEvent(ip, &leave);
    EXPECT_TRUE(marker->isHidden());
}

TEST_F(ServerRegistryWindowTest, LocateAddsTheFoundAddressAsANewEntryToRename)
{
    discovery.network = {QStringLiteral("Venue@192.168.1.20")};
    open({server("Gym A")}, QStringLiteral("Gym A"));

    answerScanWindow(*window, true);
    namedControl<QPushButton>(*window, "btnScan")->click();
    // A found address fills both the name and the IP, giving the operator something to rename.
    EXPECT_EQ(name->text(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(ip->text(), QStringLiteral("192.168.1.20"));
    EXPECT_TRUE(host->text().isEmpty());
    EXPECT_EQ(namedControl<QComboBox>(*window, "dbcboLocation")->currentText(), QStringLiteral("LAN / WAN"));
    EXPECT_TRUE(enabled("sbtnSave")) << "still being entered";
    EXPECT_EQ(savedNames(), QStringList({QStringLiteral("Gym A")}));

    // Connect saves it and, as it is not the server in use, asks before changing.
    answers.yesNoAnswers = {true};
    namedControl<QPushButton>(*window, "btnOK")->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->selectedServer(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(savedNames(), QStringList({QStringLiteral("192.168.1.20"), QStringLiteral("Gym A")}));

    // A cancelled scan adds nothing.
    ServerRegistryWindow again(key, answers, discovery);
    again.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return namedControl<QToolButton>(again, "sbtnNew")->isEnabled(); }, 5000));
    answerScanWindow(again, false);
    namedControl<QPushButton>(again, "btnScan")->click();
    EXPECT_FALSE(namedControl<QToolButton>(again, "sbtnSave")->isEnabled());
}

TEST_F(ServerRegistryWindowTest, ChangingTheServerInUseIsConfirmedKeepingItIsNot)
{
    open({server("Gym A"), server("Gym B")}, QStringLiteral("Gym A"));
    grid->setCurrentCell(1, 0);
    EXPECT_EQ(name->text(), QStringLiteral("Gym B"));

    answers.yesNoAnswers = {false};
    namedControl<QPushButton>(*window, "btnOK")->click();
    ASSERT_EQ(answers.questions.size(), 1);
    EXPECT_EQ(answers.questions.first().caption, QStringLiteral("Change Database Warning"));
    EXPECT_EQ(answers.questions.first().text,
              QStringLiteral("You are currently set to use the Kestrova Database located on server \"Gym A\" and you "
                             "have chosen to change to the Kestrova Database located on server \"Gym B\".\n\n"
                             "Are you sure you want to change servers?"));
    // Answering No leaves the window open, so the test can go on with the same one.
    EXPECT_TRUE(window->isVisible());

    grid->setCurrentCell(0, 0);
    namedControl<QPushButton>(*window, "btnOK")->click();
    // The recorded questions accumulate, so a count still at 1 means the second Connect asked
    // nothing.
    EXPECT_EQ(answers.questions.size(), 1) << "the server in use needs no confirmation";
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(window->selectedServer(), QStringLiteral("Gym A"));
}

TEST_F(ServerRegistryWindowTest, DeletingTheLastEntryDisablesConnectAndDelete)
{
    open({server("Only")}, QString());
    answers.yesNoAnswers = {true};
    namedControl<QToolButton>(*window, "sbtnDelete")->click();
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_FALSE(enabled("btnOK"));
    EXPECT_FALSE(enabled("sbtnDelete"));
    EXPECT_TRUE(enabled("sbtnNew"));
    // Reads the stored value itself: the count is kept as text, and "0" must actually be written
    // once the list is empty.
    EXPECT_EQ(key.subKey(QStringLiteral("Servers")).readString(QStringLiteral("NumServers")), QStringLiteral("0"));
}

TEST_F(ServerRegistryWindowTest, ANewEntryLeftUntouchedIsDroppedWhenTheOperatorMovesOn)
{
    discovery.network = {QStringLiteral("Venue@192.168.1.20")};
    const struct {
        const char* name;
        std::function<void()> moveOn;
        QStringList rows;      // the grid afterwards
        const char* shownName; // in the edits afterwards
    } cases[] = {
        {"Locate",
         [this] {
             answerScanWindow(*window, true);
             namedControl<QPushButton>(*window, "btnScan")->click();
         },
         {QStringLiteral("Gym A"), QStringLiteral("Gym B"), QStringLiteral("192.168.1.20")},
         "192.168.1.20"},
        {"New again",
         [this] { namedControl<QToolButton>(*window, "sbtnNew")->click(); },
         {QStringLiteral("Gym A"), QStringLiteral("Gym B"), QString()},
         ""},
        {"another row",
         [this] { grid->setCurrentCell(1, 0); },
         {QStringLiteral("Gym A"), QStringLiteral("Gym B")},
         "Gym B"},
    };
    // The lambdas capture this and read window and grid when called, so they act on the window
    // that open() has just built for the pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.messages.clear();
        open({server("Gym A"), server("Gym B")}, QStringLiteral("Gym A"));
        namedControl<QToolButton>(*window, "sbtnNew")->click();
        c.moveOn();
        EXPECT_TRUE(answers.messages.isEmpty()) << "an untouched entry is not validated";
        QStringList rows;
        for (int row = 0; row < grid->rowCount(); ++row)
            rows << grid->item(row, 0)->text();
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(name->text(), QLatin1String(c.shownName));
        EXPECT_EQ(savedNames(), QStringList({QStringLiteral("Gym A"), QStringLiteral("Gym B")}));
    }

    // Once the operator has typed into it, moving on posts it, and an incomplete one is refused.
    answers.messages.clear();
    open({server("Gym A"), server("Gym B")}, QStringLiteral("Gym A"));
    namedControl<QToolButton>(*window, "sbtnNew")->click();
    QTest::keyClicks(name, QStringLiteral("Annex"));
    // The typed entry has neither IP nor host, so posting it fails and the second New does not go
    // ahead: "Annex" stays in the edits instead of a blank entry.
    namedControl<QToolButton>(*window, "sbtnNew")->click();
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages.first().text,
              QStringLiteral("You must enter an IP Address or Hostname for this server."));
    EXPECT_EQ(name->text(), QStringLiteral("Annex"));
    QTest::keyClicks(host, QStringLiteral("annex-pc"));
    // With a host the entry can be posted, and saving sorts Annex into row 0. The edits must still
    // show Gym A, the server that stood in row 0 when the move was made, not whatever holds that
    // row afterwards.
    grid->setCurrentCell(0, 0);
    EXPECT_EQ(savedNames(), QStringList({QStringLiteral("Annex"), QStringLiteral("Gym A"), QStringLiteral("Gym B")}));
    EXPECT_EQ(name->text(), QStringLiteral("Gym A"));
}
