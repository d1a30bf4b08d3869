// SPDX-License-Identifier: MIT
#pragma once
// Takes the steady part out of a signal, as the coupling capacitor in front of a loudspeaker
// does: a note too short for whole periods leaves the cone off centre, and it should drift
// back quietly instead of thumping at the next note.
namespace piramelo::backends::support {

class DcBlocker {
 public:
  // Frequencies well below `cornerHz` are taken away; the audible band passes unchanged.
  DcBlocker(double cornerHz, int sampleRate)
      : pole_(1.0 - 2.0 * 3.14159265358979323846 * cornerHz / sampleRate) {}

  float filter(float in) {
    const double out = in - previousIn_ + pole_ * previousOut_;
    previousIn_ = in;
    previousOut_ = out;
    return static_cast<float>(out);
  }
  // The output has died away: starts again from rest at this input level.
  void settle(float in) {
    previousIn_ = in;
    previousOut_ = 0.0;
  }
  double lastOutput() const { return previousOut_; }

 private:
  double pole_;
  double previousIn_ = 0.0;
  double previousOut_ = 0.0;
};

}  // namespace piramelo::backends::support
