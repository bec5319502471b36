#pragma once

#include "units/DisplayCommands.h"
#include "units/DisplayUnitDesk.h"
#include "units/DisplayUnitService.h"
#include "units/GeneratorStateView.h"

#include <QObject>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QListWidget;

namespace lumivane {

class TfrmLVMain;

// The display-unit service attached to the main window: listens while the window is shown,
// mirrors the connected units into lstIP and carries out the Graphics menu. "check" sees
// the generator through the window's controls (Stop shown, NCAA Mode, dual session).
class DisplayUnitAttachment : public QObject {
    Q_OBJECT
public:
    // `config` empty: the ports of section "Options" on every network interface.
    DisplayUnitAttachment(TfrmLVMain& window, std::optional<DisplayUnitServiceConfig> config);

    DisplayUnitService& service() { return m_service; }
    // The queueing operations for the other screen producers.
    DisplayCommands& commands() { return m_commands; }

    // "&Display Graphic...": asks for a file name and queues it for the main unit.
    void mnuDisplayGraphicClick();

private:
    class WindowGeneratorState : public GeneratorStateView {
    public:
        explicit WindowGeneratorState(TfrmLVMain& window);
        bool runningOrPaused() const override;
        bool ncaaMode() const override;
        bool dualSession() const override;

    private:
        QAbstractButton* m_btnScoreStop;
        QCheckBox* m_chkNCAA;
        QCheckBox* m_chkDual;
    };

    void start();
    void stop();
    void mirrorConnectedUnits();
    void connectGraphicsMenu();
    void showListening();

    TfrmLVMain& m_window;
    std::optional<DisplayUnitServiceConfig> m_config;
    WindowGeneratorState m_generator;
    DisplayUnitDesk m_desk;
    DisplayUnitService m_service;
    DisplayCommands m_commands;
    QListWidget* m_lstIP;
};

} // namespace lumivane
