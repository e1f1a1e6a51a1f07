/*
 * Sends a program start one of two ways: a run the caller waits for goes to the platform launcher
 * with a wrapped cancel check, another to an asynchronous wxExecute if it has arguments.
 */
#include "ui/ToolkitLauncher.h"

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace {

class CToolkitLauncher final : public IProgramLauncher {
public:
    ProgramOutcome Run(const ProgramRun& run) override
    {
        if (run.wait) {
            ProgramRun waited = run;
            // Each poll of the check first lets pending events run; with true, a nested yield
            // returns quietly instead of asserting.
            waited.cancelled = [&run] {
                if (wxTheApp != nullptr)
                    wxTheApp->Yield(true);
                return run.cancelled && run.cancelled();
            };
            return GetPlatformLauncher().Run(waited);
        }
        ProgramOutcome outcome;
        if (run.arguments.empty())
            return outcome;
        std::vector<const char*> argv;
        for (const std::string& argument : run.arguments)
            argv.push_back(argument.c_str());
        // wxExecute reads the vector up to a null entry.
        argv.push_back(nullptr);
        wxExecuteEnv environment;
        environment.cwd = wxString::FromUTF8(run.workingFolder.string());
        // The caller reports a failed start in the user's words; the toolkit's own log box would
        // say it a second time.
        const wxLogNull quiet;
        outcome.started = wxExecute(argv.data(), wxEXEC_ASYNC, nullptr, &environment) > 0;
        return outcome;
    }
};

}  // namespace

std::unique_ptr<IProgramLauncher> MakeToolkitLauncher() { return std::make_unique<CToolkitLauncher>(); }
