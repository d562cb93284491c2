#pragma once

#include <string>
#include <vector>

#include "core/Color.h"

// One word of a text.
struct TextSegment {
    bool ownFont = false;     // its font name is not empty
    bool ownColour = false;   // it stood inside a tag
    bool isProperty = false;  // it stood between two "#" and names a GUI property
    std::string str;          // without spaces; a property word without its "#"
    std::string font;
    Color colour{255, 255, 255, 255};
};

// The font and colour the last opening tag left behind: an empty "{A}" takes them.
struct TagState {
    std::string font;
    Color colour{255, 200, 30, 255};

    // The one state all texts of the game share.
    static TagState& Shared();
};

// The words of one paragraph written in the text markup:
//   {A font="name" color="r,g,b,a"} ... {/A}   a run in another font or colour
//   #Word#                                      the GUI property Word (a word that begins
//                                               with "#" is always one, "#Wordx" too)
// Words are separated by spaces; a "#" ends the word it is in. A tag that is
// not closed, or holds something unknown, ends at its "}" or at the text's end.
std::vector<TextSegment> ParseMarkup(const std::string& text, TagState& tags);
