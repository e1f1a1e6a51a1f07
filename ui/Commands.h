#pragma once

#include <span>

#include <wx/defs.h>

class CMainFrame;

// The File menu's commands under the toolkit's standard ids, which take the place of the
// framework's (57600 New, 57601 Open, 57603 Save, 57604 Save As, 57616 the first recent file,
// 57665 Exit): the toolkit refuses menu ids from 0x7FFF on.
enum FileCommandId : int {
    ID_FILE_NEW = wxID_NEW,
    ID_FILE_OPEN = wxID_OPEN,
    ID_FILE_SAVE = wxID_SAVE,
    ID_FILE_SAVE_AS = wxID_SAVEAS,
    ID_FILE_MRU_FILE1 = wxID_FILE1,
    ID_APP_EXIT = wxID_EXIT,
};

// One command of the main window, declared once: the menus, the accelerators and later the
// ribbon are built from this table.
struct CommandEntry {
    int nId;
    // String-table id of the label.
    int nTextId;
    // As wxWidgets reads it ("Ctrl+N"), or null.
    const char* szShortcut;
    void (*handler)(CMainFrame& frame);
};

// The File menu's commands, in menu order; the recent files go before the last one.
std::span<const CommandEntry> FileCommands();
