/*
 * Checks where a message box goes and who answers it. With no sink installed the text is written
 * to standard error and the first button is taken, so a run without a user does not block. With a
 * recorder installed, messages are kept and answered from a queue, and recorders can be nested
 * because each puts back the sink it replaced.
 */
#include "platform/Prompt.h"

#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"

#include <gtest/gtest.h>

namespace {

TEST(PromptTest, WithoutASinkTheMessageGoesToStandardErrorAndTheFirstButtonAnswers)
{
    ScopedOverride noSink(SetPromptSink, nullptr);
    struct Case {
        PromptButtons buttons;
        PromptAnswer answer;
    };
    const Case cases[] = {
        {PromptButtons::Ok, PromptAnswer::Ok},
        {PromptButtons::OkCancel, PromptAnswer::Ok},
        {PromptButtons::YesNo, PromptAnswer::Yes},
        {PromptButtons::YesNoCancel, PromptAnswer::Yes},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBox("Unknown Tag line", c.buttons, PromptIcon::Question, "Plantora"), c.answer);
        // Fetching the text also ends the capture, which the next round needs because gtest allows
        // one at a time.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Plantora: Unknown Tag line\n");
    }
}

TEST(PromptTest, TheRecorderSeesEveryMessageAndAnswersFromItsScript)
{
    RecordingPrompt prompts;
    // Two answers for four messages: the first two calls take them in order, and the last two fall
    // back to the first button, Ok and Yes.
    prompts.QueueAnswer(PromptAnswer::No);
    prompts.QueueAnswer(PromptAnswer::Cancel);

    EXPECT_EQ(MessageBox("Salvare?", PromptButtons::YesNoCancel, PromptIcon::Question, "Titolo"), PromptAnswer::No);
    EXPECT_EQ(MessageBox("Continuare?", PromptButtons::OkCancel), PromptAnswer::Cancel);
    EXPECT_EQ(MessageBox("Fatto"), PromptAnswer::Ok);
    EXPECT_EQ(MessageBox("Ancora?", PromptButtons::YesNo), PromptAnswer::Yes);

    ASSERT_EQ(prompts.Count(), 4u);
    const RecordingPrompt::Entry& first = prompts.Entries()[0];
    EXPECT_EQ(first.text, "Salvare?");
    EXPECT_EQ(first.caption, "Titolo");
    EXPECT_EQ(first.buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(first.icon, PromptIcon::Question);
    EXPECT_EQ(first.answer, PromptAnswer::No);
    // The third call passed nothing but its text, so this entry shows the default caption and
    // icon.
    EXPECT_EQ(prompts.Entries()[2].caption, "Plantora");
    EXPECT_EQ(prompts.Entries()[2].icon, PromptIcon::Warning);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Salvare?", "Continuare?", "Fatto", "Ancora?"}));
    EXPECT_EQ(prompts.PendingAnswers(), 0u);
}

TEST(PromptTest, RecordersNestAndPutThePreviousSinkBack)
{
    // Read rather than assumed null, so the test also holds when a sink is already installed.
    IPromptSink* before = GetPromptSink();
    {
        RecordingPrompt outer;
        IPromptSink* outerSink = GetPromptSink();
        {
            RecordingPrompt inner;
            MessageBox("inner");
            EXPECT_EQ(inner.Texts(), (std::vector<std::string>{"inner"}));
        }
        EXPECT_EQ(GetPromptSink(), outerSink);
        MessageBox("outer");
        // The inner message is absent here: a nested recorder does not pass messages on to the
        // outer one.
        EXPECT_EQ(outer.Texts(), (std::vector<std::string>{"outer"}));
    }
    EXPECT_EQ(GetPromptSink(), before);
}

}  // namespace
