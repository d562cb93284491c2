/*
 * Turns level text into a playable Match3LevelData, judges whether its layout can be played, and
 * converts a field to and from its saved form. LoadLevelFromText comes first, since the other
 * checks and ParseSavedField read the chip types, size and squares it fills in.
 * DropKindsWithoutPictures shortens the list of chip types, which CanEverOfferAMove and
 * ParseSavedField then consult. Bad data is mostly reported and replaced by something usable;
 * loading fails only when there is no document, no such level, no chip type or no cell. Squares
 * are indexed [column][row] with row 0 at the bottom.
 */
#include "match3/LevelData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/Geometry.h"
#include "core/DataFileReport.h"
#include "core/Log.h"
#include "core/Math.h"
#include "core/XmlAttributes.h"
#include "core/XmlDocument.h"
#include "match3/Chip.h"

namespace Match3Parts {

namespace {

// The longest level clock the game shows; a level file asking for more is brought down to it.
constexpr float kMaxLevelTime = 100000.0f;

// The key joins level and kind of problem, so a level reports each kind once even when the wording
// differs, as with several short rows.
void ReportLevel(const std::string& level, const std::string& what, const std::string& text) {
    Log::WriteErrorOnce("Match3Level", level + ":" + what, "levelnew.xml", "Level \"" + level + "\": " + text);
}

// A missing, empty or unreadable attribute gives the fallback without a report; a number outside
// lo..hi is reported and brought to the nearer bound.
float ReadBounded(const TiXmlElement* elem, const char* attribute, float fallback, float lo, float hi,
                  const std::string& level) {
    float value = fallback;
    std::string text;
    // "BGTime" and its kind may be there but empty: that is the default too.
    if (!ReadXmlStringAttribute(elem, text, attribute) || text.empty()) return fallback;
    if (!ReadXmlFloatAttribute(elem, value, attribute)) return fallback;
    if (value < lo || value > hi) {
        ReportLevel(level, attribute, std::string(attribute) + " out of range: " + text);
        value = std::clamp(value, lo, hi);
    }
    return value;
}

// The square of one level character; false for a character the level format does not have.
bool DecodeSquare(char c, LevelSquare& square) {
    square = LevelSquare();
    switch (c) {
        case '0': return true;
        case '*': square.bg = 2; return true;
        case '1':
        case 'V': square.bg = 1; square.content = LevelSquare::RANDOM_CHIP; return true;
        case '-': square.bg = 1; square.content = LevelSquare::RANDOM_CHIP; square.lock = Chip::LOCK; return true;
        case '+': square.bg = 1; square.content = LevelSquare::RANDOM_CHIP; square.lock = Chip::DOUBLE_LOCK; return true;
        case 'Z': square.bg = 1; square.content = LevelSquare::RANDOM_CHIP; square.lock = Chip::ICE; return true;
        case 'X': square.bg = 1; square.content = LevelSquare::RANDOM_CHIP; square.lock = Chip::DOUBLE_ICE; return true;
        default: break;
    }
    int special = 0;
    switch (c) {
        case 'M': special = Chip::DEBRIS; break;
        case 'L': special = Chip::LIGHT; break;
        case 'B': special = Chip::BOMB; break;
        case 'R': special = Chip::SWAP; break;
        case 'T': special = Chip::TIME_BONUS; break;
        case 'A': special = Chip::ARTEFACT_FIRST; break;
        default: return false;
    }
    square.bg = 1;
    square.content = LevelSquare::SPECIAL_CHIP;
    square.chipType = special;
    return true;
}

bool IsSpecialType(int type, int pieceCount) {
    if (type == Chip::DEBRIS || type == Chip::LIGHT || type == Chip::BOMB || type == Chip::SWAP ||
        type == Chip::TIME_BONUS) {
        return true;
    }
    // Artefact types count downwards from ARTEFACT_FIRST, so the third piece is ARTEFACT_FIRST - 2
    // and gives 2 here. A type above ARTEFACT_FIRST gives a negative number and is refused.
    const int piece = Chip::ARTEFACT_FIRST - type;
    return piece >= 0 && piece < std::min(pieceCount, Field::MAX_ARTEFACT_NUM);
}

// A saved number token: an optional "-" and at most nine digits, nothing else.
bool ParseToken(const std::string& token, int& value) {
    size_t start = token.size() > 0 && token[0] == '-' ? 1 : 0;
    // Nine digits are at most 999999999, which fits a 32-bit int, so atoi below cannot overflow. A
    // lone "-" fails here too, as nothing follows the sign.
    if (token.size() <= start || token.size() - start > 9) return false;
    for (size_t k = start; k < token.size(); ++k) {
        if (token[k] < '0' || token[k] > '9') return false;
    }
    value = std::atoi(token.c_str());
    return true;
}

}  // namespace

std::vector<int> ChipTypesFromText(const std::string& text, bool* dropped) {
    std::vector<int> types;
    if (dropped) *dropped = false;
    for (unsigned char c : text) {
        // "1" to "9" give types 0 to 8 and the capitals carry on from there: "A" is 65 - 56 = 9,
        // "B" is 10. "0" gives -8 and is dropped.
        const int type = c >= '1' && c <= '9' ? c - '1' : int(c) - 56;
        if (type < 0 || type >= Field::MAX_CHIP_TYPES) {
            if (dropped) *dropped = true;
            continue;
        }
        // Repeated characters are kept as repeated entries, and they count towards this limit.
        if (types.size() >= static_cast<size_t>(Field::MAX_CHIP_TYPES)) {
            if (dropped) *dropped = true;
            break;
        }
        types.push_back(type);
    }
    return types;
}

// The level is reset first, so after NoDocument or NoLevel it holds only defaults, while after
// NothingToPlay it keeps whatever had been read by then. Callers should go by the return value,
// not by the level's contents; failure may be null.
bool LoadLevelFromText(const std::string& text, const std::string& name, int pieceCount, Match3LevelData& level,
                       LevelFailure* failure) {
    LevelFailure unused = LevelFailure::None;
    LevelFailure& why = failure ? *failure : unused;
    why = LevelFailure::None;
    level = Match3LevelData();
    Xml::TiXmlDocument doc;
    if (!ParseXmlDocument(text, doc) || !doc.FirstChildElement()) {
        why = LevelFailure::NoDocument;
        ReportBrokenDataFile("levelnew.xml", XmlFailureText(text, doc));
        return false;
    }
    const TiXmlElement* elem = nullptr;
    for (const TiXmlElement* e = doc.FirstChildElement()->FirstChildElement("Level"); e;
         e = e->NextSiblingElement("Level")) {
        const char* levelName = e->Attribute("name");
        // The first level of that name wins; the null check comes first because a Level element
        // may have no name.
        if (levelName && name == levelName) {
            elem = e;
            break;
        }
    }
    if (!elem) {
        why = LevelFailure::NoLevel;
        AssertOnceAbout(elem != NULL, "Match3Level", name + ":missing", "no level \"" + name + "\" in levelnew.xml");
        return false;
    }

    level.name = name;
    level.time = ReadBounded(elem, "time", 0.0f, 0.0f, kMaxLevelTime, name);
    level.bgTime = ReadBounded(elem, "BGTime", 1000.0f, 0.0f, kMaxLevelTime, name);
    // Zero passes the range check above, yet a day must have a length, so it is replaced by the
    // default here.
    if (!(level.bgTime > 0.0f)) {
        ReportLevel(name, "BGTime", "the background's day has no length");
        level.bgTime = 1000.0f;
    }
    level.bgStartTime = ReadBounded(elem, "BGStartTime", 350.0f, 0.0f, kMaxLevelTime, name);
    level.sunInc4 = ReadBounded(elem, "sun_inc4", 0.0f, 0.0f, 1.0f, name);
    level.sunInc5 = ReadBounded(elem, "sun_inc5", 0.0f, 0.0f, 1.0f, name);
    level.sunInc6 = ReadBounded(elem, "sun_inc6", 0.0f, 0.0f, 1.0f, name);
    int alpha = 255;
    ReadXmlIntAttribute(elem, alpha, "alpha");
    level.alpha = std::clamp(alpha, 0, 255);
    ReadXmlStringAttribute(elem, level.chips, "chips");
    bool dropped = false;
    level.chipTypes = ChipTypesFromText(level.chips, &dropped);
    if (dropped) ReportLevel(name, "chips", "chips \"" + level.chips + "\" name types the field has no chips of");
    if (level.chipTypes.empty()) {
        ReportLevel(name, "nochips", "the level has no chip type");
        why = LevelFailure::NothingToPlay;
        return false;
    }

    std::vector<std::string> lines;
    for (const TiXmlElement* line = elem->FirstChildElement("Line"); line; line = line->NextSiblingElement("Line")) {
        // A Line without text still counts as an empty row; skipping it would move the other rows
        // out of place.
        lines.push_back(line->GetText() ? line->GetText() : "");
    }
    if (lines.size() > static_cast<size_t>(Field::HEIGHT)) {
        ReportLevel(name, "rows", "more than 11 rows; the lowest are left out");
        lines.resize(Field::HEIGHT);
    }
    level.rows = static_cast<int>(lines.size());
    // The first row alone sets the width: later rows are read only that far, and shorter ones
    // leave default squares at their right end.
    level.columns = lines.empty() ? 0 : static_cast<int>(std::min<size_t>(lines[0].size(), Field::WIDTH));
    if (!lines.empty() && lines[0].size() > static_cast<size_t>(Field::WIDTH)) {
        ReportLevel(name, "columns", "more than 11 columns; the rightmost are left out");
    }

    const int pieceLimit = std::clamp(pieceCount, 0, Field::MAX_ARTEFACT_NUM);
    bool anyCell = false;
    for (int k = 0; k < level.rows; ++k) {
        const std::string& line = lines[k];
        const int j = level.rows - 1 - k;
        if (line.size() < static_cast<size_t>(level.columns)) {
            ReportLevel(name, "short", "a row shorter than the first; its missing squares are left empty");
        }
        for (int i = 0; i < level.columns; ++i) {
            LevelSquare& square = level.squares[i][j];
            if (static_cast<size_t>(i) >= line.size()) continue;
            if (!DecodeSquare(line[i], square)) {
                AssertOnceAbout(false, "Match3Level", name + ":char" + line[i],
                                "level \"" + name + "\": no square is written \"" + line[i] + "\"");
                square = LevelSquare();
                continue;
            }
            if (square.content == LevelSquare::SPECIAL_CHIP && square.chipType == Chip::ARTEFACT_FIRST) {
                // Pieces are numbered in reading order, from the top row down and left to right.
                // With a limit of 2, the first two "A" squares become ARTEFACT_FIRST and
                // ARTEFACT_FIRST - 1, and a third becomes an ordinary random chip on the same
                // cell.
                if (level.pieces < pieceLimit) {
                    square.chipType = Chip::ARTEFACT_FIRST - level.pieces++;
                } else {
                    ReportLevel(name, "pieces", "more \"A\" squares than the artefact has pieces");
                    square.content = LevelSquare::RANDOM_CHIP;
                    square.chipType = 0;
                }
            }
            // Blocks and absent squares do not count, so a level made up of those alone is refused
            // below.
            anyCell = anyCell || square.bg == 1;
        }
    }
    if (!anyCell) {
        ReportLevel(name, "nocell", "the level has no cell to play on");
        why = LevelFailure::NothingToPlay;
        return false;
    }
    return true;
}

// Keeps the order of the remaining types and leaves the chips text as written. The list may end up
// empty, which is not treated as a failure here; the result is the number of entries removed.
int DropKindsWithoutPictures(Match3LevelData& level, const std::function<bool(int type)>& shown) {
    std::vector<int> kept;
    std::string unseen;
    for (int type : level.chipTypes) {
        if (shown(type)) {
            kept.push_back(type);
        } else {
            unseen += (unseen.empty() ? "" : ", ") + std::to_string(type);
        }
    }
    const int dropped = static_cast<int>(level.chipTypes.size() - kept.size());
    if (dropped > 0) {
        ReportLevel(level.name, "pictures", "chips \"" + level.chips + "\": no picture for the kinds " + unseen +
                                                 "; they are left out");
    }
    level.chipTypes = kept;
    return dropped;
}

// Judges the layout alone: it looks for two neighbouring squares where a swap could complete three
// in a row, whatever colours fall there, and takes no account of locks. In a single row, four
// cells are enough, since the first chip can move beside the third and fourth; three cells are
// not.
bool CanEverOfferAMove(const Match3LevelData& level) {
    if (level.chipTypes.size() < 2) {
        ReportLevel(level.name, "onekind", "fewer than two kinds of chips: no swap can ever make a line");
        return false;
    }
    auto inField = [&](int i, int j) { return i >= 0 && i < level.columns && j >= 0 && j < level.rows; };
    // A special chip leaves at the bottom of its column unless a block stands below it; a colour chip
    // may come after it.
    auto drains = [&](int i, int j) {
        // Only blocks stop the fall; absent squares below are passed over.
        for (int k = j - 1; k >= 0; --k) {
            if (level.squares[i][k].bg == 2) return false;
        }
        return true;
    };
    auto holdsColour = [&](int i, int j) {
        // The bounds test must come first, because lineThrough asks about squares up to two steps
        // outside the field.
        if (!inField(i, j) || level.squares[i][j].bg != 1) return false;
        const LevelSquare& sq = level.squares[i][j];
        return sq.content == LevelSquare::RANDOM_CHIP || (sq.content == LevelSquare::SPECIAL_CHIP && drains(i, j));
    };
    // A chip arriving at (i, j) from (fromI, fromJ) completes a line with two others.
    auto lineThrough = [&](int i, int j, int fromI, int fromJ) {
        // The square the chip came from cannot count, as the swap has just put a different chip
        // there.
        auto other = [&](int x, int y) { return (x != fromI || y != fromJ) && holdsColour(x, y); };
        for (const Point& d : {Point(1, 0), Point(0, 1)}) {
            // The arriving chip may be the last, the middle or the first of the three, so each
            // direction needs three tests.
            if (other(i - 2 * d.x, j - 2 * d.y) && other(i - d.x, j - d.y)) return true;
            if (other(i - d.x, j - d.y) && other(i + d.x, j + d.y)) return true;
            if (other(i + d.x, j + d.y) && other(i + 2 * d.x, j + 2 * d.y)) return true;
        }
        return false;
    };
    for (int i = 0; i < level.columns; ++i) {
        for (int j = 0; j < level.rows; ++j) {
            if (!holdsColour(i, j)) continue;
            // Looking only right and up meets each neighbouring pair once; the swap is then tried
            // from both ends.
            for (const Point& d : {Point(1, 0), Point(0, 1)}) {
                const int i2 = i + d.x, j2 = j + d.y;
                if (!holdsColour(i2, j2)) continue;
                if (lineThrough(i2, j2, i, j) || lineThrough(i, j, i2, j2)) return true;
            }
        }
    }
    ReportLevel(level.name, "nomove", "the field has no place where a swap could ever make a line");
    return false;
}

// Each row is a string of tokens split by "|", with rows[0] the bottom row. Squares outside the
// level keep their defaults, and tokens beyond the level's width are ignored. The result counts
// the squares whose token was missing or unusable, so 0 means that every square of the level was
// read.
int ParseSavedField(const std::vector<std::string>& rows, const Match3LevelData& level, int pieceCount,
                    SavedSquare field[Field::WIDTH][Field::HEIGHT]) {
    int broken = 0;
    for (int i = 0; i < Field::WIDTH; ++i) {
        for (int j = 0; j < Field::HEIGHT; ++j) field[i][j] = SavedSquare();
    }
    for (int j = 0; j < level.rows && j < Field::HEIGHT; ++j) {
        // A row that is not there is read as an empty one, so each of its squares counts as
        // missing.
        const std::string line = static_cast<size_t>(j) < rows.size() ? rows[j] : std::string();
        size_t pos = 0;
        for (int i = 0; i < level.columns && i < Field::WIDTH; ++i) {
            SavedSquare& square = field[i][j];
            // Whatever the token, the level's own square stands there if the token cannot be used.
            const int levelBg = level.squares[i][j].bg;
            square.kind = levelBg == 1 ? SavedSquare::EMPTY_CELL : levelBg == 2 ? SavedSquare::BLOCK
                                                                                 : SavedSquare::NO_SQUARE;
            if (pos >= line.size()) {
                Assert(pos < line.length());
                ++broken;
                Log::WriteErrorOnce("SavedField", "missing", "GameInfo.xml", "The saved field misses squares");
                continue;
            }
            const size_t bar = line.find('|', pos);
            const std::string token = line.substr(pos, bar == std::string::npos ? std::string::npos : bar - pos);
            // Without a further bar the position goes to the end of the line, which makes the
            // remaining squares of the row count as missing.
            pos = bar == std::string::npos ? line.size() : bar + 1;
            int value = 0;
            if (token == "E") {
                square.kind = SavedSquare::EMPTY_CELL;
            } else if (token == "B") {
                square.kind = SavedSquare::BLOCK;
            } else if (token == "V") {
                square.kind = SavedSquare::NO_SQUARE;
            } else if (ParseToken(token, value) &&
                       (value < 0 ? IsSpecialType(value, pieceCount)
                                  : value / 20 <= Chip::DOUBLE_ICE &&
                                        std::find(level.chipTypes.begin(), level.chipTypes.end(), value % 20) !=
                                            level.chipTypes.end())) {
                square.kind = SavedSquare::CHIP;
                square.chipType = value < 0 ? value : value % 20;
                square.lock = value < 0 ? 0 : value / 20;
            } else {
                ++broken;
                Log::WriteErrorOnce("SavedField", "token", "GameInfo.xml",
                                    "The saved field holds a square the level cannot have: \"" + token + "\"");
            }
        }
    }
    return broken;
}

// The reverse of the reading above, without the bar: type 3 with lock 2 gives 3 + 40, "43". A
// special chip is written as its bare negative type, so a lock on it is not kept.
std::string SavedToken(const SavedSquare& square) {
    switch (square.kind) {
        case SavedSquare::EMPTY_CELL: return "E";
        case SavedSquare::BLOCK: return "B";
        case SavedSquare::CHIP:
            return std::to_string(square.chipType < 0 ? square.chipType : square.chipType + 20 * square.lock);
        default: return "V";
    }
}

float SavedFloat(const std::string& text, float fallback) {
    float value = 0.0f;
    // The finite check keeps an infinity or NaN in the saved text from getting into later
    // arithmetic; both give the fallback, like text that is no number.
    if (!ScanFloat(text.c_str(), value) || !std::isfinite(value)) return fallback;
    return value;
}

}  // namespace Match3Parts
