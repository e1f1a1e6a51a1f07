#pragma once

#include "platform/Prompt.h"
#include "support/ScopedOverride.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

// Records every message box shown while it lives and answers from a script. It installs itself
// as the process-wide prompt sink on construction and puts the previous sink back on destruction:
//
//     RecordingPrompt prompts;
//     prompts.QueueAnswer(PromptAnswer::No);
//     ... code under test ...
//     EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Unknown Tag line"}));
//
// When the script is used up, a question gets its default answer (the first button).
class RecordingPrompt {
public:
    struct Entry {
        std::string text;
        std::string caption;
        PromptButtons buttons = PromptButtons::Ok;
        PromptIcon icon = PromptIcon::Warning;
        PromptAnswer answer = PromptAnswer::Ok;
    };

    RecordingPrompt() = default;
    RecordingPrompt(const RecordingPrompt&) = delete;
    RecordingPrompt& operator=(const RecordingPrompt&) = delete;

    void QueueAnswer(PromptAnswer answer) { m_answers.push_back(answer); }

    const std::vector<Entry>& Entries() const noexcept { return m_entries; }
    std::size_t Count() const noexcept { return m_entries.size(); }
    bool Empty() const noexcept { return m_entries.empty(); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const Entry& entry : m_entries)
            texts.push_back(entry.text);
        return texts;
    }
    // Answers queued but not asked for.
    std::size_t PendingAnswers() const noexcept { return m_answers.size(); }
    void Clear()
    {
        m_entries.clear();
        m_answers.clear();
    }

private:
    class Forwarder final : public IPromptSink {
    public:
        explicit Forwarder(RecordingPrompt& owner) : m_owner(owner) {}
        PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons,
                          PromptIcon icon) override
        {
            return m_owner.Record(text, caption, buttons, icon);
        }

    private:
        RecordingPrompt& m_owner;
    };

    PromptAnswer Record(const std::string& text, const std::string& caption, PromptButtons buttons, PromptIcon icon)
    {
        PromptAnswer answer = DefaultPromptAnswer(buttons);
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        m_entries.push_back({text, caption, buttons, icon, answer});
        return answer;
    }

    std::deque<PromptAnswer> m_answers;
    std::vector<Entry> m_entries;
    ScopedOverride<std::unique_ptr<IPromptSink>> m_install{SetPromptSink, std::make_unique<Forwarder>(*this)};
};
