// The console texts of the program that the runs of the real binary expect.
#pragma once

namespace e2e {

inline constexpr char kBanner[] =
    "Zarn 1.2: Convert x-y curve to LaTeX qbeziers.\n"
    "Quadratic Bezier curves through sampled points, for picture code.\n";
inline constexpr char kInputPrompt[] = "Enter input filename:  ";
inline constexpr char kOutputPrompt[] = "Enter output filename: ";
inline constexpr char kMenu[] =
    "Options:\n"
    "   0 = Inflection and extremum points\n"
    "   1 = Option 0 plus zero crossings\n"
    "   n = Number of qbeziers\n"
    "Select option: ";
inline constexpr char kMultipliers[] =
    "Enter x and y multipliers to convert to LaTeX units: ";
inline constexpr char kAngle[] = "Enter rotation angle in degrees (+ccw): ";
inline constexpr char kShift[] = "Enter horizontal shift in LaTeX units: ";

// A small point file and the report of its intake.
inline constexpr char kFourPoints[] = "4\n0 0\n1 1\n2 0.5\n3 2\n";
inline constexpr char kFourPointsReport[] =
    "       4 points read\n"
    "x range   0.000000E+00   3.000000E+00\n"
    "y range   0.000000E+00   2.000000E+00\n";

// The layout of the segment table at the head of the picture file.
inline constexpr char kSegmentTableLayout[] =
    "('% Qbezier triplets in physical coordinates before',' rotating and "
    "shifting',/,'% Bezier',8X,'Ax',8X,'Ay',8X,'Bx',8X,'By',8X,'Cx',8X,'Cy',"
    "/,('% ',I6,6F10.4))";

// The last line of a failure report.
inline constexpr char kReading[] =
    "lately reading sequential formatted external IO\n";
inline constexpr char kWriting[] =
    "lately writing sequential formatted external IO\n";

}  // namespace e2e
