/*
 * Defines the zero-initialised option state that kelvra-update's sources share.
 */
#include "update_settings.h"

UpdateSettings updateSettings;
