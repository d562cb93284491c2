#pragma once

#include <string>
#include <vector>

// The main menu and the scene behind it: the menu's frames, logo and buttons (their captions lettered with the
// game's faces), the sea world with its boats, people, gulls, flags, trees and clouds, the sky the view climbs
// through, and the Pantheon with its seven stones (their symbols, inlays, fragments, light masks and rays) with the
// altar menu's caption and button. Every picture goes below <texturesFolder>/MainMenu; the names are those below
// "textures".
std::vector<std::string> MenuPictureNames();

// Paints them all, then lists them in listPath (the build's proof that they are there). With a preview folder,
// the menu at sea and the Pantheon are also laid together there as the game first shows them
// (menu_preview.png, pantheon_preview.png), for the painter's eye. False, with a message, on any failure.
bool WriteMenuPictures(const std::string& texturesFolder, const std::string& facesFolder, const std::string& listPath,
                       const std::string& previewFolder = "");
