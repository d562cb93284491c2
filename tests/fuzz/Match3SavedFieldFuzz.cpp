// The saved field of a running level as the player's record keeps it: rows of "|"-ended tokens, checked
// against a level of every square kind; the saved numbers read beside it.
// Seeds: (none in the game folder: a saved field is written into the seed folder at start)
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "match3/LevelData.h"

namespace {

const char kLevel[] =
    "<Levels><Level name=\"L\" time=\"100\" chips=\"12345\" sun_inc4=\"1\" sun_inc5=\"1\" sun_inc6=\"1\" alpha=\"255\">"
    "<Line>01*1VMLBRTA</Line><Line>1-+ZX111111</Line><Line>AAAAAAAAAAA</Line><Line>11111111111</Line>"
    "<Line>11111111111</Line><Line>11111111111</Line><Line>11111111111</Line><Line>11111111111</Line>"
    "<Line>11111111111</Line><Line>11111111111</Line><Line>11111111111</Line></Level></Levels>";

}  // namespace

// A field of every token kind: colours with each lock, specials, pieces, empty cells, blocks and no square.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (fuzz::SeedDir().empty()) return 0;
    std::ofstream seed(fuzz::SeedDir() + "/saved_field.txt");
    for (int j = 0; j < Field::HEIGHT; ++j) {
        for (int i = 0; i < Field::WIDTH; ++i) {
            static const char* const kTokens[] = {"0", "21", "42", "63", "84", "-1", "-3", "-4", "-5", "-6", "-10", "-11", "E", "B", "V"};
            seed << kTokens[(i + 3 * j) % 15] << "|";
        }
        seed << "\n";
    }
    seed << "12.5\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    static Match3Parts::Match3LevelData level;
    static const bool loaded = Match3Parts::LoadLevelFromText(kLevel, "L", 12, level);
    if (!loaded) __builtin_trap();
    std::vector<std::string> rows;
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line) && rows.size() < 16;) {
        rows.push_back(line);
        Match3Parts::SavedFloat(line, 0.0f);
    }
    Match3Parts::SavedSquare field[Field::WIDTH][Field::HEIGHT];
    const int pieceCount = size ? data[size - 1] % 24 : 0;
    Match3Parts::ParseSavedField(rows, level, pieceCount, field);
    fuzz::EndInput();
    return 0;
}
