#include "model/Project.h"

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Viewpoint.h"

IMPLEMENT_SERIAL_CLASS(CVoProject, CVoObject, 1)

std::string CVoProject::CompanionProgramFolder1;
std::string CVoProject::CompanionProgramFolder2;

CVoProject::CVoProject()
{
    ProjectPartRecords = &m_mapPartRecords;
    ProjectAssemblies = &m_mapAssemblies;
    ProjectDefaultSets = &m_mapDefaultSets;
    ProjectPropertyMap = &m_mapProperties;
}

CVoProject::CVoProject(SnapshotTag) {}

CVoProject::~CVoProject()
{
    ClearUndoRedo();
    Clear();
    // A project that goes leaves no published pointer behind.
    if (ProjectPartRecords == &m_mapPartRecords)
        ProjectPartRecords = nullptr;
    if (ProjectAssemblies == &m_mapAssemblies)
        ProjectAssemblies = nullptr;
    if (ProjectDefaultSets == &m_mapDefaultSets)
        ProjectDefaultSets = nullptr;
    if (ProjectPropertyMap == &m_mapProperties)
        ProjectPropertyMap = nullptr;
}

ObjectType CVoProject::GetObjectType() const { return OBJECT_PROJECT; }

void CVoProject::Clear()
{
    m_mapPartRecords.clear();
    m_mapAssemblies.clear();
    m_arrPanels.clear();
    m_mapProperties.clear();
    NextDeviceNumbers.clear();
    m_arrInstallationPages.clear();
    m_arrDocumentPages.clear();
    m_mapPrices.clear();
    m_mapInstallationObjects.clear();
    for (CVoNode* root : {&m_nodeInstallationTree, &m_nodeCategoryTree})
        while (root->GetChildCount() > 0)
            root->DeleteChild(root->GetChild(root->GetChildCount() - 1));
    m_mapDefaultSets.clear();
    m_arrViewpoints.clear();
    m_mapConnectionMarkers.clear();
    ClearTitleBlockTemplates();
}

void CVoProject::ClearUndoRedo()
{
    m_arrUndo.clear();
    m_arrRedo.clear();
}
