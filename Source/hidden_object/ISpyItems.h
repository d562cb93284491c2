#pragma once

#include <map>
#include <string>
#include <vector>

class ISpyArtefactsAssembling;
class ISpyConstants;
class ISpyEffects;
class ISpyItem;
class ISpyItemCommon;
class ISpyPictures;

// The items of one level: every picture that is neither a region nor an effect anchor, kept by object id
// and walked in that (byte-wise) order. The list links the artefact pieces to the assembling row, so that a
// found piece knows where to fly, hides the pieces the player found on an earlier visit, picks the piece a
// hint points at, runs and draws the pieces in flight, and keeps the five pieces of the training artefact
// (constant "TrainArtefactId") apart for the tutorial, which leaves only its first piece clickable.
//
// Failure: a repeated object id keeps the first item; a training piece numbered outside 0..4 or given twice
// is not a training piece; a name GetItem does not know gives null. Each is reported once per cause.
class ISpyItems {
public:
    ISpyItems(const ISpyItemCommon* common, ISpyPictures* pictures, ISpyEffects* effects,
              const ISpyConstants* constants);
    ISpyItems(const ISpyItems&) = delete;
    ISpyItems& operator=(const ISpyItems&) = delete;
    ~ISpyItems();

    // Null (reported) for a name that is not there.
    ISpyItem* GetItem(const std::string& name) const;
    void SetEffects(ISpyEffects* effects);
    // Once, after the row is made: every piece gets its target and turns about its own centre; pieces found
    // before start hidden and the row shows them as found.
    void SetAssemblingArtefacts(ISpyArtefactsAssembling* assembling);

    void Update(float dt);
    // The pieces found or arrived; the draw list draws the others.
    void DrawFlying();

    // Some artefact piece can still be found.
    bool HasClickableElement() const;
    // An active artefact piece, each with the same chance; null when there is none.
    ISpyItem* PickHintItem() const;
    // Sparkles on the picked piece with the sample "hint_ispy"; false (and nothing shown) with no piece left.
    bool ShowHint();
    // Finds the first active piece with a target, as a click would; false when there is none.
    bool FindNextItem();

    void EnableAll();
    void DisableAll();
    // Only the training artefact's first piece stays clickable.
    void EnableTrainItem();

    // Name order.
    const std::map<std::string, ISpyItem*>& Items() const { return _mapItems; }
    // The training slot of that piece number (0..4); null when empty or outside.
    ISpyItem* GetTrainItem(int number) const;

private:
    void EnableTrainItemNumber(int number);

    std::map<std::string, ISpyItem*> _mapItems;
    ISpyArtefactsAssembling* _assemblingArtefacts = nullptr;
    const ISpyItemCommon* _common;
    ISpyEffects* _effects;
    const ISpyConstants* _constants;
    std::vector<ISpyItem*> _trainItems;
    std::string _hintEffectName;
};
