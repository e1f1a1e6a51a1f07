#pragma once

#include <memory>
#include <string>

// How core code reaches the user: the UI installs a sink at start-up that shows message boxes;
// tests install a recorder. Without a sink, messages go to standard error and questions get
// their default answer.

enum class PromptIcon { Information, Warning, Error, Question };

enum class PromptAnswer { Ok, Cancel, Yes, No };

enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };

class IPromptSink {
public:
    virtual ~IPromptSink() = default;
    virtual PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons,
                              PromptIcon icon) = 0;
};

// The answer given without a sink, as a message box's default button: the first button (Ok, Yes).
PromptAnswer DefaultPromptAnswer(PromptButtons buttons) noexcept;

// Installs the sink (nullptr removes it) and returns the one that was installed before.
std::unique_ptr<IPromptSink> SetPromptSink(std::unique_ptr<IPromptSink> sink);
IPromptSink* GetPromptSink() noexcept;

// The program's message box: shows text and returns the answer.
PromptAnswer MessageBox(const std::string& text, PromptButtons buttons = PromptButtons::Ok,
                        PromptIcon icon = PromptIcon::Warning, const std::string& caption = "Plantora");
