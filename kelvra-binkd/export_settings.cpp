/*
 * Defines the one shared settings object, which starts with null pointers and zero counts.
 */
#include "export_settings.h"

ExportSettings exportSettings;
