#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "catalog/LibraryArchives.h"
#include "drawing/DataMetaFile.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/ModelClasses.h"
#include "model/Project.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SettingsStore.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedOverride.h"

// The example project of the bundled folder, as the build leaves it, opened by the document over
// the bundled folder with its shared data loaded, as the program starts on it. The user's folder
// is made anew below the test output folder of the name.
class OpenedExampleTest : public ::testing::Test {
protected:
    explicit OpenedExampleTest(const std::string& strOutput)
        : m_output(std::filesystem::path(PLANTORA_TEST_OUTPUT) / strOutput),
          m_user(m_output / "user"),
          m_userHome("PLANTORA_USER_HOME", m_user.c_str())
    {
        RegisterModelClasses();
        std::filesystem::remove_all(m_user);
        std::filesystem::create_directories(m_user);
        LoadSharedData();
        m_pDocument = std::make_unique<CVoDoc>();
        opened = m_pDocument->OnOpenDocument(std::filesystem::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop");
    }
    ~OpenedExampleTest() override
    {
        m_pDocument.reset();
        ClearSharedData();
    }

    CVoProject& Project() { return m_pDocument->m_project; }

    const std::filesystem::path m_output;
    const std::filesystem::path m_user;
    ScopedEnvironment m_userHome;
    ScopedOverride<std::string> m_folder{ApplicationFolder, std::string(PLANTORA_DATA) + "/"};
    ScopedOverride<std::string> m_metaFileFolder{CVoDataMetaFile::MetaFileFolder,
                                                 std::string(PLANTORA_DATA) + "/Settings"};
    ScopedOverride<std::unique_ptr<ISettingsStore>> m_settings{SetSettingsStore,
                                                               std::make_unique<MemorySettingsStore>()};
    ScopedOverride<bool> m_pan{PanRedrawInProgress, false};
    ScopedOverride<bool> m_scaleBar{PrintScaleBar, false};
    RecordingPrompt prompts;
    RecordingDocumentWindow window;
    std::unique_ptr<CVoDoc> m_pDocument;
    bool opened = false;
};
