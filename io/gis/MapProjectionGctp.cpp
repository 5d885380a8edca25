// The only file that sees GCTP's header: its proj.h shares a name with PROJ's
// and defines short macros (GEO, UTM, TM, ...), so it stays out of every
// other translation unit.
#include "io/gis/MapProjectionGctp.h"

extern "C" {
#include <gctp/proj.h>
// Exported by the library but missing from its header.
long utminv(double x, double y, double* lon, double* lat);
}

namespace gctplib {

long AlbersInit(int inverse, double a, double b, double lat1, double lat2, double lon0, double lat0, double fe,
                double fn) {
    return inverse ? alberinvint(a, b, lat1, lat2, lon0, lat0, fe, fn) : alberforint(a, b, lat1, lat2, lon0, lat0, fe, fn);
}
long LambertInit(int inverse, double a, double b, double lat1, double lat2, double lon0, double lat0, double fe,
                 double fn) {
    return inverse ? lamccinvint(a, b, lat1, lat2, lon0, lat0, fe, fn) : lamccforint(a, b, lat1, lat2, lon0, lat0, fe, fn);
}
long MercatorInit(int inverse, double a, double b, double lon0, double lat0, double fe, double fn) {
    return inverse ? merinvint(a, b, lon0, lat0, fe, fn) : merforint(a, b, lon0, lat0, fe, fn);
}
long PolyconicInit(int inverse, double a, double b, double lon0, double lat0, double fe, double fn) {
    return inverse ? polyinvint(a, b, lon0, lat0, fe, fn) : polyforint(a, b, lon0, lat0, fe, fn);
}
long UtmInit(int inverse, double a, double b, double scale, long zone) {
    return inverse ? utminvint(a, b, scale, zone) : utmforint(a, b, scale, zone);
}
long TransverseMercatorInit(int inverse, double a, double b, double scale, double lon0, double lat0, double fe,
                            double fn) {
    return inverse ? tminvint(a, b, scale, lon0, lat0, fe, fn) : tmforint(a, b, scale, lon0, lat0, fe, fn);
}
long HotineInit(int inverse, double a, double b, double scale, double azimuth, double lon0, double lat0, double fe,
                double fn) {
    return inverse ? omerinvint(a, b, scale, azimuth, lon0, lat0, fe, fn, 0.0, 0.0, 0.0, 0.0, 1)
                   : omerforint(a, b, scale, azimuth, lon0, lat0, fe, fn, 0.0, 0.0, 0.0, 0.0, 1);
}

Routine Forward(Family family) {
    switch (family) {
        case Family::Albers: return alberfor;
        case Family::Lambert: return lamccfor;
        case Family::Mercator: return merfor;
        case Family::Polyconic: return polyfor;
        case Family::Utm: return utmfor;
        case Family::TransverseMercator: return tmfor;
        case Family::Hotine: return omerfor;
    }
    return nullptr;
}

Routine Inverse(Family family) {
    switch (family) {
        case Family::Albers: return alberinv;
        case Family::Lambert: return lamccinv;
        case Family::Mercator: return merinv;
        case Family::Polyconic: return polyinv;
        case Family::Utm: return utminv;
        case Family::TransverseMercator: return tminv;
        case Family::Hotine: return omerinv;
    }
    return nullptr;
}

int SpheroidAxes(int code, double& semiMajor, double& semiMinor) {
    if (code < 0 || code > 19) return 0;
    double parm[15] = {};
    double radius = 0.0;
    sphdz(code, parm, &semiMajor, &semiMinor, &radius);
    return 1;
}

}  // namespace gctplib
