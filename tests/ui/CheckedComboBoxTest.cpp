// The checked drop-down: what it shows and reports after reloads, clicks, the buttons and the
// lock, and the rows it reports checked.
#include "ui/widgets/CheckedComboBox.h"

#include "core/DbError.h"
#include "ui/widgets/ChoiceListModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace lumivane;

namespace {

// Drives a checked drop-down through its model, its click and check calls and real mouse events,
// and compares what it then shows and reports. Rows of an ID and a name go into a list model; the
// combo follows that model and shows the names. ComboScene joins the two so that a test starts
// with five checked items. The large table runs its cases on a fresh scene, and the later tests
// cover checked rows, model changes, the open list, opening by mouse and an error thrown during a
// reload. Results are compared as patterns such as 00100, one digit per item.
struct Gym {
    int id = 0;
    QString name;
};

// Five gyms attending a meet, shown by name and listed by ID.
QList<Gym> gyms(const QStringList& names = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C'ville"),
                                            QStringLiteral("D"), QStringLiteral("E")})
{
    // IDs go by position, not by name: gyms({"B", "A"}) gives B the ID 12 and A the ID 20. There
    // are seven IDs, so a caller may pass at most seven names.
    QList<Gym> rows;
    const int ids[] = {12, 20, 31, 40, 50, 60, 70};
    for (int i = 0; i < names.size(); ++i)
        rows << Gym{ids[i], names.at(i)};
    return rows;
}

QString gymName(const Gym& gym)
{
    return gym.name;
}

// Writes one digit per item in list order, 1 for checked, so five items with just the third
// checked give 00100. A combo without items gives an empty string.
QString checkedPattern(const CheckedComboBox& combo)
{
    QString pattern;
    for (int i = 0; i < combo.count(); ++i)
        pattern += combo.isItemChecked(i) ? QLatin1Char('1') : QLatin1Char('0');
    return pattern;
}

// The rows whose items the pattern checks.
QList<int> patternRows(const QString& pattern)
{
    // The reverse of checkedPattern: 01010 gives rows 1 and 3, in ascending order, which is the
    // order checkedRows() is expected to use.
    QList<int> rows;
    for (int i = 0; i < pattern.size(); ++i)
        if (pattern.at(i) == QLatin1Char('1'))
            rows << i;
    return rows;
}

struct ComboScene {
    ComboScene()
    {
        // The rows are in the model before the combo gets it, so a scene starts with five items,
        // all checked.
        records.setRows(gyms());
        combo.setModel(&records);
    }
    // Changes the model alone. The combo has to notice by itself, which is what the reload cases
    // rely on.
    void reloadWith(const QList<Gym>& rows) { records.setRows(rows); }

    // Declared before the combo, so that the combo is destroyed first and its model outlives it.
    ChoiceListModel<Gym> records{gymName, nullptr};
    CheckedComboBox combo;
};

} // namespace

TEST(CheckedComboBox, ShowsAndReportsTheCheckedItems)
{
    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    // One case is a set of steps on a new scene and three results: the checks themselves, the text
    // shown and the state reported. They are listed apart because they can differ, as they do
    // while the combo is locked.
    const struct {
        const char* name;
        std::function<void(ComboScene&)> act;
        const char* checked;
        const char* text;
        SelectionState state;
    } cases[] = {
        {"reloaded: all checked", [](ComboScene&) {}, "11111", "All", SelectionState::All},
        {"reload with the same values keeps the states",
         [&](ComboScene& s) {
             // A state other than all checked has to come first; a rebuild also ends with all
             // checked, so without this click keeping and rebuilding would look the same.
             s.combo.clickItem(2, plain);
             s.reloadWith(gyms());
         },
         "00100", "C'ville", SelectionState::One},
        {"a value more rebuilds, all checked",
         [&](ComboScene& s) {
             s.combo.clickItem(2, plain);
             // The sixth name makes the list differ, so the single check on C'ville is dropped and
             // all six items come up checked.
             s.reloadWith(gyms({"A", "B", "C'ville", "D", "E", "F"}));
         },
         "111111", "All", SelectionState::All},
        {"a value less rebuilds",
         [&](ComboScene& s) {
             s.combo.clickItem(2, plain);
             s.reloadWith(gyms({"A", "B", "C'ville", "D"}));
         },
         "1111", "All", SelectionState::All},
        {"the same values in another order rebuild",
         [&](ComboScene& s) {
             s.combo.clickItem(2, plain);
             // The count and the set of names are unchanged and C'ville is still item 2, yet its
             // check is not kept. Names must match position by position for the states to survive.
             s.reloadWith(gyms({"B", "A", "C'ville", "D", "E"}));
         },
         "11111", "All", SelectionState::All},
        {"an empty set gives no items", [](ComboScene& s) { s.reloadWith({}); }, "", "None", SelectionState::None},
        {"a list of one checked item shows the item", [](ComboScene& s) { s.reloadWith(gyms({"A"})); }, "1", "A",
         SelectionState::One},
        {"plain click on item 3 of five checked", [&](ComboScene& s) { s.combo.clickItem(2, plain); }, "00100",
         "C'ville", SelectionState::One},
        {"Ctrl-click toggles one item", [](ComboScene& s) { s.combo.clickItem(3, Qt::ControlModifier); }, "11101",
         "Multiple", SelectionState::Several},
        {"Ctrl-click cannot uncheck the only checked item",
         [&](ComboScene& s) {
             s.combo.clickItem(1, plain);
             // After the plain click the pattern is 01000. Unchecking item 1 would leave nothing
             // checked, so the click has no effect.
             s.combo.clickItem(1, Qt::ControlModifier);
         },
         "01000", "B", SelectionState::One},
        {"Ctrl-click may uncheck the last item when none is allowed",
         [&](ComboScene& s) {
             // Must be on before the Ctrl-click below; otherwise that click would leave item 1
             // checked, as in the case above.
             s.combo.setAllowNone(true);
             s.combo.clickItem(1, plain);
             s.combo.clickItem(1, Qt::ControlModifier);
         },
         "00000", "None", SelectionState::None},
        {"Shift-click checks from the item clicked last and unchecks nothing",
         [&](ComboScene& s) {
             s.combo.clickItem(4, plain);
             // A Ctrl-click also becomes the start of the next range. The patterns run 00001,
             // 01001, then items 1 to 3 are added for 01111; item 4 lies outside that range and
             // stays checked.
             s.combo.clickItem(1, Qt::ControlModifier);
             s.combo.clickItem(3, Qt::ShiftModifier);
         },
         "01111", "Multiple", SelectionState::Several},
        {"Shift-click upwards",
         [&](ComboScene& s) {
             s.combo.clickItem(3, plain);
             // The range works in either direction: from item 3 up to item 1 gives 01110.
             s.combo.clickItem(1, Qt::ShiftModifier);
         },
         "01110", "Multiple", SelectionState::Several},
        {"Shift-click on the item clicked last changes nothing",
         [&](ComboScene& s) {
             s.combo.clickItem(2, plain);
             s.combo.clickItem(2, Qt::ShiftModifier);
         },
         "00100", "C'ville", SelectionState::One},
        {"Shift-click before any click starts at the first item",
         [](ComboScene& s) {
             // Allowing none lets checkNone() empty the list, so the final pattern holds just what
             // the Shift-click checked: items 0 to 2 of six.
             s.combo.setAllowNone(true);
             s.reloadWith(gyms({"A", "B", "C", "D", "E", "F"}));
             s.combo.checkNone();
             s.combo.clickItem(2, Qt::ShiftModifier);
         },
         "111000", "Multiple", SelectionState::Several},
        {"Select None without AllowNone leaves the first item", [](ComboScene& s) { s.combo.checkNone(); }, "10000",
         "A", SelectionState::One},
        {"Select None with AllowNone",
         [](ComboScene& s) {
             s.combo.setAllowNone(true);
             s.combo.checkNone();
         },
         "00000", "None", SelectionState::None},
        {"AllowNone switched off checks the first item",
         [](ComboScene& s) {
             s.combo.setAllowNone(true);
             s.combo.checkNone();
             // Nothing is checked when the permission goes away, so the combo restores its rule of
             // at least one checked item by checking the first.
             s.combo.setAllowNone(false);
         },
         "10000", "A", SelectionState::One},
        {"locked with two of five checked: all checked",
         [&](ComboScene& s) {
             s.combo.clickItem(1, plain);
             s.combo.clickItem(3, Qt::ControlModifier);
             // The pattern is 01010 before this call. Locking overwrites the checks themselves,
             // not just the text shown.
             s.combo.setAllLocked(true);
         },
         "11111", "All", SelectionState::All},
        {"unlocked again: still all checked",
         [&](ComboScene& s) {
             s.combo.clickItem(1, plain);
             s.combo.setAllLocked(true);
             // The choice made before the lock, 01000, is not brought back.
             s.combo.setAllLocked(false);
         },
         "11111", "All", SelectionState::All},
        {"locked shows All whatever is checked",
         [&](ComboScene& s) {
             s.combo.setAllLocked(true);
             // Called directly, clickItem() still changes the checks under the lock, giving 01000,
             // while the text and the state go on saying All. Code that needs the shown choice
             // must not work it out from the checks alone.
             s.combo.clickItem(1, plain);
         },
         "01000", "All", SelectionState::All},
        {"SetItemChecked on an index past the end does nothing",
         [](ComboScene& s) { s.combo.setItemChecked(5, false); }, "11111", "All", SelectionState::All},
        {"SetItemChecked cannot leave none checked",
         [&](ComboScene& s) {
             s.combo.clickItem(4, plain);
             // Unlike the Ctrl-click, which leaves the only checked item as it was, this call does
             // uncheck item 4 and the check moves to the first item: 00001 becomes 10000.
             s.combo.setItemChecked(4, false);
         },
         "10000", "A", SelectionState::One},
    };
    for (const auto& c : cases) {
        // A new scene for each case, so checks, the lock and the last clicked item do not carry
        // over.
        ComboScene scene;
        c.act(scene);
        EXPECT_EQ(checkedPattern(scene.combo).toStdString(), c.checked) << c.name;
        EXPECT_EQ(scene.combo.text().toStdString(), c.text) << c.name;
        EXPECT_EQ(scene.combo.selectionState(), c.state) << c.name;
        // The count and the row list are held against the pattern read item by item, so these ways
        // of asking for the checks must agree in every case.
        EXPECT_EQ(scene.combo.checkedCount(), checkedPattern(scene.combo).count(QLatin1Char('1'))) << c.name;
        EXPECT_EQ(scene.combo.checkedRows(), patternRows(checkedPattern(scene.combo))) << c.name;
    }
}

TEST(CheckedComboBox, ReportsTheRowsOfTheCheckedItems)
{
    ComboScene scene;
    // Asks afresh at each call, so ids() reflects the checks at that moment. The last argument
    // picks what is collected from a checked row, here its ID.
    const auto ids = [&] { return checkedItems(scene.combo, scene.records, [](const Gym& gym) { return gym.id; }); };
    // With everything checked the value list is empty, just as it is with nothing checked. A
    // caller has to look at `all` before it reads `values`.
    EXPECT_TRUE(ids().all);
    EXPECT_TRUE(ids().values.isEmpty()) << "all checked: nothing narrows";

    scene.combo.clickItem(0, Qt::NoModifier);
    // Items 0 and 2 are now checked, so the rows are 0 and 2 and the IDs at those positions are 12
    // and 31.
    scene.combo.clickItem(2, Qt::ControlModifier);
    EXPECT_EQ(scene.combo.checkedRows(), QList<int>({0, 2}));
    EXPECT_FALSE(ids().all);
    EXPECT_EQ(ids().values, QList<int>({12, 31}));
    EXPECT_EQ(checkedItems(scene.combo, scene.records, gymName).values, QStringList({"A", "C'ville"}));

    scene.combo.setAllowNone(true);
    scene.combo.checkNone();
    EXPECT_TRUE(scene.combo.checkedRows().isEmpty());
    // The counterpart of the first check: the values are empty again, but `all` is false, which
    // means no row was chosen rather than no restriction.
    EXPECT_FALSE(ids().all);
    EXPECT_TRUE(ids().values.isEmpty());
}

TEST(CheckedComboBox, ReloadsWhenItsModelChanges)
{
    ChoiceListModel<Gym> records(gymName, nullptr);
    CheckedComboBox combo;
    combo.setModel(&records);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(combo.text(), QStringLiteral("None"));

    // Attached after setModel(), so the count below covers the signals of the one reload that
    // follows.
    QSignalSpy changes(&combo, &CheckedComboBox::selectChange);
    records.setRows(gyms());
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.text(), QStringLiteral("All"));
    EXPECT_EQ(changes.count(), 2) << "checking all, then the end of the reload";

    combo.clickItem(3, Qt::NoModifier);
    // A new list with equal names in equal order counts as unchanged, although the model was
    // filled again.
    records.setRows(gyms());
    EXPECT_EQ(checkedPattern(combo), QStringLiteral("00010")) << "the same names keep their checks";
    records.setRows(gyms({"A", "B"}));
    EXPECT_EQ(checkedPattern(combo), QStringLiteral("11"));

    ChoiceListModel<Gym> others(gymName, nullptr);
    others.setRows(gyms({"X", "Y", "Z"}));
    combo.setModel(&others);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Z")) << "another model is shown at once";
    // Five rows go into the old model. If the combo still listened to it, the count would no
    // longer be the three rows of the new one.
    records.setRows(gyms());
    EXPECT_EQ(combo.count(), 3) << "the model shown before is no longer followed";
}

TEST(CheckedComboBox, TheOpenListStaysOpenWhileItemsAreClicked)
{
    ComboScene scene;
    scene.combo.show();
    // The button checks below use isVisible(), which is true for a child widget only while its
    // window is shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.combo));
    QToolButton* selectAll = nullptr;
    QToolButton* selectNone = nullptr;
    // The buttons are told apart by their tooltips. A missing one leaves its pointer null, and the
    // assertion after the loop stops the test before it is used.
    for (QToolButton* button : scene.combo.findChildren<QToolButton*>()) {
        if (button->toolTip() == QStringLiteral("Select All"))
            selectAll = button;
        if (button->toolTip() == QStringLiteral("Select None"))
            selectNone = button;
    }
    ASSERT_TRUE(selectAll && selectNone);
    EXPECT_TRUE(selectAll->isVisible());
    EXPECT_FALSE(selectNone->isVisible());
    scene.combo.setAllowNone(true);
    EXPECT_TRUE(selectNone->isVisible());

    QComboBox* dropDown = scene.combo.dropDown();
    QTest::keyClick(dropDown, Qt::Key_Down);
    // In a plain QComboBox typing a letter jumps to an item that starts with it, here B. The
    // current index must stay -1, because the shown text comes from the checks.
    QTest::keyClick(dropDown, Qt::Key_B);
    EXPECT_EQ(dropDown->currentIndex(), -1) << "keys do not pick an item";
    EXPECT_EQ(scene.combo.text(), QStringLiteral("All"));
    dropDown->showPopup();
    QAbstractItemView* list = dropDown->view();
    // The popup has to be on screen before visualRect() can give item positions worth clicking at.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    const auto clickOn = [&](int item, Qt::KeyboardModifiers modifiers) {
        // The rectangle is in viewport coordinates, and an item view takes its mouse events on the
        // viewport, so the click goes there.
        const QRect rect = list->visualRect(list->model()->index(item, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    clickOn(1, Qt::NoModifier);
    clickOn(3, Qt::ControlModifier);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(checkedPattern(scene.combo), QStringLiteral("01010"));
    EXPECT_EQ(scene.combo.text(), QStringLiteral("Multiple"));
    dropDown->hidePopup();

    // Ends with nothing checked because none was allowed earlier in this test; without that the
    // first item would stay checked.
    selectNone->click();
    EXPECT_EQ(checkedPattern(scene.combo), QStringLiteral("00000"));
    selectAll->click();
    EXPECT_EQ(checkedPattern(scene.combo), QStringLiteral("11111"));
    EXPECT_EQ(scene.combo.text(), QStringLiteral("All"));
}

TEST(CheckedComboBox, OpeningTheListWithAClickChecksNothing)
{
    // Real mouse events through the window system: the click's release reaches the list that
    // the press opened, wherever the list covers the pointer.
    ComboScene scene;
    scene.combo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scene.combo));
    QComboBox* dropDown = scene.combo.dropDown();
    QAbstractItemView* list = dropDown->view();
    const auto clickThroughWindow = [](QWidget* widget, QPoint at) {
        QWidget* window = widget->window();
        // Sending the click to the QWindow lets Qt choose the receiving widget, whereas a click
        // sent to a QWidget goes straight to it. The point must therefore be given in window
        // coordinates.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, widget->mapTo(window, at));
    };

    // The middle of the drop-down and points 6 pixels in from its left and right edges, all at
    // half height, since the opened list may cover the pointer at one of them and not at another.
    for (const QPoint at : {dropDown->rect().center(), QPoint(6, dropDown->height() / 2),
                            QPoint(dropDown->width() - 6, dropDown->height() / 2)}) {
        clickThroughWindow(dropDown, at);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); })) << "the click opens the list";
        EXPECT_EQ(checkedPattern(scene.combo), QStringLiteral("11111")) << "clicked at x " << at.x();
        EXPECT_EQ(scene.combo.text(), QStringLiteral("All")) << "clicked at x " << at.x();
        // Closed again so that the next click opens the list instead of landing in it.
        dropDown->hidePopup();
    }

    // A click on an item of the open list is a click on that item.
    clickThroughWindow(dropDown, dropDown->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }));
    // The list has a window of its own, which the helper finds through the viewport. Item 3 is the
    // fourth name, D, and a plain click leaves it as the only one checked.
    clickThroughWindow(list->viewport(), list->visualRect(list->model()->index(3, 0)).center());
    EXPECT_EQ(checkedPattern(scene.combo), QStringLiteral("00010"));
    EXPECT_EQ(scene.combo.text(), QStringLiteral("D"));
    EXPECT_TRUE(list->isVisible()) << "the list stays open";
    dropDown->hidePopup();
}

TEST(CheckedComboBox, AFailedReloadStillTellsItsOwner)
{
    ChoiceListModel<Gym> records(gymName, nullptr);
    CheckedComboBox combo;
    combo.setModel(&records);
    // The owner's handler fails on the checking that the reload does, as a database error
    // while it refreshes what depends on the choice would.
    int heard = 0;
    QObject::connect(&combo, &CheckedComboBox::selectChange, &combo, [&] {
        // Just the first signal fails, so a second count proves that the reload went on to its
        // closing signal.
        if (++heard == 1)
            throw DbError(DbError::Code::StatementFailed, QStringLiteral("the level list could not be read"));
    });
    // The error is not swallowed: it comes out of setRows() to the caller that changed the rows.
    EXPECT_THROW(records.setRows(gyms()), DbError);
    EXPECT_EQ(heard, 2) << "the end of the reload is told after the error as well";
    // The reload is complete in spite of the error, with all five rows present and checked.
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.text(), QStringLiteral("All"));
}
