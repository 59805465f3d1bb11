// Synthesised sound effects: additive partials with smooth envelopes,
// written as 16-bit mono PCM WAV.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace mediagen {

inline constexpr int kSampleRate = 44100;

enum class Sound { Seikai, Buzz, StageClear, Perfect, GameClear, GameOver };

// Samples in [-1, 1], normalised to a peak of about -1.5 dBFS, starting and
// ending at silence.
std::vector<float> synthesise(Sound which);

// RIFF/WAVE bytes: PCM, mono, 16 bit, kSampleRate.
QByteArray encodeWav(const std::vector<float>& samples);

}  // namespace mediagen
