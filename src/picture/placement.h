// Placement of segments in picture units: scale, rotate about the picture
// origin, then shift sideways.
#pragma once

namespace picture {

/// The user's placement settings, as the dialogue accepted them.
struct Settings {
  double xmult = 0.0, ymult = 0.0, angle = 0.0, shift = 0.0;
};

/// The rotation fixed once per run from the angle.
struct Rotation {
  double rad = 0.0, cosa = 1.0, sina = 0.0;
};

/// The rotation for `angle` degrees, counter-clockwise positive; never fails.
/// setrot(0) -> {0, 1, 0} exactly; setrot(90).cosa -> about 6.1e-17
Rotation setrot(double angle);

/// Physical (x, y) scaled and turned about the origin, not yet shifted:
/// the values that place gives a segment's point before the shift, bit for
/// bit, for code that places each shared end point once.
inline void scale_and_turn(double x, double y, const Settings& settings,
                           const Rotation& rotation, double& px, double& py) {
  const double sx = settings.xmult * x, sy = settings.ymult * y;
  px = rotation.cosa * sx - rotation.sina * sy;
  py = rotation.sina * sx + rotation.cosa * sy;
}

/// Fills pxy with start x, y, control x, y and end x, y of segment j
/// (1-based) in picture units; non-finite input flows through unreported.
/// With angle 30, multipliers 25 and 20, shift 10: physical (1, 2) ->
/// (11.650635..., 47.141016...), physical (4, 0) -> (96.602540..., 50.0)
void place(int j, const double xg[], const double sg[], const double bx[],
           const double by[], const Settings& settings,
           const Rotation& rotation, double pxy[6]);

}  // namespace picture
