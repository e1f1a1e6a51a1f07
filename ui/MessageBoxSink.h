#pragma once

#include "platform/Prompt.h"

// Shows the core's messages and questions as modal wxWidgets message boxes.
class CVoMessageBoxSink final : public IPromptSink {
public:
    PromptAnswer Show(const std::string& text, const std::string& caption, PromptButtons buttons,
                      PromptIcon icon) override;
};
