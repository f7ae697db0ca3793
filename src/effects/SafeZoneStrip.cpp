/*
 * Builds a warning ring in opaque green; its label text is looked up at construction.
 */
#include "effects/SafeZoneStrip.h"

#include "generated/TextKey.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

SafeZoneStrip::SafeZoneStrip(const Vector3f& position, float radius)
    : WarningStrip(position, radius, UColor(0xff00ff00u), xaf->pLanguage->getText(SAFEZONE)) {}
