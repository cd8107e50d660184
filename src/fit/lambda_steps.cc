/*
 * Each verdict tightens a bracket, failed_ below passed_, from which the next k follows.
 */
#include "fit/lambda_steps.h"

namespace fit {

void LambdaSteps::take(bool passed) {
  if (done_) return;
  if (passed) {
    passed_ = at_;
  } else {
    failed_ = at_;
  }
  if (passed_ < 0) {
    // Doubling: 1, 2, 4, ... up to the largest.
    const int next = failed_ == 0 ? 1 : 2 * failed_;
    if (failed_ >= kLargest) {
      at_ = 0;
      done_ = true;
      return;
    }
    // After 32 fails, 64 is cut to 40, so the largest k is itself tried.
    at_ = next > kLargest ? kLargest : next;
    return;
  }
  // A pass at k = 0 ends here at once, as failed_ is still -1.
  if (passed_ - failed_ <= 1) {
    at_ = passed_;
    done_ = true;
    return;
  }
  at_ = failed_ + (passed_ - failed_) / 2;
}

}  // namespace fit
