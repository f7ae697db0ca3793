#pragma once
// A menu screen with nothing of its own: whoever builds it gives it its settings, labels and items,
// and the menu's navigation does the rest. The credits and the help screen are such pages.

#include "frontend/ContextMenu.h"

class MenuPage : public ContextMenu {};
