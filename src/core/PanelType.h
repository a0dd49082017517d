// Interface layers, drawn Panel lowest, then Tip, then Black.
#pragma once

enum class PanelType { Panel = 0, Tip = 1, Black = 2 };
