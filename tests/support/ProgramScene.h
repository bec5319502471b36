#pragma once

#include "LoopbackUnitService.h"
#include "NamedControl.h"
#include "RecordingRestart.h"
#include "ScratchServerEntry.h"
#include "ScriptedOperator.h"
#include "ScriptedServerChooser.h"
#include "SettingsSandbox.h"

#include "app/LumivaneApplication.h"
#include "db/ServerList.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace lumivane::test {

// The program as the operator starts it: settings in a sandbox, a scripted operator, and
// a restart that is only recorded.
class ProgramScene {
public:
    void registerServer(const ScratchDatabase& database, const QString& name, bool select = true)
    {
        ServerList list(SettingsKey::kestrova());
        // The whole list is read and saved again, so servers registered earlier are kept.
        QList<RegisteredServer> servers = list.entries();
        servers.append(entryFor(database, name));
        list.save(servers);
        if (select)
            list.setSelectedServer(name);
        // Set even when `select` is false: the last database registered decides the alias.
        alias = aliasFor(database);
    }
    ~ProgramScene()
    {
        // The handler belongs to the window, which is destroyed after this body, so the
        // application must let go of it first.
        if (auto* application = LumivaneApplication::instance())
            application->setErrorHandler(nullptr);
    }

    // Creates the window as the program does, its error handler installed in the
    // application, and runs its start-up.
    bool start()
    {
        window =
            std::make_unique<MainWindow>(MainWindowServices{answers, chooser, restart, alias, unitService, venueLog});
        window->setUnattended(unattended);
        // Installed before startUp(), so that it is in place for errors during start-up.
        if (auto* application = LumivaneApplication::instance())
            application->setErrorHandler(&window->errorHandler());
        return window->startUp();
    }
    bool startAndShow()
    {
        if (!start())
            return false;
        window->show();
        return true;
    }

    template <typename T>
    T* control(const QString& name) const
    {
        return namedControl<T>(*window, name);
    }
    QComboBox* meets() const { return control<QComboBox>(QStringLiteral("dblcboMeets")); }
    QComboBox* eventGroups(int generator) const
    {
        return control<QComboBox>(QStringLiteral("dblcboEvent%1").arg(generator));
    }
    // The event names of a generator's rows that are shown.
    QStringList shownEvents(int generator) const
    {
        QStringList names;
        for (int event = 1; event <= 6; ++event) {
            // isHidden() rather than isVisible(): it also works after start() alone, when the
            // window itself is not shown. The label decides, and the row's other controls must
            // agree; for event 3 of generator 2 these are lblEvent32, EditNum32 and so on.
            const bool shown = !control<QLabel>(QStringLiteral("lblEvent%1%2").arg(event).arg(generator))->isHidden();
            for (const char* base : {"chkEvent", "EditNum", "EditScore", "EditWait", "chkPause"})
                EXPECT_EQ(!control<QWidget>(QStringLiteral("%1%2%3").arg(QLatin1String(base)).arg(event).arg(generator))
                               ->isHidden(),
                          shown)
                    << base << event << generator;
            if (shown)
                names << control<QLabel>(QStringLiteral("lblEvent%1%2").arg(event).arg(generator))->text();
        }
        return names;
    }
    // An unknown id gives index -1, which clears the selection.
    void chooseMeet(int meetId) const { meets()->setCurrentIndex(meets()->findData(meetId)); }

    SettingsSandbox sandbox;
    ScriptedOperator answers;
    ScriptedServerChooser chooser;
    RecordingRestart restart;
    MeetDatabaseAlias alias;
    DisplayUnitServiceConfig unitService = loopbackUnitService();
    bool unattended = false;      // as started with --start
    VenueLog* venueLog = nullptr; // none: nothing is recorded
    std::unique_ptr<MainWindow> window;
};

} // namespace lumivane::test
