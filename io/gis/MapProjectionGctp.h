#pragma once
// A thin face over the GCTP routines that the map projection dispatcher
// uses. Set-ups return GCTP's error code (0 success); angles in radians.

namespace gctplib {

using Routine = long (*)(double, double, double*, double*);

enum class Family { Albers, Lambert, Mercator, Polyconic, Utm, TransverseMercator, Hotine };

long AlbersInit(int inverse, double a, double b, double lat1, double lat2, double lon0, double lat0, double fe,
                double fn);
long LambertInit(int inverse, double a, double b, double lat1, double lat2, double lon0, double lat0, double fe,
                 double fn);
long MercatorInit(int inverse, double a, double b, double lon0, double lat0, double fe, double fn);
long PolyconicInit(int inverse, double a, double b, double lon0, double lat0, double fe, double fn);
long UtmInit(int inverse, double a, double b, double scale, long zone);
long TransverseMercatorInit(int inverse, double a, double b, double scale, double lon0, double lat0, double fe,
                            double fn);
// The azimuth form of the Hotine oblique Mercator.
long HotineInit(int inverse, double a, double b, double scale, double azimuth, double lon0, double lat0, double fe,
                double fn);

Routine Forward(Family family);
Routine Inverse(Family family);

// The axes of GCTP's spheroid table for codes 0 to 19; 0 for any other code.
int SpheroidAxes(int code, double& semiMajor, double& semiMinor);

}  // namespace gctplib
