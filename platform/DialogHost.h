#pragma once

#include <memory>
#include <string>
#include <vector>

// How project operations open the program's dialogs: the UI installs a host at start-up that
// shows them modally over the main frame; tests install a stand-in user that records what it was
// shown. Without a host nothing is shown.
class IDialogHost {
public:
    virtual ~IDialogHost() = default;
    // The design rule check's report, one list line a report line, until the user closes it.
    virtual void ShowDesignRuleReport(const std::vector<std::string>& arrLines) = 0;
};

// Installs the host (nullptr removes it) and returns the one installed before.
std::unique_ptr<IDialogHost> SetDialogHost(std::unique_ptr<IDialogHost> host);
IDialogHost* GetDialogHost() noexcept;
