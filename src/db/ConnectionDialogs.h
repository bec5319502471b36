#pragma once

#include "core/OperatorMessages.h"

#include <QtGlobal>

namespace lumivane {

// The questions the connection procedure asks when a server cannot be used. Each asks
// whether the operator wants to choose another server.
namespace ConnectionDialogs {

TaskDialogText notRegistered(const QString& serverName);
// reason: the message of the last failed connection attempt, shown under "Show reason".
TaskDialogText unableToConnect(const QString& serverName, const QString& reason);
TaskDialogText aliasMissing(const QString& serverName);
TaskDialogText aliasUnusable(const QString& serverName);
TaskDialogText olderDatabase(const QString& serverName, quint32 found);
TaskDialogText newerDatabase(const QString& serverName, quint32 found);

} // namespace ConnectionDialogs

} // namespace lumivane
