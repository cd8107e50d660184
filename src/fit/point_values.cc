/*
 * Turns a point file's text into a point set in one forward pass, each scan starting where the
 * last one stopped.
 */
#include "fit/point_values.h"

#include "textio/free_form_scan.h"

namespace fit {

bool point_values(std::string_view text, measure::PointSet& points) {
  const char* p = text.data();
  const char* end = p + text.size();
  textio::ItemScan s = textio::scan_item(p, end, true, true);
  if (s.status != textio::ScanStatus::kValue || s.repeat != 1 ||
      !(s.value >= 2 && s.value <= curve::nmax)) {
    return false;
  }
  points.npts = static_cast<std::int32_t>(s.value);
  s = textio::skip_line(s.next, end, true);
  p = s.next;
  // Values alternate x and y: i = 3 fills y[1]. A failure here leaves npts and the earlier values
  // already stored.
  for (std::int32_t i = 0; i < 2 * points.npts; ++i) {
    s = textio::scan_item(p, end, false, true);
    if (s.status != textio::ScanStatus::kValue || s.repeat != 1) return false;
    (i % 2 == 0 ? points.x : points.y)[i / 2] = s.value;
    p = s.next;
  }
  return true;
}

}  // namespace fit
