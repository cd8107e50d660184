// The raising of --smooth's cross-validated lambda until a plan passes:
// lambda times 2^k, k doubling from 1 until a plan passes, then the gap
// between the largest k that failed and the smallest that passed halved
// until they are neighbours.
#pragma once

namespace fit {

class LambdaSteps {
 public:
  /// The largest k tried: lambda times 2^40, about 10^12.
  static constexpr int kLargest = 40;

  /// Takes whether the plan at 2^at() passed, and moves at() to the next
  /// k to try; when done(), at() is the smallest k found to pass, or 0
  /// where none up to kLargest does (given_up()).
  ///   pass from k = 5 on: 0 fails, 1, 2, 4 fail, 8 passes, 6 passes,
  ///   5 passes -> done at 5
  void take(bool passed);

  int at() const { return at_; }
  bool done() const { return done_; }
  bool given_up() const { return done_ && passed_ < 0; }

 private:
  int at_ = 0;
  int failed_ = -1;  // the largest k known to fail
  int passed_ = -1;  // the smallest k known to pass
  bool done_ = false;
};

}  // namespace fit
