/*
 * Routes a message to the installed sink or, without one, prints it to standard error and answers
 * with the default button. The sink is owned by one function-local static that all functions here
 * share.
 */
#include "platform/Prompt.h"

#include <cstdio>

namespace {

std::unique_ptr<IPromptSink>& Sink()
{
    static std::unique_ptr<IPromptSink> sink;
    return sink;
}

}  // namespace

PromptAnswer DefaultPromptAnswer(PromptButtons buttons) noexcept
{
    switch (buttons) {
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Yes;
    case PromptButtons::Ok:
    case PromptButtons::OkCancel:
        break;
    }
    return PromptAnswer::Ok;
}

std::unique_ptr<IPromptSink> SetPromptSink(std::unique_ptr<IPromptSink> sink)
{
    // After the swap the parameter holds the former sink, whose ownership goes to the caller.
    Sink().swap(sink);
    return sink;
}

IPromptSink* GetPromptSink() noexcept { return Sink().get(); }

PromptAnswer MessageBox(const std::string& text, PromptButtons buttons, PromptIcon icon, const std::string& caption)
{
    if (IPromptSink* sink = GetPromptSink())
        return sink->Show(text, caption, buttons, icon);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return DefaultPromptAnswer(buttons);
}
