/*
 * Ties the artefact panel to the level's regions in two ways: it fades in the tick of a filled
 * slot, and it rebuilds the finished look of artefacts used earlier. The fade runs as a process in
 * a layer and reaches the slot through a small adapter.
 */
#include "hidden_object/PlacedTickFade.h"

#include <memory>

#include "artefacts/ISpyArtefactAssembled.h"
#include "hidden_object/ISpyActions.h"
#include "hidden_object/ISpyObject.h"
#include "hidden_object/ISpyRegions.h"
#include "levels/ISpyProcessesLayers.h"
#include "levels/ISpySmoothAlphaChanger.h"

namespace HiddenObject {

namespace {

// Keeps its own copy of the slot handle, so the process can outlive the caller's reference.
class SlotTick : public ISpyTickHolder {
public:
    explicit SlotTick(const ISpyArtefactsAssembled::Slot& slot) : _slot(slot) {}
    void SetTickAlpha(float alpha) override {
        if (_slot) _slot->SetTickAlpha(alpha);
    }

private:
    ISpyArtefactsAssembled::Slot _slot;
};

}  // namespace

void StartPlacedTickFade(ISpyProcessesLayers& processes, const ISpyArtefactsAssembled::Slot& slot) {
    if (std::shared_ptr<ISpyProcessesLayer> layer = processes.GetLayer("SmallTickAlphaChanger"))
        layer->AddProcess(std::make_shared<ISpySmoothAlphaChanger>(0.0f, 1.0f, 0.0f, 1.0f, std::make_shared<SlotTick>(slot)));
}

void RestoreUsedArtefacts(const std::set<std::string>& used, ISpyRegions& regions, ISpyArtefactsAssembled& panel) {
    for (const std::string& id : used) {
        ISpyRegion* region = regions.GetRegionByArtefact(id);
        if (!region) continue;
        region->SetEnabled(false);
        if (ISpyActions* actions = region->GetActions()) {
            for (ISpyAction* action : actions->Actions()) {
                ISpyObject* target = action->GetTarget();
                if (!target) continue;
                // Locked as not live, so an ISpySound target plays no sample, though a track does
                // start. The progress is set between Lock and Unlock.
                target->Lock(false);
                // Shown or hidden as the finished step leaves it, not as the level file starts it.
                if (action->GetType() == ISpyAction::TYPE_SHOW || action->GetType() == ISpyAction::TYPE_HIDE)
                    target->SetProgress(action->GetEndState() ? 1.0f : 0.0f);
                target->Unlock(action->GetEndState());
            }
        }
        // Reached only for artefacts with a region; the others leave the panel untouched.
        panel.SetPlacedById(id);
    }
}

}  // namespace HiddenObject
