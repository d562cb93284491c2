#pragma once

#include <ostream>
#include <string>
#include <vector>

// The sea chart between the levels: where each country, its round marks, its name, its cover and the flag's
// place lie, in game space (800 x 600, y up). The chart's pictures are painted from it and its section of
// "MenuEffect.xml" is written from it (picturemaker --map-layout), so the marks sit on the painted routes.
namespace maplayout {

struct Point {
    float x = 0, y = 0;
};

constexpr int kCountries = 7;
// The country medallion: its picture's size, and where the country's own picture lies on it.
constexpr int kMedallionW = 44, kMedallionH = 52;
constexpr int kSmallMark = 16;                 // a small round's mark, square
constexpr int kBigMarkW = 24, kBigMarkH = 28;  // the hidden-object and the closing round

struct Country {
    const char* name;   // the picture files' word
    Point medallion;    // bottom-left of the medallion
    Point nameAt;       // where the name is written (left end of its base)
    Point coverAt;      // bottom-left of its cover
    int coverW, coverH;
    unsigned colour;    // its enamel and its lit marks
    std::vector<Point> route;  // control points from the medallion towards the next country
};

// The seven countries in the journey's order.
const std::vector<Country>& Countries();

// Rounds a country has on the map: 6 in the first, 10 in the others.
int RoundCount(int country);
// True for the hidden-object round and the closing round of a country of n rounds.
bool IsBigRound(int index, int n);
// The centres of a country's round marks along its route.
std::vector<Point> MarkCentres(int country);
// A mark's picture corner (what the layout names) from its centre.
Point MarkCorner(const Point& centre, bool big);
// The medallion's centre of the disc and the place the flag stands at the country's first round.
Point MedallionCentre(int country);
Point FlagKey(int country);

// The route as a dense line (for the dashes on the chart): the marks lie on it.
std::vector<Point> RouteLine(int country);

struct Boat {
    Point at;
    int picture;  // 1..3
    float amp, timeScale;
};
const std::vector<Boat>& Boats();

struct Wave {
    Point at;
    int picture;  // 1..2
    float alpha, timeScale, w, h;
};
const std::vector<Wave>& Waves();

// The map's section of "MenuEffect.xml", and the crystals of the "Mult" section.
void WriteSection(std::ostream& out);
void WriteCrystals(std::ostream& out);

}  // namespace maplayout
