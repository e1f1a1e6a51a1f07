#pragma once

#include <filesystem>

#include <gtest/gtest.h>

#include "editing/Document.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/pageview/BasePageView.h"

// The example flat opened in the program at a size of its own, its installation drawings in the
// central view; the page view shown, null when there is none.
inline CVoBasePageView* ShowExampleDrawings(CMainFrame& frame, CVoDoc& document)
{
    frame.SetSize(1280, 860);
    frame.Raise();
    EXPECT_TRUE(document.OnOpenDocument(std::filesystem::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    PumpEvents();
    document.SetViewId(-1);
    frame.OnSwitchView(VIEW_INSTALLATION_DRAWINGS);
    PumpEvents();
    return FindPageView(frame.GetCentralView());
}
