// The scene elements of the main menu's background, read from the "MainMenuFon" section of the input (as the
// menu and the altar read them), stepped through some frames with a storm, drawn, and hit-tested all over.
// Seeds: MenuEffect.xml
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/Xml.h"
#include "fx/PlaneRain.h"
#include "levels/MenuEffectFile.h"
#include "map/FonBoat.h"
#include "map/FonLight.h"
#include "map/FonShore.h"
#include "map/FonSky.h"
#include "map/FonStone.h"
#include "map/FonToolTip.h"
#include "ui/ToolTip.h"

namespace {

// A null section gives null back, so an input without "MainMenuFon" takes the same path as one
// that has the section but lacks the named element: the caller gets null either way.
const Xml::TiXmlElement* Outer(const Xml::TiXmlElement* section, const char* name) {
    return section ? section->FirstChildElement(name) : nullptr;
}

}  // namespace

// Everything is read from one section first and run afterwards, since the intro stones and energy
// flashes are made out of the lists just read. The inner block ends before EndInput, so the
// elements are destroyed before the input is closed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Start();
    fuzz::LoadGameResources();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Levels::MenuEffectFile file = Levels::MenuEffectFile::FromText(text, "fuzz.xml");
    const Xml::TiXmlElement* section = file.Section("MainMenuFon");
    {
        std::vector<FonStone> stones;
        std::vector<FonBoat> boats;
        std::vector<FonThunder> thunders;
        std::vector<FonWave> waves, stormWaves;
        std::vector<FonFlag> flags;
        std::vector<FonGull> gulls;
        std::vector<FonHuman> humans;
        std::vector<FonTree> trees;
        std::vector<FonBlind> blinds;
        std::vector<FonLightMask> masks;
        std::vector<FonCloud> clouds, back, pantheon, menu;
        std::vector<FonStormCloud> stormClouds;
        std::vector<FonSkyBetween> skyPieces;
        std::vector<FonRay> rays, menuRays;
        std::vector<FonKeyStone> keyStones;
        std::vector<std::unique_ptr<FonToolTip>> spots;
        FonAltarPlane plane;
        FonStone::ReadAll(Outer(section, "Stone"), stones);
        FonBoat::ReadAll(Outer(section, "Boat"), boats);
        FonThunder::ReadAll(Outer(section, "Thunders"), thunders);
        // The same "Volna" element is passed twice; the second argument alone tells the two reads
        // apart, one for the calm waves and one for the storm's.
        FonWave::ReadAll(Outer(section, "Volna"), "Volna", waves);
        FonWave::ReadAll(Outer(section, "Volna"), "VolnaStorm", stormWaves);
        FonFlag::ReadAll(Outer(section, "Flags"), flags);
        FonGull::ReadAll(Outer(section, "Gull"), gulls);
        FonHuman::ReadAll(Outer(section, "Human"), humans);
        FonTree::ReadAll(Outer(section, "Trees"), trees);
        FonBlind::ReadAll(Outer(section, "Blinds"), blinds);
        FonLightMask::ReadAll(Outer(section, "LightMask"), masks);
        // One call fills four lists, so their order in the arguments matters: the lists share a
        // type, and the compiler would not notice a swap.
        FonCloud::ReadAll(Outer(section, "Clouds"), clouds, back, pantheon, menu);
        FonStormCloud::ReadAll(Outer(section, "CloudsStormNew"), stormClouds);
        FonSkyBetween::ReadAll(Outer(section, "SkyBetweens"), skyPieces);
        FonRay::ReadAll(Outer(section, "Rays"), rays, menuRays);
        FonKeyStone::ReadAll(Outer(section, "FlashStone"), keyStones);
        FonToolTip::ReadAll(Outer(section, "SlotToolTips"), spots);
        // Read is a member and gets no null, unlike the ReadAll calls above; without an
        // "AltarPlane" element the plane stays as constructed.
        if (const Xml::TiXmlElement* p = Outer(section, "AltarPlane")) plane.Read(p);
        std::vector<FonIntroStone> intro;
        // Made after the stones are read and before the first of them is set crumbling, so that
        // each intro stone is constructed from a stone in its state as read.
        for (const FonStone& stone : stones) intro.emplace_back(stone, -0.1f);
        std::vector<std::unique_ptr<FonEnergyFlash>> flashes;
        // At most seven flashes, with indices 0 to 6: ten key stones give seven, three give three
        // and none gives none.
        for (size_t i = 0; i < keyStones.size() && i < 7; ++i)
            flashes.push_back(std::make_unique<FonEnergyFlash>(keyStones[i].colour, static_cast<int>(i),
                                                               keyStones[i].keys, 285.0f, 539.0f));
        // The input may define no stones, and indexing an empty vector is undefined. Crumbling is
        // started on the first stone alone, so the others run through the same calls without it.
        if (!stones.empty()) stones[0].StartCrumble();
        // This rain object is not local to the block and outlives the run, so the value set here
        // has to be put back at the end.
        ThePlaneRain()._intensity = 0.5f;
        // Eight steps of 0.07 make 0.56 in all for the elements given dt. Thunders and rays step
        // by 1.0 and reach 8, flashes step by 0.3 and reach 2.4, so longer timings are covered
        // without more frames.
        for (int frame = 0; frame < 8; ++frame) {
            const float dt = 0.07f;
            for (FonStone& s : stones) {
                // Set again in each frame, so that Update starts with the flag on, whatever the
                // frame before left in it.
                s.symbolFading = true;
                s.Update(dt);
                s.UpdateSymbolFade(dt);
                s.Draw();
                s.DrawSymbol();
                s.DrawFragments();
                // The pointer runs down the diagonal from (0, 0) in frame 0 to (700, 525) in frame
                // 7.
                s.MouseMove(Point(frame * 100, frame * 75), false);
            }
            for (FonIntroStone& s : intro) {
                s.Update(dt);
                s.Draw();
            }
            for (FonBoat& b : boats) {
                b.Update(dt);
                b.DrawMirror(0.5f);
                b.Draw(0.5f);
            }
            for (FonThunder& t : thunders) {
                t.Update(1.0f);
                t.Draw();
            }
            for (FonWave& w : waves) {
                w.Update(dt);
                w.Draw();
            }
            for (FonFlag& f : flags) {
                f.Update(dt);
                f.Draw(Color(200, 180, 160));
            }
            for (FonGull& g : gulls) {
                g.Update(dt);
                g.Draw();
            }
            for (FonHuman& h : humans) {
                h.Update(dt);
                h.Draw();
            }
            for (FonTree& t : trees) {
                t.Update(dt);
                t.Draw();
            }
            for (FonBlind& b : blinds) {
                b.Update(dt);
                b.Draw();
            }
            for (FonLightMask& m : masks) {
                m.Update(dt);
                m.Draw();
            }
            for (FonCloud& c : clouds) {
                // Off in frames 0 to 3 and on in frames 4 to 7, so the clouds meet the change to a
                // storm halfway through, with four steps on either side.
                c.storming = frame > 3;
                c.Step(dt);
                c.Draw(0.5f, 1.0f);
            }
            for (FonStormCloud& c : stormClouds) {
                c.Update(dt);
                c.Draw();
            }
            for (FonSkyBetween& s : skyPieces) {
                s.Turn(dt);
                // The second argument goes from 0 in frame 0 to -2100 in frame 7, so the pieces
                // are drawn at widely spread offsets.
                s.Draw(0, -frame * 300);
            }
            for (FonRay& r : rays) {
                r.Show(0.0f);
                r.Update(1.0f);
                r.Draw();
            }
            for (auto& f : flashes) {
                f->Update(0.3f);
                f->Draw(-1);
            }
            // Takes the whole list, so it is called once per frame and ahead of the loop: each
            // spot is then updated after the pointer has moved.
            FonToolTip::MouseMoveAll(spots, Point(frame * 100, frame * 75));
            for (auto& spot : spots) {
                spot->Update(dt);
                spot->Draw();
            }
        }
        // The process goes on to the next input with the same rain object, which would otherwise
        // start with the 0.5 set above.
        ThePlaneRain()._intensity = 0.0f;
    }
    fuzz::EndInput();
    return 0;
}
