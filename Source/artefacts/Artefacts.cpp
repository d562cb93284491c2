/*
 * Fills the artefact catalogue from XML and serves lookups by identifier or index. Both loaders
 * pass through ReadRoot, which appends to the deque and maps each identifier to its index;
 * FindById goes through GetIndexById to the same deque. Release must come before another load, as
 * both loaders assert that none has happened.
 */
#include "artefacts/Artefacts.h"

#include "core/Log.h"
#include "core/DataFileReport.h"
#include "core/XmlDocument.h"

void Artefacts::Load() {
    Assert(!_areLoaded);
    // Set before reading, so a failed read also counts as loaded.
    _areLoaded = true;
    Xml::TiXmlDocument doc;
    // A missing or broken file is told once by its name; the screens show no artefact then.
    if (!LoadDataXml("Artefact.xml", doc)) return;
    ReadRoot(doc.RootElement());
}

bool Artefacts::LoadFromText(const std::string& text) {
    Assert(!_areLoaded);
    _areLoaded = true;
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc) || !doc.RootElement()) return false;
    ReadRoot(doc.RootElement());
    return true;
}

void Artefacts::Release() {
    for (Artefact& artefact : _artefacts) {
        // The textures go back while the artefacts that hold them still exist. Pointers obtained
        // from FindById are dead after the clear below.
        artefact.ReleaseTextures();
        artefact.ReleaseElementTextures();
        artefact.ReleaseSmallTextures();
    }
    _artefacts.clear();
    _mapIdIndex.clear();
    // Element numbers start from zero again at the next load.
    _elementCounter = 0;
    _areLoaded = false;
}

void Artefacts::ReadRoot(const TiXmlElement* root) {
    if (!root) return;
    Log::RepeatCount repeats;
    for (const TiXmlElement* elem = root->FirstChildElement("Artefact"); elem;
         elem = elem->NextSiblingElement("Artefact")) {
        // Taken before the append, so it equals the new artefact's index: the third one read gets
        // 2.
        const int i = Count();
        _artefacts.emplace_back(i);
        Artefact& artefact = _artefacts.back();
        // Must precede the map insert, which needs the identifier read here.
        artefact.LoadFromXml(elem, _elementCounter);
        // On a repeated identifier the earlier artefact keeps it; the later one stays reachable by index.
        const auto result = _mapIdIndex.insert(std::make_pair(artefact.GetId(), i));
        AssertOnceAbout(result.second, "Artefact.xml", "an identifier given twice",
                        "artefact \"" + artefact.GetId() + "\"");
    }
}

int Artefacts::GetIndexById(const std::string& id) const {
    auto i = _mapIdIndex.find(id);
    if (i == _mapIdIndex.end()) {
        AssertionReportOnce("artefact id", id, "Assertion failed",
                            AssertionSubject("i != _mapIdIndex.end()", "artefact \"" + id + "\""),
                            SourcePathOf(__FILE__), __LINE__);
        return -1;
    }
    return i->second;
}

Artefact& Artefacts::GetArtefact(int i) {
    Assert(0 <= i && (std::size_t)i < _artefacts.size());
    if (0 <= i && static_cast<std::size_t>(i) < _artefacts.size()) return _artefacts[static_cast<std::size_t>(i)];
    // One object shared by all calls with a bad index, and Release does not touch it.
    static Artefact none(-1);
    return none;
}

Artefact* Artefacts::FindById(const std::string& id) {
    const int i = GetIndexById(id);
    return i < 0 ? nullptr : &_artefacts[static_cast<std::size_t>(i)];
}
