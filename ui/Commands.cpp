#include "ui/Commands.h"

#include <array>

#include "model/Document.h"
#include "resources/StringTable.h"
#include "ui/MainFrame.h"

namespace {

constexpr std::array<CommandEntry, 5> kFileCommands{{
    {ID_FILE_NEW, IDS_RIBBON_NEW, "Ctrl+N", [](CMainFrame& frame) { frame.GetDocument().OnFileNew(); }},
    {ID_FILE_OPEN, IDS_RIBBON_OPEN, "Ctrl+O", [](CMainFrame& frame) { frame.GetDocument().OnFileOpen(); }},
    {ID_FILE_SAVE, IDS_RIBBON_SAVE, "Ctrl+S", [](CMainFrame& frame) { frame.GetDocument().OnFileSave(); }},
    {ID_FILE_SAVE_AS, IDS_RIBBON_SAVE_AS, nullptr, [](CMainFrame& frame) { frame.GetDocument().OnFileSaveAs(); }},
    {ID_APP_EXIT, IDS_RIBBON_EXIT, nullptr, [](CMainFrame& frame) { frame.Close(); }},
}};

}  // namespace

std::span<const CommandEntry> FileCommands() { return kFileCommands; }
