/*
 * Looks up screen constants by name for callers that may have no table, with HasTable as the guard
 * in front of each lookup.
 */
#include "artefacts/ArtefactConstants.h"

#include <algorithm>

#include "core/Log.h"
#include "core/XmlAttributes.h"
#include "state/ISpyConstants.h"

namespace {

// The result must be tested before the table is used: the report does not stop the call, and the
// callers rely on false to skip the null pointer.
bool HasTable(const ISpyConstants* constants, const std::string& name) {
    if (!constants) {
        AssertionReportOnce("artefact constants", name, "Assertion failed", "_constants != NULL",
                            SourcePathOf(__FILE__), __LINE__);
    }
    return constants != nullptr;
}

}  // namespace

std::string ConstantString(const ISpyConstants* constants, const std::string& name) {
    return HasTable(constants, name) ? constants->GetString(name) : std::string();
}

int ConstantInt(const ISpyConstants* constants, const std::string& name) {
    return HasTable(constants, name) ? constants->GetInt(name) : 0;
}

bool ConstantBool(const ISpyConstants* constants, const std::string& name) {
    return HasTable(constants, name) && constants->GetBool(name);
}

Point ConstantPoint(const ISpyConstants* constants, const std::string& name) {
    if (!HasTable(constants, name)) return Point();
    // Offsets are added to positions: kept within game space, the sums stay far from the int range's ends.
    const Point p = constants->GetPoint(name);
    // Each axis is limited on its own, so an x beyond the limit is cut back while a y within it
    // stays unchanged.
    return Point(std::clamp(p.x, -kXmlCoordinateLimit, kXmlCoordinateLimit),
                 std::clamp(p.y, -kXmlCoordinateLimit, kXmlCoordinateLimit));
}
