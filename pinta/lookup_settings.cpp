/*
 * Defines the one shared settings object, zeroed before main, so options start unset.
 */
#include "lookup_settings.h"

LookupSettings lookupSettings;
