#pragma once

// The tree, and with it the scope, that an operation of the project or the document addresses.
enum TreeType : int {
    TREE_PROJECT = -1,
    TREE_CIRCUIT = 0,
    TREE_CABINET = 1,
    TREE_INSTALLATION = 2,
    TREE_CATEGORY = 3,
};
