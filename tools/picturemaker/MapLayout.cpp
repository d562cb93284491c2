/*
 * Holds the map screen's countries, buttons, boats and waves as tables and derives the rest of the
 * layout from them. A country's route is smoothed into a dense line, its round marks are spread
 * along that line, and its flag and effect points are fixed offsets from its medallion.
 * WriteSection and WriteCrystals print the results as XML with coordinates rounded to whole
 * numbers. Entry i of the chart becomes number i + 1 in picture and text names, so reordering the
 * chart renumbers everything and changes which country gets RoundCount's shorter route.
 */
#include "MapLayout.h"

#include <cmath>
#include <cstdio>

namespace maplayout {

namespace {

// Country pictures' words, their colours and the chart's places. Routes leave the medallion on the side away
// from the name and end short of the next country's medallion.
const std::vector<Country> kChart = {
    {"rome", {44, 420}, {40, 476}, {-14, 382}, 160, 140, 0x8E1B1B,
     {{98, 428}, {124, 402}, {150, 378}, {178, 366}, {202, 384}, {220, 410}, {238, 438}}},
    {"greece", {236, 462}, {230, 518}, {178, 424}, 160, 140, 0x1F4E8C,
     {{292, 450}, {296, 424}, {306, 398}, {330, 390}, {352, 406}, {368, 430}, {388, 446}, {410, 450},
      {434, 452}}},
    {"troy", {426, 470}, {424, 528}, {368, 432}, 160, 140, 0x2F5E3A,
     {{484, 446}, {472, 424}, {450, 406}, {430, 388}, {420, 362}, {428, 340}, {444, 326}, {456, 318}}},
    {"phoenicia", {472, 304}, {356, 278}, {420, 266}, 150, 140, 0x5B1F5E,
     {{492, 290}, {474, 274}, {456, 258}, {444, 238}, {442, 216}, {452, 198}, {470, 190}, {490, 190}, {508, 186}}},
    {"babylon", {476, 118}, {466, 92}, {420, 80}, 150, 140, 0x1D3F7A,
     {{464, 142}, {446, 122}, {426, 104}, {404, 92}, {380, 88}, {356, 94}, {340, 110}, {330, 128}, {326, 150}}},
    {"egypt", {268, 86}, {252, 142}, {212, 48}, 160, 140, 0x1E7A78,
     {{250, 104}, {228, 90}, {204, 84}, {180, 90}, {162, 106}, {148, 126}, {138, 148}, {128, 168}, {120, 188}}},
    {"carthage", {58, 176}, {14, 150}, {2, 138}, 160, 140, 0x8A4A12,
     {{106, 236}, {114, 262}, {118, 288}, {112, 314}, {98, 336}, {84, 358}, {76, 378}, {72, 400}}},
};

Point Lerp(const Point& a, const Point& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// A smooth curve through the points (Catmull-Rom, ends repeated), densely sampled.
std::vector<Point> Smooth(const std::vector<Point>& p) {
    // Needs at least one point, since the last one is read at the end. Seven points give 6 * 24 +
    // 1 = 145 samples.
    std::vector<Point> out;
    const size_t n = p.size();
    for (size_t i = 0; i + 1 < n; ++i) {
        const Point& p0 = p[i == 0 ? 0 : i - 1];
        const Point& p1 = p[i];
        const Point& p2 = p[i + 1];
        // The last segment has no point after its end, so the end stands in for it, as the start
        // does for the first segment.
        const Point& p3 = p[i + 2 < n ? i + 2 : n - 1];
        for (int k = 0; k < 24; ++k) {
            // t runs from 0 to 23/24. At 0 the formula yields exactly p1, so the curve passes
            // through every given point and neighbouring segments do not sample their joint twice.
            const float t = k / 24.0f, t2 = t * t, t3 = t2 * t;
            auto at = [&](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            out.push_back({at(p0.x, p1.x, p2.x, p3.x), at(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    // No segment reaches t = 1, so the route's end is added here.
    out.push_back(p.back());
    return out;
}

// Rounds to the nearest whole number, halves away from zero: 97.5 becomes 98.
std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(std::lround(v)));
    return text;
}

void WritePoint(std::ostream& out, const char* name, const Point& p) {
    out << "<" << name << " x=\"" << Num(p.x) << "\" y=\"" << Num(p.y) << "\"/>";
}

struct ButtonPlace {
    const char* name;
    const char* picture;  // id stem: normal, "Active", "Pressed"
    int w, h;             // the normal picture's size
    // Counted from the screen's lower left corner with y up; WriteSection turns it over.
    Point centre;
};

// Beside the scroll: one page back (up), one on (down); in the bottom bar the main menu, the altar and the history of
// the stories seen.
const ButtonPlace kButtons[] = {
    {"mapScrollTop", "#MapScrollUp", 22, 30, {788, 432}},
    {"mapScrollBottom", "#MapScrollDown", 22, 30, {788, 300}},
    {"mapMenu", "#MapMenuButton", 52, 52, {36, 31}},
    {"mapAltar", "#MapAltarButton", 56, 56, {432, 31}},
    {"mapHistory", "#MapHistoryButton", 52, 52, {508, 31}},
};

}  // namespace

// The chart is a global built at program start, so static initialisers in other source files must
// not call this.
const std::vector<Country>& Countries() { return kChart; }

int RoundCount(int country) { return country == 0 ? 6 : 10; }

// The last round and the one that closes the first half are big: indices 2 and 5 of 6, or 4 and 9
// of 10.
bool IsBigRound(int index, int n) { return index == n / 2 - 1 || index == n - 1; }

// The chart stores the medallion's corner, and the offset leads to its middle: Rome's {44, 420}
// gives {66, 451}. The index is zero-based and not checked, here and in the functions below.
Point MedallionCentre(int country) {
    const Point& m = kChart[size_t(country)].medallion;
    return {m.x + 22, m.y + 31};
}

Point FlagKey(int country) {
    const Point& m = kChart[size_t(country)].medallion;
    return {m.x + 42, m.y + 4};
}

std::vector<Point> RouteLine(int country) { return Smooth(kChart[size_t(country)].route); }

// Spaces the marks by distance along the curve. Equal steps in samples would crowd them where the
// route's points lie close together.
std::vector<Point> MarkCentres(int country) {
    const std::vector<Point> line = RouteLine(country);
    // along[i] is the length of the line from its start to sample i, so it never decreases.
    std::vector<float> along(line.size(), 0.0f);
    for (size_t i = 1; i < line.size(); ++i)
        along[i] = along[i - 1] + std::hypot(line[i].x - line[i - 1].x, line[i].y - line[i - 1].y);
    const int n = RoundCount(country);
    std::vector<Point> marks;
    // j is the end of the segment being searched. It starts at 1 so that j - 1 is valid, and it is
    // not reset between marks because s only grows.
    size_t j = 1;
    for (int k = 0; k < n; ++k) {
        // Dividing by n - 1 puts the first mark on the route's start and the last on its end; with
        // 6 rounds they stand a fifth of the length apart.
        const float s = along.back() * k / float(n - 1);
        while (j + 1 < line.size() && along[j] < s) ++j;
        // Two equal samples make a segment of no length; the mark then takes its start instead of
        // dividing by zero.
        const float span = along[j] - along[j - 1];
        marks.push_back(Lerp(line[j - 1], line[j], span > 0 ? (s - along[j - 1]) / span : 0.0f));
    }
    return marks;
}

// Positions are written as corners, so half the mark's size is taken off. The caller must pass the
// same big or small choice that IsBigRound makes for that round.
Point MarkCorner(const Point& centre, bool big) {
    return big ? Point{centre.x - kBigMarkW / 2, centre.y - kBigMarkH / 2}
               : Point{centre.x - kSmallMark / 2, centre.y - kSmallMark / 2};
}

const std::vector<Boat>& Boats() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<Boat> boats = {
        {{150, 232}, 1, 3.0f, 1.1f}, {{330, 300}, 2, 2.5f, 0.9f}, {{350, 206}, 3, 3.5f, 1.3f}};
    return boats;
}

const std::vector<Wave>& Waves() {
    static const std::vector<Wave> waves = {
        {{206, 296}, 1, 70, 0.9f, 6, 2},  {{320, 262}, 2, 60, 1.2f, 5, 2}, {{392, 272}, 1, 80, 0.8f, 7, 2},
        {{272, 332}, 2, 60, 1.0f, 6, 2},  {{196, 340}, 1, 70, 1.1f, 5, 2}, {{390, 240}, 2, 70, 0.7f, 6, 2},
        {{300, 190}, 1, 60, 1.3f, 5, 2},  {{180, 200}, 2, 80, 0.95f, 6, 2}, {{410, 330}, 1, 60, 1.15f, 4, 2},
    };
    return waves;
}

void WriteSection(std::ostream& out) {
    const char* in = "        ";
    out << "    <Map>\n";
    out << "        <Button>\n";
    for (const ButtonPlace& b : kButtons) {
        // Turns the centre into the left and lower edges with y counted down from the top of a 600
        // high screen. mapMenu, 52 square at {36, 31}, gives x = 36 - 26 = 10 and y = 600 - 31 +
        // 26 = 595. The halving is in whole numbers, so an odd size would lose half a pixel.
        const float x = b.centre.x - b.w / 2, y = 600 - b.centre.y + b.h / 2;
        out << in << "    <Button name=\"" << b.name << "\"><state normal=\"" << b.picture << "\" active=\"" << b.picture
            << "Active\" pressed=\"" << b.picture << "Pressed\"/>";
        WritePoint(out, "position", {x, y});
        out << "</Button>\n";
    }
    out << "        </Button>\n";
    out << "        <Water><Water/></Water>\n";
    out << "        <Flags>\n";
    out << in << "    <Flag tex=\"#MapFlagCloth\" texDrevko=\"#MapFlagPole\" amp1=\"1.6\" amp2=\"0.9\" Shade=\"0.78\" "
                 "timeScale=\"1\">\n";
    out << in << "        <key>";
    // One key holds a position for each country, in chart order.
    for (int i = 0; i < int(kChart.size()); ++i) WritePoint(out, "Position", FlagKey(i));
    out << "</key>\n";
    out << in << "        ";
    WritePoint(out, "Position2", {3, 23});
    out << "\n" << in << "    </Flag>\n";
    out << "        </Flags>\n";
    out << "        <Country>\n";
    for (size_t i = 0; i < kChart.size(); ++i) {
        out << in << "    <CountryText Country=\"Country" << i + 1 << "\" maxMove=\"3\">";
        WritePoint(out, "position", kChart[i].nameAt);
        out << "</CountryText>\n";
    }
    for (size_t i = 0; i < kChart.size(); ++i) {
        const int n = RoundCount(int(i));
        out << in << "    <CountryFishka name=\"#MapCountry" << i + 1 << "\" nameSmall=\"#MapMark" << i + 1
            << "\" nameISpy=\"#MapMarkBig" << i + 1 << "\" nameEffectFmale=\"MapCountryFlame\">\n";
        out << in << "        ";
        WritePoint(out, "position", kChart[i].medallion);
        out << "\n";
        const std::vector<Point> marks = MarkCentres(int(i));
        // Marks are written from the route's start to its end, so their order is the order of the
        // rounds.
        for (int k = 0; k < n; ++k) {
            out << in << "        ";
            WritePoint(out, "positionSmall", MarkCorner(marks[size_t(k)], IsBigRound(k, n)));
            out << "\n";
        }
        // The text names count both country and round from one: Rome's are MapRound1_1 to
        // MapRound1_6. There are as many of them as marks.
        for (int k = 0; k < n; ++k)
            out << in << "        <Texts Text=\"MapRound" << i + 1 << "_" << k + 1 << "\"/>\n";
        out << in << "    </CountryFishka>\n";
    }
    for (size_t i = 0; i < kChart.size(); ++i) {
        out << in << "    <CountryNoActive Texture=\"#MapCover" << i + 1 << "\">";
        WritePoint(out, "Position", kChart[i].coverAt);
        // The effect is placed by the medallion's centre, while the cover beside it has a place of
        // its own in the chart.
        WritePoint(out, "PositionEffect", MedallionCentre(int(i)));
        out << "</CountryNoActive>\n";
    }
    out << "        </Country>\n";
    out << "        <Boats>\n";
    for (const Boat& b : Boats()) {
        out << in << "    <Boat tex=\"#MapBoat" << b.picture << "\" texMirror=\"#MapBoatMirror" << b.picture
            << "\" amp=\"" << b.amp << "\" timeScale=\"" << b.timeScale << "\" speed=\"0\">";
        WritePoint(out, "Position", b.at);
        WritePoint(out, "PositionMirror", {24, -9});
        out << "</Boat>\n";
    }
    out << "        </Boats>\n";
    out << "        <Volna>\n";
    for (const Wave& w : Waves()) {
        out << in << "    <Volna tex=\"#MapWave" << w.picture << "\" alpha=\"" << w.alpha << "\" timeScale=\""
            << w.timeScale << "\" w=\"" << w.w << "\" h=\"" << w.h << "\">";
        WritePoint(out, "Position", w.at);
        out << "</Volna>\n";
    }
    out << "        </Volna>\n";
    out << "    </Map>\n";
}

void WriteCrystals(std::ostream& out) {
    out << "        <Crystals>\n";
    // Even entries start at 120, 180, 240 and 300, odd ones at 450, 390 and 330, so both sides
    // close in on the middle. The float constants keep the subtraction out of unsigned arithmetic.
    for (size_t i = 0; i < kChart.size(); ++i) {
        // They rise from below the chart in turn, left and right, swing past the middle of the sea and settle on
        // the flag's place of each country.
        const Point start{i % 2 == 0 ? 120.0f + 30 * i : 480.0f - 30 * i, -40};
        out << "            <Crystal tex=\"textures\\Map\\crystal_" << i + 1 << ".png\">";
        WritePoint(out, "posStart", start);
        WritePoint(out, "posCenter", {280, 290});
        out << "</Crystal>\n";
    }
    out << "        </Crystals>\n";
}

}  // namespace maplayout
