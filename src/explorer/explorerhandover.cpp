/*
 * Turns a sound or picture entry into an alias file with a single object, converting seconds to
 * frames. SoundAliasFrames and PictureAliasFrameLength do the arithmetic; the two Make functions
 * empty the manager, fill the object, save it and return the manager's file name. Frame values
 * stay doubles until they are clamped, because casting one beyond the int range is undefined.
 */
#include "explorer/explorerhandover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "explorer/aliasmanagerexplorer.h"
#include "explorer/soundlengthcache.h"
#include "host/alias/aliasmanager.h"

namespace {

constexpr double kMaxFrame = std::numeric_limits<int>::max();

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double RoundHalfEven(double Value) {
  const double down = std::floor(Value);
  const double fraction = Value - down;
  if (fraction > 0.5) return down + 1;
  if (fraction < 0.5) return down;
  return std::fmod(down, 2) == 0 ? down : down + 1;
}

// Rounds Frame to the nearest, halves to even, within Low..High; a value
// that is not a number takes Low.
int FrameWithin(double Frame, int Low, int High) {
  // std::clamp would let a NaN through to the cast.
  if (std::isnan(Frame)) return Low;
  return int(
      std::clamp(RoundHalfEven(std::clamp(Frame, double(Low), double(High))), double(Low), double(High)));
}

}  // namespace

std::optional<TSoundAliasFrames> SoundAliasFrames(double Duration, double FrameSec, int FadeMode,
                                                  double FadeIn, double FadeOut) {
  // The negated comparisons also reject NaN, which a test for <= 0 would let pass.
  if (!(FrameSec > 0) || !std::isfinite(FrameSec) || !(Duration > 0) || !std::isfinite(Duration))
    return std::nullopt;
  const double frames = Duration / FrameSec;
  // A length that is a whole number of frames but for the last bit of the
  // division is that number, not one more.
  const double nearest = std::round(frames);
  // The tolerance grows with the length: 30.000000000000004 counts as 30 frames, while 30.2
  // becomes 31.
  const double length =
      std::abs(frames - nearest) <= 1e-9 * std::max(1.0, nearest) ? nearest : std::ceil(frames);
  if (length < 1) return std::nullopt;
  TSoundAliasFrames result;
  result.Length = int(std::min(length, kMaxFrame));
  int fadeInEnd = 0;
  if (FadeMode == 1 || FadeMode == 3) {
    fadeInEnd = FrameWithin(FadeIn / FrameSec, 0, result.Length);
    result.Positions.append(fadeInEnd);
  }
  // The fade-in end is the lower bound. With 2 s at 0.5 s per frame, mode 3 and both fades 1.5 s,
  // the fade-in ends at frame 3; the fade-out would begin at 1 and is raised to 3. In mode 2 the
  // bound is still 0.
  if (FadeMode == 2 || FadeMode == 3)
    result.Positions.append(FrameWithin((Duration - FadeOut) / FrameSec, fadeInEnd, result.Length));
  return result;
}

int PictureAliasFrameLength(double FrameSec) {
  if (!(FrameSec > 0) || !std::isfinite(FrameSec)) return 1;
  // At 0.04 s per frame this gives 75; at 10 s per frame 0.3 rounds to 0 and is raised to 1.
  return std::max(1, FrameWithin(3 / FrameSec, 0, int(kMaxFrame)));
}

QString MakeSoundAlias(TAliasManager& Manager, const TExplorerFileSoundItem& Sound, double FrameSec) {
  const double duration = SoundLengthCache().Duration(Sound.FileName());
  const auto frames = SoundAliasFrames(duration, FrameSec, Sound.FadeMode(), Sound.FadeIn(), Sound.FadeOut());
  // The manager is emptied before the length is checked, so a sound without length still removes
  // its former objects.
  Manager.SetObjectName(QString());
  Manager.Clear();
  if (!frames) return QString();
  TAliasManagerObjectSound* object = AddSound(Manager);
  object->SetSound(Sound);
  object->SetLayer(0);
  object->SetFrameStart(0);
  object->SetFrameLength(frames->Length);
  for (const int frame : frames->Positions) object->Positions().Add(frame);
  Manager.SaveToAlias();
  return Manager.FileName();
}

QString MakePictureAlias(TAliasManager& Manager, const TExplorerFilePicturelItem& Picture, double FrameSec) {
  Manager.SetObjectName(QString());
  Manager.Clear();
  TAliasManagerObjectPicture* object = AddPicture(Manager);
  object->SetPicture(Picture);
  object->SetLayer(0);
  object->SetFrameStart(0);
  object->SetFrameLength(PictureAliasFrameLength(FrameSec));
  Manager.SaveToAlias();
  return Manager.FileName();
}
