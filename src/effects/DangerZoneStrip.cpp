/*
 * Gives a warning strip its colour and its label, looked up once at construction.
 */
#include "effects/DangerZoneStrip.h"

#include "generated/TextKey.h"
#include "runtime/TextTable.h"
#include "runtime/Xaf.h"

DangerZoneStrip::DangerZoneStrip(const Vector3f& position, float radius)
    : WarningStrip(position, radius, UColor(0xffffad00u), xaf->pLanguage->getText(DANGERZONE)) {}
