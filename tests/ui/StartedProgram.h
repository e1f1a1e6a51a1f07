#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <wx/app.h>
#include <wx/toplevel.h>

#include "editing/Document.h"
#include "model/Project.h"
#include "platform/MemorySettingsStore.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "ui/App.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"

// The program started as the user starts it, on the bundled data, with its settings in memory
// and the splash up for no time; the main window is closed without questions at the end.
class StartedProgram {
public:
    explicit StartedProgram(bool bStart = true)
    {
        m_store->WriteInt(kApplicationSettingsKey, kSplashMinimumValue, 0);
        if (bStart)
            Start();
    }
    ~StartedProgram() { Close(); }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Start()
    {
        const bool started = wxGetApp().OnInit();
        PumpEvents();
        return started;
    }
    void Close()
    {
        if (CMainFrame* frame = wxGetApp().GetMainFrame(); frame != nullptr && !wxTopLevelWindows.empty()) {
            frame->Close(true);
            PumpEvents();
        }
    }
    CMainFrame& Frame() const { return *wxGetApp().GetMainFrame(); }
    CVoDoc& Document() const { return *wxGetApp().GetDocument(); }
    MemorySettingsStore& Store() const { return *m_store; }

private:
    MemorySettingsStore* m_store = new MemorySettingsStore();
    ScopedOverride<std::unique_ptr<ISettingsStore>> m_settings{SetSettingsStore,
                                                               std::unique_ptr<ISettingsStore>(m_store)};
};

// A window test's fixture: the program started with its messages recorded, and its main window,
// document and project at hand.
class StartedProgramTest : public ::testing::Test {
protected:
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
};

// The program on the example flat, its first panel active.
class ExampleInProgramTest : public StartedProgramTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.OnOpenDocument(std::filesystem::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
        PumpEvents();
        project.SetActivePanelIndex(0);
    }

    CMainFrame& Frame() { return frame; }
    CVoDoc& Document() { return document; }
    CVoProject& Project() { return project; }

    // The view of the id made anew in the centre.
    template <typename View>
    View* SwitchTo(int nViewId)
    {
        document.SetViewId(-1);
        frame.OnSwitchView(nViewId);
        PumpEvents();
        return dynamic_cast<View*>(frame.GetCentralView());
    }
};
