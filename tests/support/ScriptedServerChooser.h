#pragma once

#include "db/ServerChooser.h"

#include <deque>
#include <functional>

namespace lumivane::test {

// Stands in for the server-registry window: each call takes the next scripted choice (a
// name, or nothing for Cancel) and may first run a step of its own, as an operator who
// edits the list before choosing. Without a script it cancels.
class ScriptedServerChooser : public ServerChooser {
public:
    std::optional<QString> chooseServer(SettingsKey& kestrovaKey) override
    {
        ++calls;
        if (beforeChoosing)
            beforeChoosing(kestrovaKey);
        if (choices.empty())
            return std::nullopt;
        const std::optional<QString> choice = choices.front();
        choices.pop_front();
        return choice;
    }

    std::deque<std::optional<QString>> choices;
    std::function<void(SettingsKey&)> beforeChoosing;
    int calls = 0;
};

} // namespace lumivane::test
