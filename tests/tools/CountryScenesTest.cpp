// The country screens' game-folder files: "backgrounds.xml" holds every country's section with the groups its
// screen reads, names only pictures the resource lists hold and the build painted, and pairs day and night
// pictures of one size; each country's ambient file reads cleanly line by line (keys written exactly as the
// reader matches them, ranges that parse, sounds the sound lists hold, no sample that would fire every frame).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Xml.h"
#include "core/XmlDocument.h"
#include "render/ImageInfo.h"
#include "render/ImageLoader.h"
#include "render/PixelBuffers.h"

namespace {

#ifdef ORVANDEL_GAME_DIR
const std::string kGame = std::string(ORVANDEL_GAME_DIR) + "/";

using Xml::TiXmlElement;

struct Size {
    int width = 0, height = 0;
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};

// The pictures the resource lists name, by id.
std::map<std::string, std::string> PicturePaths() {
    std::map<std::string, std::string> paths;
    Xml::TiXmlDocument doc;
    if (!LoadXmlDocument(kGame + "CountryResources.xml", doc)) return paths;
    const TiXmlElement* root = doc.FirstChildElement("Resources");
    const TiXmlElement* list = root ? root->FirstChildElement("Textures2D") : nullptr;
    for (const TiXmlElement* e = list ? list->FirstChildElement("texture2D") : nullptr; e;
         e = e->NextSiblingElement("texture2D")) {
        std::string path = e->Attribute("path") ? e->Attribute("path") : "";
        std::replace(path.begin(), path.end(), '\\', '/');
        paths[e->Attribute("id") ? e->Attribute("id") : ""] = path;
    }
    return paths;
}

class CountryFiles : public ::testing::Test {
public:
    static void SetUpTestSuite() { paths = new std::map<std::string, std::string>(PicturePaths()); }
    static void TearDownTestSuite() {
        delete paths;
        paths = nullptr;
    }

    // The size of the picture behind an id; a failure (and 0 x 0) when the lists or the folder lack it.
    static Size PictureSize(const std::string& id) {
        auto found = paths->find(id);
        if (found == paths->end()) {
            ADD_FAILURE() << "no picture \"" << id << "\" in CountryResources.xml";
            return {};
        }
        ImageInfo info;
        if (!LoadImageFile(kGame + found->second, info)) {
            ADD_FAILURE() << id << ": " << found->second << " does not load";
            return {};
        }
        return {info.width, info.height};
    }

    static std::map<std::string, std::string>* paths;
};
std::map<std::string, std::string>* CountryFiles::paths = nullptr;

const TiXmlElement* Section(const Xml::TiXmlDocument& doc, const char* country) {
    const TiXmlElement* root = doc.FirstChildElement();
    return root ? root->FirstChildElement(country) : nullptr;
}

// The element at the end of a path of first children ("Clouds/Clouds/Cloud").
const TiXmlElement* Find(const TiXmlElement* from, const std::string& path) {
    std::istringstream steps(path);
    std::string step;
    while (from && std::getline(steps, step, '/')) from = from->FirstChildElement(step.c_str());
    return from;
}

bool IsPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

struct FixedPair {
    const char* day;
    const char* night;
    int width, height;  // what the screen draws them as; 0 where it takes the picture's own size (each way)
};

struct CountryCase {
    const char* name;
    std::vector<const char*> groups;  // what its screen reads
    int maskGroupsAfterFirst;         // element siblings after "LightMasks" read as further light masks
    std::vector<FixedPair> fixedPairs;  // its screen's own day and night pictures
};

const CountryCase kCountries[] = {
    {"Troy",
     {"Clouds/Clouds/Cloud", "LightMasks/LightMask", "LightBackMasks/LightMask", "Tree/Tree", "Flames/Flame",
      "Worms/Worm"},
     0,
     {{"HydraDayBack", "HydraNightBack", 800, 600},
      {"HydraDayBack2", "HydraNightBack2", 800, 600},
      {"HydraDayBackTree", "HydraNightBackTree", 800, 600},
      {"HydraDayBackTree2", "HydraNightBackTree2", 800, 600},
      {"HydraDayLiana", "HydraNightLiana", 800, 600},
      {"HydraDayGrass", "HydraNightGrass", 800, 600},
      {"HydraDayOwlEyes", "HydraNightOwlEyes", 0, 0}}},
    // The sky is drawn 1024 wide and 600 high, v to 600 / 1024 of its padded height, and repeats as it drifts.
    {"Babylon",
     {"Clouds/Clouds/Cloud", "LightMasks/LightMask", "Boats/Boats/Boat", "Flames/Flame", "Water/Water"},
     2,
     {{"AidBack1Day", "AidBack1Night", 800, 600},
      {"AidBack2Day", "AidBack2Night", 800, 600},
      {"AidBack3Day", "AidBack3Night", 800, 600},
      {"AidBack4Day", "AidBack4Night", 800, 600},
      {"AidCloud2Day", "AidCloud2Night", 1024, 600}}},
    // The sea lies behind the harbour with its corner at (314, 92) and reaches the screen's right edge; the cedar
    // hangs from the top at (0, 384).
    {"Phoenicia",
     {"Clouds/Clouds/Cloud", "LightMasks/LightMasks/LightMask", "LightMasks/LightBackMasks/LightMask",
      "Trees/TreesBack/Tree", "Trees/Trees/Tree", "Water/Water", "Boats/Boat", "Volna/Volna"},
     0,
     {{"MikeaDayBack", "MikeaNightBack", 800, 600},
      {"MikeaPotDayBack", "MikeaPotNightBack", 800, 600},
      {"MikeaSeaDayBack", "MikeaSeaNightBack", 800 - 314, 0},
      {"MikeaStairsDayBack", "MikeaStairsNightBack", 800, 600},
      {"MikeaTreeDayBack", "MikeaTreeNightBack", 0, 600 - 384},
      {"MikeaVaseDay", "MikeaVaseNight", 800, 600}}},
    // Drawn at their corners: the skies from y 337 (the night one; the day one stands higher, its foot behind the
    // hills), the cliff at (452, 322) to the right edge, the hills at (0, 306), the villa at (-1, 305), the tree line
    // at (0, 251).
    {"Rome",
     {"Clouds/Clouds/Cloud", "LightMasks/LightMask", "Tree/Tree/Tree", "Tree/TreeBack/Tree", "Cypress/Cypress/Cypress",
      "Water/Water", "Flames/Flame"},
     0,
     {{"ElidaSkyDay", "ElidaSkyNight", 800, 600 - 337},
      {"ElidaWaterDay", "ElidaWaterNight", 800, 600},
      {"ElidaDayBack", "ElidaNightBack", 800, 600},
      {"ElidaDayMountain", "ElidaNightMountain", 800 - 452, 0},
      {"ElidaDayMountain2", "ElidaNightMountain2", 800, 0},
      {"ElidaDayStable", "ElidaNightStable", 801, 0},
      {"ElidaDayTrees", "ElidaNightTrees", 800, 0}}},
    {"Greece",
     {"Clouds/Clouds/Cloud", "LightMasks/LightMask", "Flames/Flame", "Tree/Tree/Tree", "Boats/Boat"},
     0,
     {{"NemeaSkyDay", "NemeaSkyNight", 800, 600}, {"NemeaBackDay", "NemeaBackNight", 800, 600}}},
    // Its trees' group stands in the section itself.
    {"Karfagen",
     {"Clouds/Clouds/Cloud", "Tree/Tree", "LightMasks/LightMask", "Flames/Flame"},
     0,
     {{"OlimpicSkyBackDay", "OlimpicSkyBackNight", 800, 600},
      {"OlimpicMountainsBackDay", "OlimpicMountainsBackNight", 800, 600},
      {"OlimpicStadiumBackDay", "OlimpicStadiumBackNight", 800, 600},
      {"OlimpicFlowerBackDay", "OlimpicFlowerBackNight", 800, 600},
      {"OlimpicVaseBackDay", "OlimpicVaseBackNight", 800, 600}}},
    // The front trees and front light masks are whatever groups follow "Tree" and "LightMasks".
    {"EgyptNew",
     {"Clouds/Clouds/Cloud", "Clouds/CloudsFront/CloudFront", "Tree/Tree", "LightMasks/LightMask", "Flames/Flame",
      "Water/Water", "Volna/Volna"},
     1,
     {{"PrometheusSeaBackDay", "PrometheusSeaBackNight", 800, 600},
      {"PrometheusSkyBackDay", "PrometheusSkyBackNight", 800, 600},
      {"PrometheusMountainBackDay", "PrometheusMountainBackNight", 800, 600},
      {"PrometheusRock1BackDay", "PrometheusRock1BackNight", 800, 600},
      {"PrometheusRock2BackDay", "PrometheusRock2BackNight", 800, 600}}},
};

TEST_F(CountryFiles, EachSectionHoldsTheGroupsItsScreenReads) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(LoadXmlDocument(kGame + "backgrounds.xml", doc));
    for (const CountryCase& country : kCountries) {
        SCOPED_TRACE(country.name);
        const TiXmlElement* section = Section(doc, country.name);
        ASSERT_NE(section, nullptr);
        for (const char* group : country.groups) EXPECT_NE(Find(section, group), nullptr) << group;
        const TiXmlElement* masks = section->FirstChildElement("LightMasks");
        for (int i = 0; masks && i < country.maskGroupsAfterFirst; ++i) {
            masks = masks->NextSiblingElement();
            ASSERT_NE(masks, nullptr) << "light-mask group " << i + 2;
            EXPECT_NE(masks->FirstChildElement("LightMask"), nullptr) << masks->Value();
        }
    }
}

// The screens draw their planes at their texture size from the corner: they must fill the screen.
TEST_F(CountryFiles, TheScreensOwnPicturesComeInDayAndNightPairsOfTheSizesTheyAreDrawnIn) {
    for (const CountryCase& country : kCountries) {
        SCOPED_TRACE(country.name);
        for (const FixedPair& pair : country.fixedPairs) {
            SCOPED_TRACE(pair.day);
            const Size daySize = PictureSize(pair.day), nightSize = PictureSize(pair.night);
            EXPECT_TRUE(daySize == nightSize) << daySize.width << "x" << daySize.height << " against "
                                              << nightSize.width << "x" << nightSize.height;
            EXPECT_GT(daySize.width, 0);
            if (pair.width > 0) EXPECT_EQ(daySize.width, pair.width);
            if (pair.height > 0) EXPECT_EQ(daySize.height, pair.height);
        }
    }
}

// Picture attributes and their partners; the clouds name theirs without the "#".
const std::pair<const char*, const char*> kPictureAttributes[] = {
    {"textureDay", "textureNight"}, {"texDay", "texNight"}, {"texMirrorDay", "texMirrorNight"},
    {"textureLight", "texture"},    {"tex", nullptr},       {"texture", nullptr},
};

void CheckElement(const TiXmlElement* e, const std::set<std::string>& effects, int& pictures) {
    const std::string kind = e->Value();
    const bool cloud = kind == "Cloud" || kind == "CloudFront";
    auto idOf = [&](const char* attribute) -> std::string {
        const char* value = e->Attribute(attribute);
        if (!value) return "";
        const std::string text = value;
        if (cloud) {
            EXPECT_TRUE(text.empty() || text[0] != '#') << "a cloud names its picture without the \"#\": " << text;
            return text;
        }
        EXPECT_FALSE(text.empty()) << kind << " " << attribute;
        EXPECT_EQ(text.substr(0, 1), "#") << kind << " " << attribute << "=\"" << text << "\"";
        return text.empty() ? text : text.substr(1);
    };
    for (const auto& [first, partner] : kPictureAttributes) {
        const std::string id = idOf(first);
        if (id.empty()) continue;
        SCOPED_TRACE(kind + " " + first + "=" + id);
        const Size size = CountryFiles::PictureSize(id);
        ++pictures;
        if (cloud) {
            EXPECT_TRUE(IsPowerOfTwo(size.width)) << "a band repeats across its padded width";
        }
        if (std::string(first) == "tex") {
            EXPECT_TRUE(IsPowerOfTwo(size.width) && IsPowerOfTwo(size.height)) << "ripples repeat their picture";
        }
        if (!partner) continue;
        const std::string other = idOf(partner);
        if (other.empty()) {
            ADD_FAILURE() << "without its partner " << partner;
            continue;
        }
        const Size otherSize = CountryFiles::PictureSize(other);
        EXPECT_TRUE(size == otherSize) << other << " is " << otherSize.width << "x" << otherSize.height << ", not "
                                       << size.width << "x" << size.height;
    }
    // Hours lie within the day.
    for (const char* hour : {"timeStart", "timeEnd", "startTime", "duration"}) {
        if (kind == "Projector" || !e->Attribute(hour)) continue;
        const double value = std::atof(e->Attribute(hour));
        EXPECT_TRUE(value >= 0.0 && value <= 24.0) << kind << " " << hour << "=" << value;
    }
    if (kind == "Flame" && e->Attribute("effect") && *e->Attribute("effect")) {
        EXPECT_EQ(effects.count(e->Attribute("effect")), 1u) << "no effect " << e->Attribute("effect");
    }
    for (const TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
        CheckElement(child, effects, pictures);
}

std::set<std::string> EffectNames() {
    std::set<std::string> names;
    Xml::TiXmlDocument doc;
    if (!LoadXmlDocument(kGame + "Particles.xml", doc)) return names;
    const TiXmlElement* root = doc.FirstChildElement();
    for (const TiXmlElement* e = root ? root->FirstChildElement("Effect") : nullptr; e;
         e = e->NextSiblingElement("Effect"))
        if (e->Attribute("name")) names.insert(e->Attribute("name"));
    return names;
}

TEST_F(CountryFiles, SectionsNameOnlyPaintedPicturesAndKnownEffects) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(LoadXmlDocument(kGame + "backgrounds.xml", doc));
    const std::set<std::string> effects = EffectNames();
    // The fires the screens light themselves.
    for (const char* effect : {"BabylonFlame2", "BabylonRedFlame", "MikeaFlame1", "MikeaFlame2", "ElidaWaterFall",
                               "RomeWaterFall2", "ElidaWaterFall2"})
        EXPECT_EQ(effects.count(effect), 1u) << effect;
    for (const CountryCase& country : kCountries) {
        SCOPED_TRACE(country.name);
        const TiXmlElement* section = Section(doc, country.name);
        ASSERT_NE(section, nullptr);
        int pictures = 0;
        CheckElement(section, effects, pictures);
        EXPECT_GT(pictures, 4) << "every group's elements name pictures";
    }
}

// A cloud band's key list picks its colours of the hour from its keys, the day band's from its "Light" keys by the
// same list: every index must name a key of both (a key that is not there is a fault of the file).
TEST_F(CountryFiles, CloudKeyListsNameKeysThatExist) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(LoadXmlDocument(kGame + "backgrounds.xml", doc));
    auto count = [](const TiXmlElement* keys) {
        int n = 0;
        for (const TiXmlElement* k = keys ? keys->FirstChildElement("Key") : nullptr; k; k = k->NextSiblingElement("Key")) ++n;
        return n;
    };
    int bands = 0;
    for (const CountryCase& country : kCountries) {
        SCOPED_TRACE(country.name);
        for (const TiXmlElement* cloud = Find(Section(doc, country.name), "Clouds/Clouds/Cloud"); cloud;
             cloud = cloud->NextSiblingElement()) {
            ++bands;
            const int normal = count(Find(cloud, "Normal/Keys"));
            const TiXmlElement* light = cloud->FirstChildElement("Light");
            const int lightKeys = light ? count(Find(light, "Keys")) : -1;
            const TiXmlElement* list = Find(cloud, "Normal/KeyList");
            ASSERT_NE(list, nullptr);
            for (const TiXmlElement* id = list->FirstChildElement("KeyID"); id; id = id->NextSiblingElement("KeyID")) {
                const int index = std::atoi(id->Attribute("value") ? id->Attribute("value") : "-1");
                EXPECT_TRUE(index >= 0 && index < normal) << "key " << index << " of " << normal;
                if (lightKeys >= 0) EXPECT_LT(index, lightKeys) << "light key " << index;
            }
        }
    }
    EXPECT_GT(bands, 0);
}

// A screen reads its waves while the elements are named "Volna" and stops at the first of another name: every
// wave written must be one it reads.
TEST_F(CountryFiles, EveryWaveOfAWaveGroupIsRead) {
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(LoadXmlDocument(kGame + "backgrounds.xml", doc));
    int waves = 0;
    for (const CountryCase& country : kCountries) {
        const TiXmlElement* group = Find(Section(doc, country.name), "Volna");
        for (const TiXmlElement* e = group ? group->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
            EXPECT_STREQ(e->Value(), "Volna") << country.name;
            ++waves;
        }
    }
    EXPECT_GT(waves, 0);
}

// Phoenicia's rain draws its lightning before the harbour's pictures: the night sky of the back picture lets it
// through (dark and mostly see-through, looking the same over the black behind it), the town stays solid.
TEST_F(CountryFiles, PhoeniciasNightSkyLetsTheLightningThrough) {
    auto found = paths->find("MikeaNightBack");
    ASSERT_NE(found, paths->end());
    ImageInfo info;
    ASSERT_TRUE(LoadImageFile(kGame + found->second, info));
    ASSERT_EQ(info.width, 800);
    const std::uint8_t* pixels = PixelBuffers::Pixels();  // rows bottom-up; y here counts from the top
    auto alpha = [&](int x, int y) { return int(pixels[(size_t(info.height - 1 - y) * info.width + x) * 4 + 3]); };
    for (int x : {400, 500, 760}) EXPECT_LT(alpha(x, 40), 128) << "sky at " << x;
    EXPECT_EQ(alpha(100, 300), 255) << "the town";
    EXPECT_EQ(alpha(600, 560), 255) << "the quay";
    EXPECT_EQ(alpha(600, 400), 0) << "the bay, where the sea picture shows";
}

// The map's water is laid over itself, its texture repeating: a power of two each way, and no seam where a copy
// meets the next (the step across the edge is no bigger than the steps inside the picture).
TEST(MapWater, RepeatsWithoutASeam) {
    ImageInfo info;
    ASSERT_TRUE(LoadImageFile(kGame + "textures/Map/water.jpg", info));
    EXPECT_TRUE(IsPowerOfTwo(info.width) && IsPowerOfTwo(info.height));
    const std::uint8_t* pixels = PixelBuffers::Pixels();  // rows of 4 bytes a pixel
    auto at = [&](int x, int y, int c) { return int(pixels[(size_t(y) * info.width + x) * 4 + c]); };
    auto step = [&](bool across, int i, int j) {  // mean step between columns (rows) i and j
        double sum = 0;
        const int n = across ? info.height : info.width;
        for (int k = 0; k < n; ++k)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(across ? at(i, k, c) - at(j, k, c) : at(k, i, c) - at(k, j, c));
        return sum / n;
    };
    double inside = 0;
    for (int i = 1; i < 8; ++i) inside = std::max({inside, step(true, i, i + 1), step(false, i, i + 1)});
    EXPECT_LE(step(true, info.width - 1, 0), 2.0 * inside + 3.0);
    EXPECT_LE(step(false, info.height - 1, 0), 2.0 * inside + 3.0);
}

// ---- The ambient files, read as the screens read them ----

const std::set<std::string> kKeys = {"volume", "pan", "pause", "playtime", "delay", "loop", "fade", "type"};
const std::set<std::string> kRangeKeys = {"volume", "pan", "pause", "playtime", "delay"};

bool IsWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// "a/b,c" as ranges; false when an item is not one or two whole numbers.
bool ParseRanges(const std::string& value, std::vector<std::pair<double, double>>& ranges) {
    std::istringstream items(value);
    std::string item;
    while (std::getline(items, item, ',')) {
        const size_t slash = item.find('/');
        const std::string low = item.substr(0, slash), high = slash == std::string::npos ? low : item.substr(slash + 1);
        char* end = nullptr;
        const double a = std::strtod(low.c_str(), &end);
        if (low.empty() || *end) return false;
        const double b = std::strtod(high.c_str(), &end);
        if (high.empty() || *end) return false;
        ranges.push_back({a, b});
    }
    return !ranges.empty();
}

std::set<std::string> AmbienceIds() {
    std::set<std::string> ids;
    Xml::TiXmlDocument doc;
    if (!LoadXmlDocument(kGame + "FonSound.xml", doc)) return ids;
    const TiXmlElement* root = doc.FirstChildElement("Resources");
    const TiXmlElement* sounds = root ? root->FirstChildElement("Sounds") : nullptr;
    for (const TiXmlElement* e = sounds ? sounds->FirstChildElement("track") : nullptr; e;
         e = e->NextSiblingElement("track"))
        if (e->Attribute("id")) ids.insert(e->Attribute("id"));
    return ids;
}

struct AmbientSound {
    std::string id;
    std::map<std::string, std::string> keys;
};

TEST(CountryAmbience, EachCountrysFileReadsCleanlyAndPlaysSoundsTheListsHold) {
    const std::set<std::string> known = AmbienceIds();
    ASSERT_FALSE(known.empty());
    for (const CountryCase& country : kCountries) {
        SCOPED_TRACE(country.name);
        const std::string path = kGame + country.name + ".txt";
        ASSERT_TRUE(testing_support::FileExists(path));
        std::istringstream text(testing_support::ReadFile(path));
        std::vector<AmbientSound> sounds;
        std::string line;
        int number = 0;
        while (std::getline(text, line)) {
            ++number;
            SCOPED_TRACE("line " + std::to_string(number) + ": " + line);
            EXPECT_LT(line.size(), 255u) << "longer lines end the reading";
            const size_t open = line.find('['), close = open == std::string::npos ? open : line.find(']', open);
            if (close != std::string::npos) {
                sounds.push_back({line.substr(open + 1, close - open - 1), {}});
                continue;
            }
            if (sounds.empty()) continue;  // words before the first sound
            const auto first = std::find_if(line.begin(), line.end(), IsWordCharacter);
            if (first == line.end()) continue;  // a blank line
            const size_t start = first - line.begin(), equals = line.find('=', start);
            ASSERT_NE(equals, std::string::npos) << "a key line without \"=\" sets nothing";
            const std::string key = line.substr(start, equals - start);
            EXPECT_EQ(kKeys.count(key), 1u) << "\"" << key << "\" matches no key (spaces count)";
            std::string value = line.substr(equals + 1);
            EXPECT_EQ(value.find_first_of(" \t"), std::string::npos) << "the value is read as it stands";
            EXPECT_EQ(sounds.back().keys.count(key), 0u) << "a second " << key << " adds to the first";
            sounds.back().keys[key] = value;
        }
        ASSERT_FALSE(sounds.empty());
        std::set<int> types;
        for (const AmbientSound& sound : sounds) {
            SCOPED_TRACE(sound.id);
            EXPECT_EQ(known.count(sound.id), 1u) << "not among the ambience of FonSound.xml";
            std::map<std::string, std::vector<std::pair<double, double>>> ranges;
            for (const auto& [key, value] : sound.keys) {
                if (!kRangeKeys.count(key)) continue;
                EXPECT_TRUE(ParseRanges(value, ranges[key])) << key << "=" << value;
                for (const auto& [low, high] : ranges[key]) EXPECT_LE(low, high) << key;
            }
            auto within = [&](const char* key, double low, double high) {
                for (const auto& [a, b] : ranges[key]) EXPECT_TRUE(a >= low && b <= high) << key << " " << a << "/" << b;
            };
            within("volume", 0.0, 1.0);
            within("pan", -1.0, 1.0);
            within("pause", 0.0, 600.0);
            within("delay", 0.0, 600.0);
            EXPECT_FALSE(ranges["volume"].empty()) << "without a volume it plays at 0";
            const std::string loop = sound.keys.count("loop") ? sound.keys.at("loop") : "false";
            EXPECT_TRUE(loop == "true" || loop == "false" || loop == "1" || loop == "0") << "loop=" << loop;
            const bool looping = loop == "true" || loop == "1";
            if (looping) {
                EXPECT_FALSE(ranges["playtime"].empty()) << "a loop without a playtime stops at once";
            } else {
                ASSERT_FALSE(ranges["pause"].empty()) << "a sample without a pause fires every frame";
                for (const auto& [low, high] : ranges["pause"]) EXPECT_GE(low, 1.0);
            }
            const std::string type = sound.keys.count("type") ? sound.keys.at("type") : "1";
            EXPECT_TRUE(type == "0" || type == "1" || type == "2") << "type=" << type;
            types.insert(std::atoi(type.c_str()));
        }
        EXPECT_EQ(types.count(1), 1u) << "something sounds by day";
        EXPECT_EQ(types.count(2), 1u) << "something sounds by night";
    }
}
#endif

}  // namespace
