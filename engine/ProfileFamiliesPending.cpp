// Stand-ins for profile families that are not built yet: each logs an error
// for the tree and gives 0. A family's entries leave this file as it lands.
#include "engine/CruiseCalc.h"
#include "engine/StemProfile.h"


