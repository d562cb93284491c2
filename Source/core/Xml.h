#pragma once

// TinyXML keeps its classes global; the game reaches them through the namespace Xml.
#include <tinyxml.h>

namespace Xml {
using ::TiXmlAttribute;
using ::TiXmlBase;
using ::TiXmlComment;
using ::TiXmlDeclaration;
using ::TiXmlDocument;
using ::TiXmlElement;
using ::TiXmlHandle;
using ::TiXmlNode;
using ::TiXmlPrinter;
using ::TiXmlText;
}  // namespace Xml
