/*
 * Carries an egg's construct and its break. The construct writes position, angle, speed and two
 * flags in a fixed order and passes them to local_construct, while the break has no values and
 * just runs local_break on its target.
 */
#include "enemy/EggCalls.h"

#include "core/Packet.h"
#include "core/PropertyContainer.h"
#include "enemy/Egg.h"

XAF_REGISTER_GAME_CLASS(EggConstructRpc, RPC, 0x769439db)
XAF_REGISTER_GAME_CLASS(EggBreakRpc, RPC, 0x45140517)

const RuntimeClass* EggConstructRpc::getTargetClass() const { return &Egg::staticClass(); }

void EggConstructRpc::serialize(Packet& packet) {
  RPC::serialize(packet);
  // Only x and y of the position travel.
  packet.doPlanarRounded(position);
  packet.doFloat16Rounded(angle);
  packet.doFloat16Rounded(speed);
  packet.doBool(bFirst);
  packet.doBool(bSecond);
}

// Lists the same values in the same order as serialize, with the position split into its two
// floats; a new value belongs in both.
void EggConstructRpc::addPropertiesTo(PropertyContainer* container) {
  addPropertyFloat(container, u"", &position.x);
  addPropertyFloat(container, u"", &position.y);
  addPropertyFloat(container, u"", &angle);
  addPropertyFloat(container, u"", &speed);
  addPropertyBool(container, u"", &bFirst);
  addPropertyBool(container, u"", &bSecond);
}

void EggConstructRpc::execute() {
  static_cast<Egg*>(target)->local_construct(position, angle, speed, bFirst, bSecond);
}

const RuntimeClass* EggBreakRpc::getTargetClass() const { return &Egg::staticClass(); }

// Nothing is sent with the break: the place comes from the egg on the machine that runs it.
void EggBreakRpc::execute() { static_cast<Egg*>(target)->local_break(); }
