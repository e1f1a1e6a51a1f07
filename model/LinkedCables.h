#pragma once

#include <vector>

#include "model/Node.h"

class CVoComponent;

// The cables that continue an installation cable across references: starting at the cable
// node's grandparent and going up while the node's object is a Reference, every direct child
// that is a transparent Cable. Nothing for an object that is no cable, and the walk ends where
// the tree does. The project's CollectLinkedCables hands its installation tree and objects here.
void CollectLinkedCables(const CVoNode& installationRoot, const ComponentMap& objects, int nCableID,
                         std::vector<CVoComponent*>& arrCables);
// The same from the cable's node, for callers that hold it already.
void CollectLinkedCables(const CVoNode* pCableNode, const ComponentMap& objects, std::vector<CVoComponent*>& arrCables);
