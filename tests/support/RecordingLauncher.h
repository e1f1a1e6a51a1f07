#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ProgramLauncher.h"
#include "support/ScopedOverride.h"

// Records the argument vector of every program started while it lives, starting none (Run
// also records the working folder and answers the outcome the test set). It
// installs itself as the process-wide launcher on construction and puts the previous one back
// on destruction:
//
//     RecordingLauncher launches;
//     ... code under test ...
//     EXPECT_EQ(launches.Launches(), (std::vector<std::vector<std::string>>{{"xdg-open", "/tmp/a.xml"}}));
class RecordingLauncher {
public:
    RecordingLauncher() = default;
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    const std::vector<std::vector<std::string>>& Launches() const noexcept { return m_launches; }
    // The starts through Run, with their folder and wait; the cancel question is not kept.
    struct RecordedRun {
        std::vector<std::string> arguments;
        std::string workingFolder;
        bool wait = false;
        bool operator==(const RecordedRun&) const = default;
    };
    const std::vector<RecordedRun>& Runs() const noexcept { return m_runs; }
    // What Run answers from now on.
    void SetOutcome(const ProgramOutcome& outcome) { m_outcome = outcome; }

private:
    class Forwarder final : public IProgramLauncher {
    public:
        explicit Forwarder(RecordingLauncher& owner) : m_owner(owner) {}
        bool Launch(const std::vector<std::string>& arguments) override
        {
            m_owner.m_launches.push_back(arguments);
            return true;
        }
        ProgramOutcome Run(const ProgramRun& run) override
        {
            m_owner.m_runs.push_back({run.arguments, run.workingFolder.string(), run.wait});
            return m_owner.m_outcome;
        }

    private:
        RecordingLauncher& m_owner;
    };

    std::vector<std::vector<std::string>> m_launches;
    std::vector<RecordedRun> m_runs;
    ProgramOutcome m_outcome{true, true, 0};
    ScopedOverride<std::unique_ptr<IProgramLauncher>> m_install{SetProgramLauncher, std::make_unique<Forwarder>(*this)};
};
