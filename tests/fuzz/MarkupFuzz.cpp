// Marked-up text and its layout: an XML text element (its "text", "formatedText" and
// "string" children, as widgets and text resources give them), or else the input as one
// paragraph of markup; formatted, wrapped, measured and drawn in the game's fonts.
// Seeds: Texts.xml *.xml
#include <string>

#include "FuzzSupport.h"
#include "core/XmlDocument.h"
#include "render/FontSet.h"
#include "render/RenderDevice.h"
#include "render/Text.h"
#include "render/TextProperties.h"

namespace {

void Show(Text& text) {
    RenderDevice& device = TheRenderDevice();
    // Every vertical alignment (and one that is none), centred and not.
    for (int vertical = 0; vertical <= 3; ++vertical) device.DrawText(Point(400, 300), text, vertical, vertical % 2 * 2);
    for (size_t line = 0; line <= text.Lines().size(); ++line) text.GetLineText(line);
    Text copy(text);
    copy.SetFont("Hint");
    copy.Format(false);
}

void ShowElements(const Xml::TiXmlElement* elem, int depth) {
    for (; elem && depth < 3; elem = elem->NextSiblingElement()) {
        Text text;
        Text::LoadFromXml("", "", text, elem);
        Show(text);
        Text wide;
        Text::LoadFromXml("width", "font", wide, elem);
        Show(wide);
        ShowElements(elem->FirstChildElement(), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    static bool properties = false;
    if (!properties) {
        properties = true;
        // One property names itself: its words must not be looked up without end.
        TextProperties::SetLookup([](const std::string& name, std::string& value) {
            if (name == "Lives") value = "3 left";
            else if (name == "Self") value = "#Self# and #Lives#";
            else return false;
            return true;
        });
    }
    const std::string input(reinterpret_cast<const char*>(data), size);
    Xml::TiXmlDocument doc;
    if (ParseXmlDocument(input, doc) && doc.RootElement()) {
        ShowElements(doc.RootElement(), 0);
    } else {
        Text text(input, "Hint", 220, 1.0f);
        Show(text);
        std::vector<std::string> lines;
        TheRenderDevice().WrapString("Hint", 150, input, lines);
        TheRenderDevice().GetStringWidth(input, "Hint");
        TheRenderDevice().BindFont("Hint");
        TheRenderDevice().DrawString(10, 10, input, 1.0f, true, 2);
    }
    fuzz::EndInput();
    return 0;
}
