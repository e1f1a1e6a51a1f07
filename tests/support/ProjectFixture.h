#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "drawing/DataCollection.h"
#include "drawing/DataMetaFile.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/Node.h"
#include "model/Project.h"
#include "support/PublishedProjectMaps.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedOverride.h"

// A live project, reset as a new one, in an installation folder and a user folder of the test's
// own (both empty, so no library, price list or title-block file of the machine reaches it),
// with a small set of part records and assemblies of its own. Installation objects are put in by
// hand: a component in the object map and its node in the installation tree, without the code
// that adds them in the program.
class ProjectFixture : public ::testing::Test {
public:
    using Properties = PropertyPairs;

    // The hand-made assemblies, each of its own kind: its main part is "P" and the ID.
    static constexpr std::uint16_t kSocketAssembly = 1;     // Consumer, group SocketOutlet
    static constexpr std::uint16_t kLuminaireAssembly = 2;  // Consumer, group Luminaire
    static constexpr std::uint16_t kPanelAssembly = 3;      // Panel, generic
    static constexpr std::uint16_t kCableAssembly = 4;      // Cable, transparent
    static constexpr std::uint16_t kReferenceAssembly = 5;  // Reference
    static constexpr std::uint16_t kCategoryAssembly = 6;   // Category
    static constexpr std::uint16_t kChannelAssembly = 7;    // horizontal channel piece
    static constexpr std::uint16_t kRoomAssembly = 8;       // Room
    static constexpr std::uint16_t kWallAssembly = 9;       // building wall
    static constexpr std::uint16_t kGraphicAssembly = 10;   // Graphic

protected:
    ProjectFixture()
        : m_base(std::filesystem::path(PLANTORA_TEST_OUTPUT) / "project" / TestName()),
          m_userHome("PLANTORA_USER_HOME", (m_base / "user").c_str()),
          m_folder(ApplicationFolder, (m_base / "install").string() + "/"),
          m_metaFileFolder(CVoDataMetaFile::MetaFileFolder, (m_base / "install" / "Settings").string())
    {
        RegisterModelClasses();
        std::filesystem::remove_all(m_base);
        std::filesystem::create_directories(m_base / "install");
        std::filesystem::create_directories(m_base / "user");
        project.Reset();
        Kind(kSocketAssembly, DEVTYPE_CONSUMER, {{"DeviceGroup", "SocketOutlet"}, {"Description", "Socket outlet"}});
        Kind(kLuminaireAssembly, DEVTYPE_CONSUMER, {{"DeviceGroup", "Luminaire"}, {"Description", "Luminaire"}});
        Kind(kPanelAssembly, DEVTYPE_PANEL, {{"GenericPart", "On"}, {"Description", "Panel"}});
        Kind(kCableAssembly, DEVTYPE_CABLE, {{"Transparent", "On"}, {"Description", "Cable"}});
        Kind(kReferenceAssembly, DEVTYPE_REFERENCE, {{"Description", "Reference"}});
        Kind(kCategoryAssembly, DEVTYPE_CATEGORY, {{"Description", "Category"}});
        Kind(kChannelAssembly, DEVTYPE_CHANNEL_HORIZONTAL, {{"Description", "Channel"}});
        Kind(kRoomAssembly, DEVTYPE_ROOM, {{"Description", "Room"}});
        Kind(kWallAssembly, DEVTYPE_BUILDING_WALL, {{"Description", "Wall"}});
        Kind(kGraphicAssembly, DEVTYPE_GRAPHIC, {{"Description", "Graphic"}});
    }

    static std::string TestName()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name) {
            if (c == '/')
                c = '_';
        }
        return name;
    }

    // A part record under its part number, in the project's map.
    CVoEquipment& AddPart(const std::string& strPartnumber, Properties properties)
    {
        return PutPartRecord(project.m_mapPartRecords, strPartnumber, properties);
    }

    // An assembly of the main part under the ID, with its own overrides.
    CVoAssembly& AddAssembly(std::uint16_t nID, const std::string& strPartnumber, Properties overrides = {})
    {
        return PutAssembly(project.m_mapAssemblies, nID, strPartnumber, overrides);
    }

    // An assembly under the ID whose main part, "P" and the ID, is of the kind and holds the values.
    CVoAssembly& Kind(std::uint16_t nAssemblyID, DeviceType nDeviceType, Properties record = {})
    {
        const std::string partnumber = "P" + std::to_string(nAssemblyID);
        AddPart(partnumber, record).SetProperty("DeviceType", DeviceTypeToName(nDeviceType));
        return AddAssembly(nAssemblyID, partnumber);
    }

    // An installation object of the assembly under the ID, with its own values and its node
    // appended below the node of the parent ID (the installation root for ID_NONE).
    CVoComponent& AddObject(std::uint16_t nID, std::uint16_t nAssemblyID, int nParentID = ID_NONE, Properties own = {})
    {
        CVoComponent& object = PutObject(nID, nAssemblyID, own);
        CVoNode* parent = nParentID == ID_NONE ? &project.m_nodeInstallationTree : NodeOf(nParentID);
        EXPECT_NE(parent, nullptr) << "no installation node " << nParentID;
        if (parent != nullptr)
            parent->AddChild(std::make_unique<CVoNode>(nID));
        return object;
    }

    // A category object under the ID named so, with its node below the category of the parent ID
    // in the category tree (the category root for ID_NONE).
    CVoComponent& AddCategoryObject(std::uint16_t nID, const std::string& strName, int nParentID = ID_NONE)
    {
        CVoComponent& category = PutObject(nID, kCategoryAssembly, {});
        category.SetDeviceName(strName);
        CVoNode* parent =
            nParentID == ID_NONE ? &project.m_nodeCategoryTree : project.m_nodeCategoryTree.FindNode(nParentID);
        EXPECT_NE(parent, nullptr) << "no category node " << nParentID;
        if (parent != nullptr)
            parent->AddChild(std::make_unique<CVoNode>(nID));
        return category;
    }

    // An installation object without a node.
    CVoComponent& PutObject(std::uint16_t nID, std::uint16_t nAssemblyID, Properties own = {})
    {
        EXPECT_EQ(project.m_mapInstallationObjects.count(nID), 0u) << "object " << nID << " taken";
        auto owned = std::make_unique<CVoComponent>();
        owned->SetAssemblyID(nAssemblyID);
        for (const auto& [pszKey, pszValue] : own)
            owned->SetProperty(pszKey, pszValue);
        CVoComponent& object = *owned;
        project.m_mapInstallationObjects[nID] = std::move(owned);
        return object;
    }

    // The object's installation node, null when it has none.
    CVoNode* NodeOf(int nID) const { return project.m_nodeInstallationTree.FindNode(nID); }
    CVoComponent& ObjectAt(std::uint16_t nID) const { return *project.m_mapInstallationObjects.at(nID); }

    // An empty symbol instance of the object at the point of the page, as placing puts one there.
    static CVoDataCollection& PlaceSymbol(CVoPaper& page, int nObjectID, CPoint point = CPoint(0, 0))
    {
        auto instance = std::make_unique<CVoDataCollection>();
        instance->SetDataID(DATAID_SYMBOL_INSTANCE);
        instance->SetComponentID(nObjectID);
        instance->SetReferencePoint(point);
        return *page.AddObject(std::move(instance));
    }

    CVoPaper& Page(int nIndex = 0) const { return *project.GetInstallationPage(nIndex); }

    std::filesystem::path m_base;

private:
    ScopedEnvironment m_userHome;
    ScopedOverride<std::string> m_folder;
    ScopedOverride<std::string> m_metaFileFolder;

protected:
    // Declared after the folders, so that it is gone before they are put back. The project is a
    // document's, so that tools can edit it through the document's transaction.
    CVoDoc document;
    CVoProject& project = document.m_project;
};
