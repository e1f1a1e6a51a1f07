#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalog/PartsCatalog.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "output/BundledPanels.h"
#include "support/ProjectFixture.h"
#include "support/RecordingPrompt.h"

// A live project with the bundled parts catalog loaded, in which a test builds the example panels
// of the program's data from catalog part numbers with the builder the bundled example project is
// made with.
class BundledPanelFixture : public ProjectFixture {
protected:
    static constexpr std::uint16_t kOutputAssembly = 900;

    BundledPanelFixture()
    {
        ClearPartsCatalog();
        LoadPartsCatalog(std::filesystem::path(PLANTORA_DATA) / "Databases");
        // The generic output comes from the program's library, not from the catalog.
        Kind(kOutputAssembly, DEVTYPE_OUTPUT, {{"Prefix", "W"}, {"GenericPart", "On"}});
        panel = project.CreatePanelData();
        builder = std::make_unique<CVoBundledPanelBuilder>(*panel, kOutputAssembly);
        EXPECT_TRUE(builder->PrepareResidentialCabinets());
    }
    ~BundledPanelFixture() override { ClearPartsCatalog(); }

    void BuildResidentialPanel() { builder->BuildResidentialPanel(); }
    void BuildCommercialPanel() { builder->BuildCommercialPanel(); }

    CVoPanel* panel = nullptr;
    std::unique_ptr<CVoBundledPanelBuilder> builder;
    RecordingPrompt prompts;
};
