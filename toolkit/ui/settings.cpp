// settings.cpp - the toolkit's one settings record.
#include "toolkit/ui/settings.h"

ToolkitSettings Settings;
