// CVoBasePageView members: drops on the page, and Cut, Copy and Paste.
#include <wx/clipbrd.h>
#include <wx/window.h>

#include "editing/ClipboardFormats.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "ui/Clipboard.h"
#include "ui/pageview/BasePageView.h"

namespace {

// The selected object of the page kind, unless it is a cable, which is neither cut nor copied.
const CVoComponent* CuttableSelection(const CVoProject& project, TreeType nPageKind)
{
    const CVoComponent* object = project.GetObject(project.GetSelectedId(nPageKind), nPageKind);
    return object != nullptr && object->GetDeviceType() != DEVTYPE_CABLE ? object : nullptr;
}

bool IsPanelAssembly(const CVoProject& project, int nAssemblyID)
{
    const auto found = project.m_mapAssemblies.find(static_cast<std::uint16_t>(nAssemblyID));
    return found != project.m_mapAssemblies.end() && found->second && found->second->GetDeviceType() == DEVTYPE_PANEL;
}

}  // namespace

bool CVoBasePageView::OnDropData(unsigned nEffect, const IDataObject& data, CPoint point)
{
    if (m_nPageKind != TREE_INSTALLATION)
        return false;
    DroppedIds ids;
    if (!ReadDroppedIds(data, ids) || ids.ids.empty())
        return false;
    CVoProject& project = GetProject();
    bool copy = nEffect == DROPEFFECT_COPY;
    const bool assemblies = ids.format == DroppedIds::Format::AssemblyIds;
    const CVoComponent* dragged = assemblies ? nullptr : project.GetObject(ids.ids.front(), TREE_INSTALLATION);
    // An object drag is the select tool's of a page view of this program, which drags the
    // selected object: IDs that name another object (a drag from another instance, whose IDs
    // mean other objects here) move nothing.
    if (!assemblies && (dragged == nullptr || ids.ids.front() != project.GetSelectedId(TREE_INSTALLATION)))
        return false;
    const bool panel =
        assemblies ? IsPanelAssembly(project, ids.ids.front()) : copy && dragged->GetDeviceType() == DEVTYPE_PANEL;
    const CRect rect = GetClientRectangle();
    return RunRefusableEdit(
        m_nPageKind,
        [&] {
            if (assemblies) {
                const CVoNode* node = project.AddComponentNode(ids.ids.front(), m_nPageKind);
                if (node == nullptr)
                    return false;
                project.SetSelectedId(node->GetID(), m_nPageKind);
                copy = false;
            }
            const CVoComponent* selected = project.GetObject(project.GetSelectedId(m_nPageKind), m_nPageKind);
            const float angle = selected != nullptr ? static_cast<float>(selected->GetAngle()) : 0.0f;
            auto dc = CCairoDC::CreateImage(1, 1);
            return project.OnDropSelectedByPoint(*dc, rect, m_nPage, m_nPageKind, point, copy, angle);
        },
        panel ? EditNotifyProjectTree : EditNotifyNone);
}

bool CVoBasePageView::CanCut() const
{
    return IsInstallationPage() ? CuttableSelection(GetProject(), m_nPageKind) != nullptr : CanCopy();
}

bool CVoBasePageView::CanCopy() const
{
    if (IsInstallationPage())
        return CuttableSelection(GetProject(), m_nPageKind) != nullptr;
    return IsPanelTree(m_nPageKind) && GetProject().GetObject(GetProject().GetSelectedId(m_nPageKind), m_nPageKind);
}

bool CVoBasePageView::CanPaste() const
{
    if (wxWindow::FindFocus() != this)
        return false;
    if (m_nPageKind == TREE_CABINET && GetProject().IsPlacementAutomatic())
        return false;
    // Asked again while the toolkit waits for the clipboard's owner for the last asking: no
    // answer yet, and the next update asks anew.
    CClipboardUse lock;
    return lock.IsOwn() && (wxTheClipboard->IsSupported(wxDataFormat(ClipboardFormatComponentIds)) ||
                            wxTheClipboard->IsSupported(wxDataFormat(ClipboardFormatAssemblyIds)));
}

void CVoBasePageView::OnEditCut(wxCommandEvent& event)
{
    if (!CanCut())
        return;
    if (IsInstallationPage()) {
        SetTool(TOOL_CUT);
        return;
    }
    // On panel pages a cut is a copy of the part's assembly, then the delete of the part.
    OnEditCopy(event);
    DeleteSelected();
}

void CVoBasePageView::OnEditCopy(wxCommandEvent&)
{
    if (IsInstallationPage()) {
        if (CuttableSelection(GetProject(), m_nPageKind) != nullptr)
            SetTool(TOOL_COPY);
        return;
    }
    const CVoComponent* object = GetProject().GetObject(GetProject().GetSelectedId(m_nPageKind), m_nPageKind);
    if (object != nullptr)
        PutIdsOnClipboard(ClipboardFormatAssemblyIds, {object->GetAssemblyID()});
}

void CVoBasePageView::OnEditPaste(wxCommandEvent&) { PasteFrom(CClipboardData()); }

bool CVoBasePageView::PasteFrom(const IDataObject& data)
{
    CVoProject& project = GetProject();
    CVoNode* target = project.GetSelectedNode(m_nPageKind);
    if (target == nullptr && IsPanelTree(m_nPageKind))
        target = project.GetTreeRoot(m_nPageKind);
    if (target == nullptr)
        return false;
    DroppedIds ids;
    if (!ReadDroppedIds(data, ids) || ids.ids.empty())
        return false;
    // Pasted assemblies are new parts; pasted object IDs move their objects, as a drag does.
    const bool copy = ids.format == DroppedIds::Format::AssemblyIds;
    return RunRefusableEdit(m_nPageKind, [&] { return project.OnDropComponent(copy, ids, target, m_nPageKind); });
}
