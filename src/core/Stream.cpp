/*
 * Supplies the stream interface's defaults: no in-place bytes unless a subclass overrides
 * directPointer.
 */
#include "core/Stream.h"

Stream::~Stream() = default;

const std::uint8_t* Stream::directPointer() { return nullptr; }
