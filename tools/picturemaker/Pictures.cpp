/*
 * Paints cursors, buttons, screen borders and the first screen's background in code, and is the
 * front door to the painters of the other picture families. GamePictureNames gives the sorted file
 * names, and PaintPicture turns one name into a canvas that the caller owns. Both use the table in
 * Painters, which ties a name to a function, and then the families' own lists and painters. The
 * painters here lay shapes from back to front, so the order of their Fill calls decides what
 * shows.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "../OutputList.h"
#include "ArtefactPictures.h"
#include "ControlPictures.h"
#include "CountryPictures.h"
#include "CountryScenes.h"
#include "CutscenePictures.h"
#include "EffectPictures.h"
#include "FieldPictures.h"
#include "FrontEndPictures.h"
#include "HelpPictures.h"
#include "GodPictures.h"
#include "IconPicture.h"
#include "LevelPictures.h"
#include "MapPictures.h"
#include "Match3Pictures.h"
#include "Materials.h"
#include "MoviePictures.h"
#include "ScrollPictures.h"
#include "Shapes.h"
#include "TransitionPictures.h"
#include "WindowPictures.h"

namespace {

using Picture = std::unique_ptr<Canvas>;

// The arrow, its point in the top-left corner at (1, 1).
Picture NormalCursor() {
    auto c = std::make_unique<Canvas>(32, 32);
    // The dark arrow goes down first; the lighter one after it is drawn smaller, and what it
    // leaves uncovered is the outline.
    c->Fill(Polygon({0.2f, 0.2f, 0.2f, 24.5f, 6.2f, 19.0f, 10.2f, 28.0f, 14.6f, 26.2f, 10.6f, 17.4f, 18.4f, 17.4f}),
            Hex(0x2A1606));
    c->Fill(Polygon({1.6f, 3.4f, 1.6f, 21.2f, 6.6f, 16.6f, 11.0f, 26.0f, 12.8f, 25.2f, 8.6f, 16.0f, 15.2f, 16.0f}),
            Vertical(1, 26, Hex(0xFFF4C0), Hex(0xD89A30)));
    return c;
}

// A pointing hand whose finger tip is at (tipX, tipY); pressed, the finger bends a little.
Picture HandCursor(float tipX, float tipY, bool pressed) {
    // With the tips used in Painters, pressing moves the finger tip from y 0 down to 1 while the
    // palm's top rises from 12 to 11. The visible finger so shortens from 12 to 10 pixels, which
    // reads as a bend.
    auto c = std::make_unique<Canvas>(32, 32);
    float fingerLeft = tipX - 2.5f, fingerTop = tipY, fingerHeight = pressed ? 13.0f : 15.0f;
    float palmTop = tipY + (pressed ? 10.0f : 12.0f);
    // A rounded box: left, top, width, height and corner radius. The parts are kept in a table
    // because they are gone through twice.
    struct Part {
        float x, y, w, h, r;
    };
    // The finger's extra 2 pixels of height push it 5 pixels into the palm in both states, so no
    // gap opens between them. The palm's height is 31 - palmTop, which keeps its lower edge at 31
    // wherever the tip is.
    const Part parts[] = {
        {fingerLeft, fingerTop, 5.0f, fingerHeight + 2.0f, 2.5f},  // index finger
        {tipX + 2.6f, palmTop - 2.0f, 4.0f, 8.0f, 2.0f},            // the other fingers
        {tipX + 6.4f, palmTop - 1.0f, 4.0f, 8.0f, 2.0f},
        {tipX + 10.0f, palmTop + 0.5f, 3.6f, 7.0f, 1.8f},
        {tipX - 7.0f, palmTop + 3.0f, 7.0f, 4.0f, 2.0f},            // thumb
        {tipX - 3.5f, palmTop, 17.0f, 31.0f - palmTop, 4.0f},       // palm
    };
    // All outlines are painted before any inside. In a single loop, the outline of a later part
    // would cut a dark line across its neighbour instead of going round the whole hand.
    for (const Part& p : parts) c->Fill(Grown(RoundRect(p.x, p.y, p.w, p.h, p.r), 1.2f), Hex(0x2A1606));
    for (const Part& p : parts) {
        // The gradient spans the whole picture, not the single part, so the colours meet where
        // parts overlap and the hand looks like one piece.
        c->Fill(RoundRect(p.x, p.y, p.w, p.h, p.r), Vertical(0, 31, Hex(0xFFF8E0), Hex(0xE8C890)));
    }
    return c;
}

// A plate button; the game writes its caption over it.
Picture Button(Rgba top, Rgba bottom, Rgba rim, Rgba shine, float w = 200, float h = 56) {
    // Each inset shape takes its inset off the radius too, which keeps the rim equally wide round
    // the corners. A height of 40 gives radii 10, 7, 5 and 3.5; the height must stay above 26, or
    // the innermost radius, h / 4 - 6.5, is no longer positive.
    const float r = h / 4;
    auto c = std::make_unique<Canvas>(int(w), int(h));
    c->Fill(RoundRect(0, 0, w, h, r), rim);
    c->Fill(RoundRect(3, 3, w - 6, h - 6, r - 3), Vertical(3, h - 3, top, bottom));
    c->Fill(Ring(RoundRect(5, 5, w - 10, h - 10, r - 5), RoundRect(6.5f, 6.5f, w - 13, h - 13, r - 6.5f)), shine);
    return c;
}

// A fluted bronze column: the border beside a 4:3 picture on a wide screen.
Picture WideBorder() {
    auto c = std::make_unique<Canvas>(128, 600, Hex(0x1E120A));
    c->Fill(Polygon({16, 0, 112, 0, 112, 600, 16, 600}), [](float x, float) {
        // Six cosine waves over the shaft's 96 pixels make flutes 16 pixels wide, with ridges at x
        // 16, 32 and so on and grooves at 24, 40 and so on. The blend below runs from 0.35 in a
        // groove to 0.85 on a ridge.
        float flute = 0.5f + 0.5f * std::cos((x - 16) / 96.0f * 6.2831853f * 6);
        return Mix(Hex(0x5A3A1C), Hex(0xC8924A), 0.35f + 0.5f * flute);
    });
    // The head and foot blocks, each 40 high, end flush with the picture at 0 and 600. They come
    // after the shaft because they cover its ends and stand out 10 pixels on both sides.
    for (float y : {0.0f, 560.0f}) {
        c->Fill(RoundRect(6, y, 116, 40, 6), Vertical(y, y + 40, Hex(0xE0B060), Hex(0x6A4420)));
    }
    return c;
}

// The darker border shown while the splash pictures run.
Picture SplashBorder() {
    auto c = std::make_unique<Canvas>(128, 600);
    c->Fill(Everywhere(), [](float x, float y) {
        float grain = 0.04f * std::sin(x * 0.7f + y * 0.13f);
        // The blend grows to the right and stays between 0.26 and 0.74 even with the grain added,
        // so neither end colour is reached.
        return Mix(Hex(0x0C0A08), Hex(0x2A2218), 0.3f + grain + 0.4f * (x / 128.0f));
    });
    return c;
}

// Dusk over a temple: the first screen's background.
Picture StartBackground() {
    auto c = std::make_unique<Canvas>(800, 600);
    c->Fill(Everywhere(), [](float, float y) {
        // Both halves give the same violet at y 300, so no seam shows. The lower blend reaches
        // full orange at 470; the rows beneath are hidden by the ground, which starts at 465.
        if (y < 300) return Mix(Hex(0x101C3C), Hex(0x5A4A7A), y / 300.0f);
        return Mix(Hex(0x5A4A7A), Hex(0xF0A050), (y - 300) / 170.0f);
    });
    c->Fill(Circle(560, 400, 110), [](float x, float y) {
        float d = std::sqrt((x - 560) * (x - 560) + (y - 400) * (y - 400)) / 110.0f;
        Rgba glow = Hex(0xFFD890);
        // The square makes the glow fade to nothing exactly at the circle's rim, so no edge is
        // seen. At the sun's own rim, 52 of 110 out, the alpha is about 0.15; the stronger middle
        // lies under the sun.
        glow.a = 0.55f * (1 - d) * (1 - d);
        return glow;
    });
    c->Fill(Circle(560, 400, 52), Vertical(348, 452, Hex(0xFFF6D0), Hex(0xFFB850)));
    // The hills come after the sun and hide its lower part: at x 560 their ridge is at about y
    // 428, while the disc reaches down to 452.
    c->Fill(Polygon({0, 470, 0, 420, 120, 395, 260, 430, 420, 385, 600, 440, 720, 410, 800, 430, 800, 470}),
            Hex(0x3A2640));
    c->Fill(Polygon({0, 600, 0, 465, 800, 465, 800, 600}), Vertical(465, 600, Hex(0x3A2414), Hex(0x140C06)));
    // The temple: steps, columns, beam and pediment.
    const Rgba stone = Hex(0x24162A);
    // The lowest step ends at 470, 5 pixels below the ground's upper edge, so no sky shows under
    // the temple.
    c->Fill(Polygon({60, 470, 60, 456, 340, 456, 340, 470}), stone);
    c->Fill(Polygon({72, 458, 72, 446, 328, 446, 328, 458}), stone);
    for (int i = 0; i < 6; ++i) {
        float x = 88 + i * 44.0f;
        // The columns run 2 pixels into the upper step and 4 into the beam. As all parts share one
        // flat colour, the overlaps are invisible and close the joints.
        c->Fill(Polygon({x, 448, x, 330, x + 20, 330, x + 20, 448}), stone);
    }
    c->Fill(Polygon({72, 334, 72, 312, 328, 312, 328, 334}), stone);
    c->Fill(Polygon({64, 314, 200, 262, 336, 314}), stone);
    return c;
}

// File name to painter, built on the first call and kept. Storing functions lets the names be
// listed without painting anything; a lambda wraps each painter that needs arguments. Keys are
// matched exactly, extension included, and a name entered twice would keep just one of its
// painters.
const std::map<std::string, std::function<Picture()>>& Painters() {
    static const std::map<std::string, std::function<Picture()>> painters = {
        {"cur_normal.png", NormalCursor},
        {"cur_active.png", [] { return HandCursor(12, 0, false); }},
        {"cur_press.png", [] { return HandCursor(13, 1, true); }},
        {"wide_left.png", WideBorder},
        {"widep_left.jpg", SplashBorder},
        {"start_background.png", StartBackground},
        {"button_normal.png", [] { return Button(Hex(0xB07A3A), Hex(0x6A4218), Hex(0x3A2208), Hex(0xF0C880, 0.5f)); }},
        {"button_active.png", [] { return Button(Hex(0xE8B45A), Hex(0x9A6424), Hex(0x4A2C0A), Hex(0xFFF0B0, 0.7f)); }},
        {"button_press.png", [] { return Button(Hex(0x6A4218), Hex(0xA87236), Hex(0x2A1604), Hex(0xC89858, 0.4f)); }},
        {"button_deactive.png", [] { return Button(Hex(0x9A9A9A), Hex(0x5A5A5A), Hex(0x2A2A2A), Hex(0xD0D0D0, 0.4f)); }},
        {"small_button_normal.png",
         [] { return Button(Hex(0xB07A3A), Hex(0x6A4218), Hex(0x3A2208), Hex(0xF0C880, 0.5f), 120, 40); }},
        {"small_button_active.png",
         [] { return Button(Hex(0xE8B45A), Hex(0x9A6424), Hex(0x4A2C0A), Hex(0xFFF0B0, 0.7f), 120, 40); }},
        {"small_button_press.png",
         [] { return Button(Hex(0x6A4218), Hex(0xA87236), Hex(0x2A1604), Hex(0xC89858, 0.4f), 120, 40); }},
        {"small_button_deactive.png",
         [] { return Button(Hex(0x9A9A9A), Hex(0x5A5A5A), Hex(0x2A2A2A), Hex(0xD0D0D0, 0.4f), 120, 40); }},
        {"cross_background.png", CrossBackground},
        {"cross_big_cycle.png", CrossBigRing},
        {"cross_middle_cycle.png", CrossMiddleDisc},
        {"start_cross_background.png", StartCrossBackground},
        {"start_cross_big_cycle.png", StartCrossBigRing},
        {"start_cross_middle_cycle.png", StartCrossMiddleDisc},
        {"checkbox_on.png", CheckBoxOn},
        {"checkbox_off.png", CheckBoxOff},
        {"slider_inactive.png", SliderTrack},
        {"slider_active.png", SliderFill},
        {"slider_handle.png", SliderHandle},
        {"panel.png", GalleryPanel},
        {"menu_window.png", [] { return FramedParchment(560, 460); }},
        {"ramka_left.png", [] { return FramePiece(FrameSide::Left); }},
        {"ramka_right.png", [] { return FramePiece(FrameSide::Right); }},
        {"ramka_up.png", [] { return FramePiece(FrameSide::Up); }},
        {"ramka_down.png", [] { return FramePiece(FrameSide::Down); }},
        {"country_icons.png", CountryIcons},
        {"lock.png", LockStrip},
        {"small_backgrounds.png", [] { return SmallBackgrounds(false); }},
        {"small_backgrounds_active.png", [] { return SmallBackgrounds(true); }},
        {"hint_window.png", HintWindow},
        {"hint_window_shade.png", HintWindowShade},
        {"artefact_tooltip.png", ArtefactTooltip},
        {"arrow.png", TipArrow},
        {"arrow_small.png", TrailArrow},
        {"ok_normal.png", [] { return OkPlate(PlateState::Normal); }},
        {"ok_active.png", [] { return OkPlate(PlateState::Active); }},
        {"ok_pressed.png", [] { return OkPlate(PlateState::Pressed); }},
        {"map_top_papper.png", [] { return ScrollRoll(RollEnd::Top); }},
        {"map_bottom_papper.png", [] { return ScrollRoll(RollEnd::Bottom); }},
        {"map_papper.png", ScrollPaper},
        {"map_papper_small.png", ScrollPaperEdge},
        {"roll_shade_top.png", [] { return RollShade(RollEnd::Top); }},
        {"roll_shade_bottom.png", [] { return RollShade(RollEnd::Bottom); }},
        {"scroll_picture.png", ScrollPicture},
        {"credits_papper.png", CreditsPaper},
        {"credits_papper_small.png", CreditsPaperRolled},
        {"credits_top_shade.png", [] { return CreditsShade(RollEnd::Top); }},
        {"credits_bottom_shade.png", [] { return CreditsShade(RollEnd::Bottom); }},
        {"credits_all_shade.png", CreditsRollShade},
        {"credits_maker_logo.png", MakerEmblem},
        {"credits_studio_logo.png", StudioEmblem},
        {"icon_16.png", [] { return GameIcon(16); }},
        {"icon_32.png", [] { return GameIcon(32); }},
        {"icon_48.png", [] { return GameIcon(48); }},
        {"icon_64.png", [] { return GameIcon(64); }},
        {"icon_128.png", [] { return GameIcon(128); }},
        {"icon_256.png", [] { return GameIcon(256); }},
        {"movie_sky.png", MovieSky},
        {"movie_sun.png", MovieSun},
        {"movie_frame.png", MovieFrame},
        {"movie_gulls.png", MovieGulls},
        {"movie_sparkle.png", MovieSparkle},
        {"artefact_light.png", ArtefactLight},
        {"artefact_back.png", [] { return ArtefactBack(false); }},
        {"artefact_back_done.png", [] { return ArtefactBack(true); }},
        {"artefact_tick.png", ArtefactTick},
        {"artefact_cell.png", [] { return ArtefactCell(true); }},
        {"artefact_cell_off.png", [] { return ArtefactCell(false); }},
        {"artefact_tick_placed.png", ArtefactTickPlaced},
    };
    return painters;
}

}  // namespace

// The names of this table and of ten other families in one sorted list. Duplicates are not
// removed, and a family added here needs its call in PaintPicture as well, or its names are listed
// but cannot be painted.
std::vector<std::string> GamePictureNames() {
    std::vector<std::string> names = NamesOf(Painters());
    for (const std::vector<std::string>& more :
         {LevelPictureNames(), Match3PictureNames(), FieldPictureNames(), EffectPictureNames(), GodPictureNames(),
          FrontEndPictureNames(), CountrySceneNames(), MapPictureNames(), HelpPictureNames(),
          CutscenePictureNames()})
        names.insert(names.end(), more.begin(), more.end());
    std::sort(names.begin(), names.end());
    return names;
}

// Asks one family after another; a null result means the name was not taken, and the next is
// tried. If two families knew the same name, the earlier one would win, so the order matters.
std::unique_ptr<Canvas> PaintPicture(const std::string& name) {
    if (std::unique_ptr<Canvas> level = PaintLevelPicture(name)) return level;
    auto it = Painters().find(name);
    // Runs the painter afresh at each call; nothing is cached, so the caller may change the canvas
    // it gets.
    if (it != Painters().end()) return it->second();
    if (Picture match3 = PaintMatch3Picture(name)) return match3;
    if (Picture field = PaintFieldPicture(name)) return field;
    if (Picture god = PaintGodPicture(name)) return god;
    if (Picture front = PaintFrontEndPicture(name)) return front;
    if (Picture help = PaintHelpPicture(name)) return help;
    if (Picture scene = PaintCountryScene(name)) return scene;
    if (Picture map = PaintMapPicture(name)) return map;
    if (Picture cut = PaintCutscenePicture(name)) return cut;
    // The last family asked, so its answer is passed on unchecked, also for a name that no family
    // knows.
    return PaintEffectPicture(name);
}
