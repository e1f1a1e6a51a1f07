#pragma once

class CVoProject;

// The logical connections as the page draws them. A tool that needs them shown or hidden sets
// the drawing for as long as it is current; the active viewpoint's stored switch
// (CVoProject::GetShowConnections) stays the user's.
void ShowConnectionsWhileToolIsCurrent(bool bShow);
// The drawing follows the viewpoint's switch again; the tool that set it is going.
void EndToolConnectionsDisplay();
bool AreConnectionsShown(const CVoProject& project);
