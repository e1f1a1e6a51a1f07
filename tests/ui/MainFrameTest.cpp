#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include "ui/App.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"

TEST(MainFrame, StartsCaptionedAndClosesCleanly)
{
    auto& app = wxGetApp();
    ASSERT_TRUE(app.OnInit());
    CMainFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    PumpEvents();
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetTitle(), "Senza titolo - Plantora");
    EXPECT_EQ(wxTheApp->GetTopWindow(), frame);

    EXPECT_TRUE(frame->Close(true));
    PumpEvents();
    EXPECT_TRUE(wxTopLevelWindows.empty());
}
