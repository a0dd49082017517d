// A picture named by its resource path ("Art/Hero"), as stored in records and templates.
#pragma once
#include "platform/AssetRef.h"
