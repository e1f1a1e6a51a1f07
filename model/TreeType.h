#pragma once

// The tree, and with it the scope, that an operation of the project or the document addresses.
enum TreeType : int {
    TREE_PROJECT = -1,
    TREE_CIRCUIT = 0,
    TREE_CABINET = 1,
    TREE_INSTALLATION = 2,
    TREE_CATEGORY = 3,
};

// The trees of a panel, which the operations hand to the active panel.
constexpr bool IsPanelTree(TreeType nTreeType) { return nTreeType == TREE_CIRCUIT || nTreeType == TREE_CABINET; }

// The kind of a generated document page; list pages take their ListKind.
enum DocumentPageKind : int {
    DOCPAGE_FRONT = 0,
    DOCPAGE_DATA = 1,
    DOCPAGE_BOM = 2,
    DOCPAGE_PANEL_DATA = 8,
    DOCPAGE_CONFORMITY = 9,
};

// The part lists of a scope other than the bill of materials.
enum ListKind : int {
    LIST_PARTS = 3,
    LIST_CABLES = 4,
    LIST_LABELS = 5,
    LIST_POWER_LOSS = 6,
    LIST_POWER_LOSS_CABLES = 7,
};

// What print-all prints: everything, the project and installation, or the active panel.
enum PrintMode : int {
    PRINT_ALL = -1,
    PRINT_ACTIVE_PANEL = 0,
    PRINT_INSTALLATION = 2,
};
