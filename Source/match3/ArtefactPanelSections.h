#pragma once

#include <memory>
#include <string>

#include "state/ISpyConstants.h"

class TiXmlElement;

namespace Match3Parts {

// What "GameConstants.xml" gives the field's artefact panels, from its section "ArtefactPanels": their
// constants and the sections "AssemblingArtefacts" and "AssembledArtefacts" the panels are built from. A
// missing section leaves empty ones, from which the panels take their defaults.
struct ArtefactPanelSections {
    ArtefactPanelSections();
    ~ArtefactPanelSections();

    ISpyConstants constants;
    std::unique_ptr<TiXmlElement> assembling;
    std::unique_ptr<TiXmlElement> assembled;
};

// From the file's root element; false (logged once) when it has no section "ArtefactPanels".
bool ReadArtefactPanelSections(const TiXmlElement* root, ArtefactPanelSections& out);
// The same from the file's text; false also when the text is no XML document. The entry point of the
// fuzz harness.
bool ReadArtefactPanelSectionsFromText(const std::string& text, ArtefactPanelSections& out);

}  // namespace Match3Parts
