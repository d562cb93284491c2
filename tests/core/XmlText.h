#pragma once

#include "core/Xml.h"

// The root element of a small XML text written in a test.
class XmlText {
public:
    explicit XmlText(const char* text) { _doc.Parse(text); }
    const Xml::TiXmlElement* Root() const { return _doc.RootElement(); }

private:
    Xml::TiXmlDocument _doc;
};
