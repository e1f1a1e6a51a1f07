#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ProgramLauncher.h"
#include "support/ScopedOverride.h"

// Records the argument vector of every program started while it lives, starting none. It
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

private:
    class Forwarder final : public IProgramLauncher {
    public:
        explicit Forwarder(RecordingLauncher& owner) : m_owner(owner) {}
        bool Launch(const std::vector<std::string>& arguments) override
        {
            m_owner.m_launches.push_back(arguments);
            return true;
        }

    private:
        RecordingLauncher& m_owner;
    };

    std::vector<std::vector<std::string>> m_launches;
    ScopedOverride<std::unique_ptr<IProgramLauncher>> m_install{SetProgramLauncher, std::make_unique<Forwarder>(*this)};
};
