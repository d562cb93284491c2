/*
 * Turns the map's part of the menu XML into plain data and lays out the flight curves of the
 * crystals. MapLayout::Read walks one section, list by list in document order, and an entry's
 * place in a country list becomes its country index. Lists are compared with the expected counts,
 * reported when short and cut when long, so later code can meet a short country list but not one
 * over the limit. ReadMapCrystals needs flag keys as targets, so a caller who takes them from a
 * MapLayout has to read that first.
 */
#include "map/MapLayout.h"

#include "core/Log.h"
#include "core/Random.h"
#include "fx/EffectsContainer.h"
#include "map/CountryXml.h"
#include "render/RectangleTexture.h"
#include "ui/TextResources.h"

using Country::ChildPoint;
using Country::CountryTexture;
using Country::FloatAttr;
using Country::StringAttr;
using Levels::MenuEffectFile;

namespace Map {

// The index is not range-checked: -1 or 7 also gives 10, so callers test the country themselves.
int RoundsOfCountry(int countryIndex) { return countryIndex == 0 ? 6 : 10; }

// Both numbers are zero-based against a count: of 6 marks, indexes 2 and 5 are big; of 10 marks, 4
// and 9.
bool IsBigMark(int markIndex, int markCount) { return markIndex == markCount / 2 - 1 || markIndex == markCount - 1; }

namespace {

// Every child of that name, in document order.
std::vector<const Xml::TiXmlElement*> Children(const Xml::TiXmlElement* elem, const char* name) {
    std::vector<const Xml::TiXmlElement*> out;
    // A null parent counts as one without children, which lets ReadFlag pass on its lookup of
    // "key" untested.
    if (!elem) return out;
    for (const Xml::TiXmlElement* c = elem->FirstChildElement(name); c; c = c->NextSiblingElement(name))
        out.push_back(c);
    return out;
}

// Keeps the file and section names so that each check states just its row and the two counts.
class ShortReport {
public:
    ShortReport(const std::string& fileName, const std::string& section) : _file(fileName), _section(section) {}
    // A row of the layout that has fewer entries than the map needs: reported once, the rest stays missing.
    void Check(const std::string& what, size_t have, size_t need) const {
        if (have >= need) return;
        // The second argument is built from file, section and row but not from the counts, so two
        // rows of one section need different texts to be told apart.
        Log::WriteErrorOnce("map-layout", _file + ":" + _section + ":" + what, "Map",
                            "\"" + _file + "\", section \"" + _section + "\": " + what + " has " +
                                std::to_string(have) + " of " + std::to_string(need) +
                                " entries; the map leaves the missing ones out");
    }

private:
    std::string _file;
    std::string _section;
};

template <class T>
void KeepAtMost(std::vector<T>& list, size_t count) {
    // The size test matters: resize on a short list would pad it with default entries, and an
    // index check would then accept them as real.
    if (list.size() > count) list.resize(count);
}

MapFlag ReadFlag(const Xml::TiXmlElement* flag) {
    MapFlag f;
    // Without a flag element the pictures stay null and the keys empty, which Read then reports as
    // 0 of 7.
    if (!flag) return f;
    f.cloth = CountryTexture(StringAttr(flag, "tex"), true);
    f.pole = CountryTexture(StringAttr(flag, "texDrevko"), true);
    f.clothShadow = CountryTexture("#MapFlagShadow2", true);
    f.shadow = CountryTexture("#MapFlagShadow", true);
    f.amp1 = FloatAttr(flag, "amp1");
    f.amp2 = FloatAttr(flag, "amp2");
    f.shade = FloatAttr(flag, "Shade");
    f.timeScale = FloatAttr(flag, "timeScale");
    // Document order decides which country a key belongs to: the third "Position" is the flag's
    // place for country index 2.
    for (const Xml::TiXmlElement* p : Children(flag->FirstChildElement("key"), "Position"))
        f.keys.push_back(MenuEffectFile::ReadPoint(p));
    f.clothOffset = ChildPoint(flag, "Position2");
    return f;
}

}  // namespace

MapLayout MapLayout::Read(const MenuEffectFile& file, const std::string& sectionName, const std::string& fileName) {
    MapLayout layout;
    const ShortReport report(fileName, sectionName);
    const Xml::TiXmlElement* section = file.Section(sectionName);
    if (!section) {
        // A file that did not load also ends in an empty layout, but nothing is logged here for
        // it.
        if (file.IsLoaded())
            Log::WriteErrorOnce("map-layout", fileName + ":" + sectionName, "Map",
                                "\"" + fileName + "\" has no section \"" + sectionName + "\": the map stays empty");
        return layout;
    }
    for (const Xml::TiXmlElement* b : MenuEffectFile::List(section, "Button", "Button"))
        layout.buttons.push_back(MenuEffectFile::ReadButton(b));

    const Xml::TiXmlElement* flags = section->FirstChildElement("Flags");
    layout.flag = ReadFlag(flags ? flags->FirstChildElement("Flag") : nullptr);
    report.Check("the flag's key positions", layout.flag.keys.size(), kCountries);
    KeepAtMost(layout.flag.keys, kCountries);

    for (const Xml::TiXmlElement* e : MenuEffectFile::List(section, "Country", "CountryText")) {
        MapCountryText t;
        t.name = GetStringResource(StringAttr(e, "Country"));
        t.position = ChildPoint(e, "position");
        t.maxMove = FloatAttr(e, "maxMove");
        layout.texts.push_back(t);
    }
    for (const Xml::TiXmlElement* e : MenuEffectFile::List(section, "Country", "CountryFishka")) {
        // Taken before the push at the end of the loop, so it is this entry's own zero-based
        // index; the third entry gets 2 and is named "country 3" in a report.
        const int country = static_cast<int>(layout.marks.size());
        MapCountryMarks m;
        m.picture = CountryTexture(StringAttr(e, "name"), true);
        m.smallMark = CountryTexture(StringAttr(e, "nameSmall"), true);
        m.bigMark = CountryTexture(StringAttr(e, "nameISpy"), true);
        m.position = ChildPoint(e, "position");
        for (const Xml::TiXmlElement* p : Children(e, "positionSmall")) m.rounds.push_back(MenuEffectFile::ReadPoint(p));
        for (const Xml::TiXmlElement* p : Children(e, "Texts")) m.textIds.push_back(StringAttr(p, "Text"));
        m.effectName = StringAttr(e, "nameEffectFmale");
        // Each country gets its own container. It is held by a shared pointer, so copies of the
        // marks share it, and it is still empty here: Map::Update adds the effect named by
        // effectName.
        m.effects = std::make_shared<EffectsContainer>();
        // Entries past the seventh are cut off below, so their rows are not worth a report.
        if (country < kCountries) {
            // Country index 1 needs 10: nine marks are reported as 9 of 10, twelve are cut to ten.
            // Marks and texts are counted separately, so one row can be shorter than the other.
            const size_t rounds = static_cast<size_t>(RoundsOfCountry(country));
            const std::string which = "country " + std::to_string(country + 1);
            report.Check(which + "'s round marks", m.rounds.size(), rounds);
            report.Check(which + "'s round texts", m.textIds.size(), rounds);
            KeepAtMost(m.rounds, rounds);
            KeepAtMost(m.textIds, rounds);
        }
        layout.marks.push_back(std::move(m));
    }
    for (const Xml::TiXmlElement* e : MenuEffectFile::List(section, "Country", "CountryNoActive")) {
        MapCountryCover c;
        c.texture = CountryTexture(StringAttr(e, "Texture"), true);
        c.position = ChildPoint(e, "Position");
        c.effectPosition = ChildPoint(e, "PositionEffect");
        layout.covers.push_back(c);
    }
    report.Check("the country names", layout.texts.size(), kCountries);
    report.Check("the country marks", layout.marks.size(), kCountries);
    report.Check("the country covers", layout.covers.size(), kCountries);
    KeepAtMost(layout.texts, kCountries);
    KeepAtMost(layout.marks, kCountries);
    KeepAtMost(layout.covers, kCountries);

    for (const Xml::TiXmlElement* e : MenuEffectFile::List(section, "Boats", "Boat")) {
        MapBoat b;
        b.texture = CountryTexture(StringAttr(e, "tex"), true);
        const std::string mirror = StringAttr(e, "texMirror");
        // The mirror is optional. Without a name its pointer stays null and its position is not
        // read.
        if (!mirror.empty()) {
            b.mirror = CountryTexture(mirror, true);
            b.mirrorPosition = ChildPoint(e, "PositionMirror");
        }
        b.amp = FloatAttr(e, "amp");
        // A random phase keeps boats with equal settings from moving in step, and it differs from
        // one read to the next.
        b.phase = RandomFloat(0.0f, 100.0f);
        b.timeScale = FloatAttr(e, "timeScale");
        b.speed = FloatAttr(e, "speed");
        b.position = ChildPoint(e, "Position");
        layout.boats.push_back(b);
    }
    // Boats and waves belong to no country, so there is no expected count to check or cut to.
    for (const Xml::TiXmlElement* e : MenuEffectFile::List(section, "Volna", "Volna")) {
        MapWave w;
        w.texture = CountryTexture(StringAttr(e, "tex"), true);
        w.alpha = FloatAttr(e, "alpha");
        w.position = ChildPoint(e, "Position");
        w.phase = RandomFloat(0.0f, 10.0f);
        w.timeScale = FloatAttr(e, "timeScale");
        w.h = FloatAttr(e, "h");
        w.w = FloatAttr(e, "w");
        layout.waves.push_back(w);
    }
    return layout;
}

// Gives each curve five keys, so one progress value runs through matching stages of size, x and y.
// From start 400,500 over centre 300,300 to target 100,200 the x keys are 400, 240, 290, 310, 100
// and the y keys 500, 150, 300, 300, 200.
MapCrystal MapCrystal::Make(const std::string& picturePath, const Point& start, const Point& centre,
                            const Point& target, float delay) {
    MapCrystal c;
    c.picturePath = picturePath;
    c.delay = delay;
    // Size is zero at both ends, and the two equal keys hold it at 0.8 around the centre.
    for (float k : {0.0f, 0.2f, 0.8f, 0.8f, 0.0f}) c.scale.addKey(k);
    const float sx = static_cast<float>(start.x), sy = static_cast<float>(start.y);
    const float cx = static_cast<float>(centre.x), cy = static_cast<float>(centre.y);
    c.x.addKey(sx);
    // A crystal from the right half swings out to the left first, one from the left to the right.
    if (start.x > 299) {
        // After the swing the crystal crosses the centre in the opposite direction, so the order
        // of the two centre keys depends on the side it started from.
        c.x.addKey(sx - 160.0f);
        c.x.addKey(cx - 10.0f);
        c.x.addKey(cx + 10.0f);
    } else {
        c.x.addKey(sx + 160.0f);
        c.x.addKey(cx + 10.0f);
        c.x.addKey(cx - 10.0f);
    }
    c.x.addKey(static_cast<float>(target.x));
    c.y.addKey(sy);
    // A start at y 200 with the centre at 300 gives the halfway value 250; a start at 500 goes up
    // to 150 instead.
    c.y.addKey(start.y < 351 ? (sy + cy) / 2.0f : sy - 350.0f);
    c.y.addKey(cy);
    c.y.addKey(cy);
    c.y.addKey(static_cast<float>(target.y));
    // The gradients come from the complete key lists, so these calls stay behind the last addKey.
    c.scale.CalculateGradient(false);
    c.x.CalculateGradient(false);
    c.y.CalculateGradient(false);
    c.trail = std::make_shared<EffectsContainer>();
    return c;
}

std::vector<MapCrystal> ReadMapCrystals(const MenuEffectFile& file, const std::vector<Point>& keys,
                                        const std::string& fileName) {
    std::vector<MapCrystal> crystals;
    const Xml::TiXmlElement* mult = file.Section("Mult");
    if (!mult) return crystals;
    const float pause = FloatAttr(mult, "mapCrystalPause");
    const std::vector<const Xml::TiXmlElement*> list = MenuEffectFile::List(mult, "Crystals", "Crystal");
    // The arguments are swapped in meaning here: the keys are what there is and the crystals what
    // is needed, so nine crystals on seven keys read as 7 of 9.
    if (list.size() > keys.size())
        ShortReport(fileName, "Mult").Check("the flag's key positions (one for each crystal)", keys.size(), list.size());
    for (size_t i = 0; i < list.size() && i < keys.size(); ++i) {
        const Xml::TiXmlElement* e = list[i];
        crystals.push_back(MapCrystal::Make(StringAttr(e, "tex"), ChildPoint(e, "posStart"), ChildPoint(e, "posCenter"),
                                            keys[i], static_cast<float>(i) * pause));
    }
    return crystals;
}

}  // namespace Map
