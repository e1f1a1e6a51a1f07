#include "ui/MainFrame.h"

CMainFrame::CMainFrame() : wxFrame(nullptr, wxID_ANY, "Plantora", wxDefaultPosition, wxSize(1280, 800))
{
    CreateStatusBar();
}
