/*
 * Builds, owns and drives the items of a level. The constructor fills _mapItems, which owns them;
 * the training slots only point into it. SetEffects and SetAssemblingArtefacts then give the
 * pieces what a find needs, and after that Update and DrawFlying run on every frame of play.
 * Hints, the tutorial and automatic finds choose pieces by their state, so a change of state in
 * one place shows in all of them.
 */
#include "hidden_object/ISpyItems.h"

#include "artefacts/Artefact.h"
#include "artefacts/ISpyArtefactAssembling.h"
#include "artefacts/ISpyArtefactsAssembling.h"
#include "core/Log.h"
#include "core/Random.h"
#include "fx/EffectsContainer.h"
#include "fx/ParticleEffect.h"
#include "hidden_object/ISpyItem.h"
#include "hidden_object/ISpyPictures.h"
#include "levels/ISpyEffects.h"
#include "sound/SoundSystem.h"
#include "state/GameInfo.h"
#include "state/ISpyConstants.h"

namespace {

const char* const kItems = "ISpyItems";
const int kTrainSlots = 5;

// Whether the row assembles that artefact (the row's own lookup answers an unknown id with its first one).
bool Assembles(const ISpyArtefactsAssembling& assembling, const std::string& id) {
    for (int i = 0; i < assembling.Count(); ++i) {
        ISpyArtefactsAssembling::Entry entry = assembling.GetArtefact(i);
        if (entry && entry->GetArtefact() && entry->GetArtefact()->GetId() == id) return true;
    }
    return false;
}

}  // namespace

// The effects given here serve ShowHint; the pieces get theirs through SetEffects, which has to be
// called before a find for a flame to appear. Null pictures give an empty list.
ISpyItems::ISpyItems(const ISpyItemCommon* common, ISpyPictures* pictures, ISpyEffects* effects,
                     const ISpyConstants* constants)
    : _common(common), _effects(effects), _constants(constants), _trainItems(kTrainSlots, nullptr),
      _hintEffectName("IspyHint") {
    Log::RepeatCount repeats;
    const std::string trainId = constants ? constants->GetString("TrainArtefactId") : std::string();
    const int count = pictures ? pictures->Count() : 0;
    for (int i = 0; i < count; ++i) {
        ISpyPicture* picture = pictures->GetPicture(i);
        if (!picture || picture->IsAttribute("regionId") || picture->IsAttribute("effectId")) continue;
        ISpyItem* item = new ISpyItem(common, picture);
        // insert leaves an existing entry alone, so the new item belongs to nobody on a repeated
        // id and is deleted at once. Pictures without an "objectId" share one default name, so the
        // first of them alone is kept.
        auto result = _mapItems.insert(std::make_pair(item->GetName(), item));
        AssertOnceAbout(result.second, kItems, "result.second", "object id \"" + item->GetName() + "\"");
        if (!result.second) {
            delete item;
            continue;
        }
        if (trainId.empty() || !item->IsElement() || item->GetArtefactId() != trainId) continue;
        const int nElement = item->GetElementIndex();
        AssertOnceAbout(0 <= nElement && nElement < static_cast<int>(_trainItems.size()), kItems, "training number",
                        "training piece \"" + item->GetName() + "\"");
        // With five slots, number 4 is the last accepted. A refused piece stays in the map as an
        // ordinary item.
        if (nElement < 0 || nElement >= static_cast<int>(_trainItems.size())) continue;
        AssertOnceAbout(_trainItems[nElement] == NULL, kItems, "_trainItems[nElement] == NULL",
                        "training piece \"" + item->GetName() + "\"");
        if (!_trainItems[nElement]) _trainItems[nElement] = item;
    }
}

// Deletes through the map alone, since the training slots hold the same pointers and a second
// delete would be fatal.
ISpyItems::~ISpyItems() {
    for (auto& entry : _mapItems) delete entry.second;
    _trainItems.clear();
    _mapItems.clear();
}

ISpyItem* ISpyItems::GetItem(const std::string& name) const {
    auto i = _mapItems.find(name);
    AssertOnceAbout(i != _mapItems.end(), kItems, "item " + name, "item \"" + name + "\"");
    return i == _mapItems.end() ? nullptr : i->second;
}

ISpyItem* ISpyItems::GetTrainItem(int number) const {
    return 0 <= number && number < static_cast<int>(_trainItems.size()) ? _trainItems[number] : nullptr;
}

void ISpyItems::SetEffects(ISpyEffects* effects) {
    _effects = effects;
    for (auto& entry : _mapItems) {
        if (entry.second->IsElement()) entry.second->SetEffects(effects);
    }
}

void ISpyItems::SetAssemblingArtefacts(ISpyArtefactsAssembling* assembling) {
    AssertOnce(_assemblingArtefacts == NULL, kItems, "_assemblingArtefacts == NULL");
    // Linking twice would tell the row of the pieces found before twice.
    if (_assemblingArtefacts || !assembling) return;
    _assemblingArtefacts = assembling;
    Log::RepeatCount repeats;
    for (auto i = _mapItems.begin(); i != _mapItems.end(); ++i) {
        ISpyItem* item = i->second;
        if (!item->IsElement()) continue;
        AssertOnceAbout(i->second->IsEnabled(), kItems, "enabled", "piece \"" + item->GetName() + "\"");
        const std::string& id = item->GetArtefactId();
        const int n = item->GetElementIndex();
        // A piece of an artefact this level does not assemble has nowhere to fly: it stays scenery.
        const bool assembled = Assembles(*assembling, id);
        AssertOnceAbout(assembled, kItems, "artefact " + id, "artefact \"" + id + "\" of piece \"" + item->GetName() + "\"");
        if (!assembled) continue;
        item->SetTarget(assembling->GetElementScreenPos(id, n), assembling);
        item->GetPicture()->SetPivot(assembling->GetElementCenter(id, n));
        // A piece from an earlier visit skips the flight: it is hidden and the row is told
        // directly. The flag tells it apart from a piece that became hidden during this visit.
        if (gameInfo.IsElementFound(id, n)) {
            item->SetState(ISpyItem::ITEM_HIDDEN);
            item->SetAlreadyFound(true);
            assembling->SetElementFound(id, n);
        }
    }
}

void ISpyItems::Update(float dt) {
    for (auto& entry : _mapItems) entry.second->Update(dt);
}

void ISpyItems::DrawFlying() {
    for (auto& entry : _mapItems) entry.second->DrawFlying();
}

bool ISpyItems::HasClickableElement() const {
    for (const auto& entry : _mapItems) {
        if (entry.second->IsElement() && entry.second->GetState() == ISpyItem::ITEM_ACTIVE) return true;
    }
    return false;
}

// Chooses in one pass without counting the candidates first. With three, the first is taken at
// once, then survives the second with chance 1/2 and the third with 2/3, which makes 1/3. The
// factor 0.999 keeps the draw below 1, so the first candidate is accepted and an existing piece
// cannot yield null.
ISpyItem* ISpyItems::PickHintItem() const {
    ISpyItem* choice = nullptr;
    int k = 0;
    for (const auto& entry : _mapItems) {
        ISpyItem* item = entry.second;
        if (!item->IsElement() || item->GetState() != ISpyItem::ITEM_ACTIVE) continue;
        ++k;
        // Keeping the k-th with chance 1/k leaves each of them chosen alike.
        const float r = static_cast<float>(RandomUnit()) * 0.999f;
        if (r <= 1.0f / k) choice = item;
    }
    return choice;
}

// Without a container or effect the sparkle is dropped, but the sound still plays and the result
// is true. Each call picks afresh, so two hints may point at different pieces.
bool ISpyItems::ShowHint() {
    ISpyItem* item = PickHintItem();
    if (!item) return false;
    EffectsContainer* container = _effects ? _effects->Get("ShowHint") : nullptr;
    AssertOnce(_effects != NULL, kItems, "_effects != NULL");
    if (container) {
        if (ParticleEffect* effect = container->AddEffect(_hintEffectName)) {
            const Point at = item->GetPicture()->GetCenter().ToPoint();
            effect->posX = static_cast<float>(at.x);
            effect->posY = static_cast<float>(at.y);
            effect->Reset();
        }
    }
    Sound::soundSystem.PlaySample("hint_ispy");
    return true;
}

// OnFound moves the piece out of ITEM_ACTIVE, so repeated calls work through the pieces in id
// order.
bool ISpyItems::FindNextItem() {
    for (auto& entry : _mapItems) {
        ISpyItem* item = entry.second;
        if (item->HasTarget() && item->GetState() == ISpyItem::ITEM_ACTIVE) {
            item->OnFound();
            return true;
        }
    }
    return false;
}

// Lifts only ITEM_INACTIVE, so pieces in flight go on undisturbed and hidden ones do not reappear.
void ISpyItems::EnableAll() {
    for (auto& entry : _mapItems) {
        if (entry.second->GetState() == ISpyItem::ITEM_INACTIVE) entry.second->SetState(ISpyItem::ITEM_ACTIVE);
    }
}

// Inactive items are still drawn but refuse clicks, and HasClickableElement and the hints pass
// them over.
void ISpyItems::DisableAll() {
    for (auto& entry : _mapItems) {
        if (entry.second->GetState() == ISpyItem::ITEM_ACTIVE) entry.second->SetState(ISpyItem::ITEM_INACTIVE);
    }
}

// DisableAll has to come first, because the second call lifts only a piece that is ITEM_INACTIVE.
void ISpyItems::EnableTrainItem() {
    DisableAll();
    EnableTrainItemNumber(1);
}

// Counts from 1, unlike GetTrainItem: number 1 is slot 0. A piece already found or hidden stays as
// it is.
void ISpyItems::EnableTrainItemNumber(int number) {
    AssertOnce(0 < number && number <= static_cast<int>(_trainItems.size()), kItems, "train number");
    if (number <= 0 || number > static_cast<int>(_trainItems.size())) return;
    AssertOnce(_trainItems[number-1] != NULL, kItems, "train slot");
    ISpyItem* item = _trainItems[number - 1];
    if (item && item->GetState() == ISpyItem::ITEM_INACTIVE) item->SetState(ISpyItem::ITEM_ACTIVE);
}
