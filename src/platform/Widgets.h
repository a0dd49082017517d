// All interface and world widgets in one include, for code that draws or routes to them.
#pragma once
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/Button.h"
#include "platform/ScrollRect.h"
#include "platform/Mask.h"
#include "platform/LayoutGroup.h"
#include "platform/VerticalLayout.h"
#include "platform/HorizontalLayout.h"
#include "platform/SpriteRenderer.h"
#include "platform/TileLayer.h"
#include "platform/Camera.h"
