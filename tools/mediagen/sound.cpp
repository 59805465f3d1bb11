#include "sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace mediagen {

namespace {

constexpr double kPi = 3.14159265358979;

struct Partial {
    double ratio;  // of the fundamental
    double amp;
    double decay;  // per second, exponential; 0 = sustained
};

using Timbre = std::vector<Partial>;

// Struck glass/metal: slightly stretched partials dying away fast.
const Timbre kBell{{1.0, 1.0, 3.2}, {2.0, 0.45, 5.0}, {3.01, 0.22, 7.5}, {4.17, 0.12, 10}, {5.43, 0.06, 14}};
// Soft brass: harmonic series with a gentle roll-off, held.
const Timbre kHorn{{1, 1.0, 0.6}, {2, 0.62, 0.8}, {3, 0.40, 1.0}, {4, 0.24, 1.3}, {5, 0.14, 1.6}, {6, 0.08, 2.0}, {7, 0.04, 2.4}};
// Hollow, flute-like voice for the sad phrase.
const Timbre kFlute{{1, 1.0, 0.8}, {2, 0.22, 1.2}, {3, 0.10, 1.6}};
// Low buzzer: odd harmonics (a rounded square wave).
const Timbre kBuzz{{1, 1.0, 0}, {3, 0.33, 0}, {5, 0.18, 0}, {7, 0.10, 0}, {9, 0.05, 0}};

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

class Track {
public:
    explicit Track(double seconds) : buf_(static_cast<std::size_t>(seconds * kSampleRate), 0.0) {}

    // Adds one note. The envelope rises along a half cosine over `attack`,
    // follows each partial's own decay, and falls along a half cosine over
    // `release` at the end of `dur`: no step anywhere, so no click.
    void note(double start, double dur, double hz, double amp, const Timbre& timbre, double attack = 0.012,
              double release = 0.08, double vibrato = 0.0)
    {
        const std::size_t s0 = static_cast<std::size_t>(start * kSampleRate);
        const std::size_t n = static_cast<std::size_t>(dur * kSampleRate);
        for (std::size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            double env = 1.0;
            if (t < attack) env = 0.5 - 0.5 * std::cos(kPi * t / attack);
            const double left = dur - t;
            if (left < release) env *= 0.5 - 0.5 * std::cos(kPi * left / release);
            // Vibrato fades in after the first 150 ms, as a player would.
            const double vib = vibrato * std::min(1.0, t / 0.15) * std::sin(2 * kPi * 5.2 * t);
            double v = 0;
            for (const Partial& p : timbre) {
                const double f = hz * p.ratio;
                if (f > kSampleRate * 0.45) continue;
                const double phase = 2 * kPi * f * t + p.ratio * vib;
                v += p.amp * std::exp(-p.decay * t) * std::sin(phase);
            }
            buf_[s0 + i] += amp * env * v;
        }
    }

    // A light room: a few feedback combs through an all-pass, mixed in at `wet`.
    void reverb(double wet)
    {
        const int combLen[] = {1557, 1617, 1491, 1422};
        std::vector<double> out(buf_.size(), 0.0);
        for (int len : combLen) {
            std::vector<double> line(static_cast<std::size_t>(len), 0.0);
            std::size_t pos = 0;
            for (std::size_t i = 0; i < buf_.size(); ++i) {
                const double y = line[pos];
                line[pos] = buf_[i] + y * 0.78;
                out[i] += y * 0.25;
                pos = (pos + 1) % line.size();
            }
        }
        std::vector<double> ap(556, 0.0);
        std::size_t pos = 0;
        for (double& o : out) {
            const double b = ap[pos];
            const double y = -o + b;
            ap[pos] = o + b * 0.5;
            o = y;
            pos = (pos + 1) % ap.size();
        }
        for (std::size_t i = 0; i < buf_.size(); ++i) buf_[i] += wet * out[i];
    }

    // `peak` in full-scale units; the quieter sounds are the ones that would
    // otherwise feel harsh (the buzzer's low square wave carries a lot of energy).
    std::vector<float> finish(double peak = 0.84)
    {
        // Fade the very ends so even the reverb tail lands on zero.
        const std::size_t fadeIn = kSampleRate / 200, fadeOut = kSampleRate / 8;
        for (std::size_t i = 0; i < fadeIn && i < buf_.size(); ++i)
            buf_[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fadeIn);
        for (std::size_t i = 0; i < fadeOut && i < buf_.size(); ++i)
            buf_[buf_.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / fadeOut);
        double loudest = 0;
        for (double v : buf_) loudest = std::max(loudest, std::abs(v));
        const double gain = loudest > 0 ? peak / loudest : 0.0;
        std::vector<float> out(buf_.size());
        for (std::size_t i = 0; i < buf_.size(); ++i) out[i] = static_cast<float>(buf_[i] * gain);
        return out;
    }

private:
    std::vector<double> buf_;
};

// ピンポーン: a bright rising pair of bells.
std::vector<float> seikai()
{
    Track t(0.85);
    t.note(0.0, 0.30, midiHz(83), 0.8, kBell, 0.004, 0.06);  // B5
    t.note(0.13, 0.70, midiHz(88), 0.9, kBell, 0.004, 0.25);  // E6
    t.reverb(0.18);
    return t.finish();
}

// ブブー: two soft low buzzes, the second longer, a touch detuned for a beat.
std::vector<float> buzz()
{
    Track t(0.75);
    for (double detune : {0.0, 1.8}) {
        t.note(0.0, 0.20, 110 + detune, 0.5, kBuzz, 0.02, 0.06);
        t.note(0.26, 0.45, 104 + detune, 0.5, kBuzz, 0.02, 0.18);
    }
    return t.finish(0.58);
}

// Stage clear: a quick rising arpeggio into a held major chord.
std::vector<float> stageClear()
{
    Track t(2.1);
    const double notes[] = {72, 76, 79};  // C E G
    for (int i = 0; i < 3; ++i) t.note(0.12 * i, 0.22, midiHz(notes[i]), 0.55, kHorn, 0.015, 0.06, 0.003);
    for (double n : {72.0, 76.0, 79.0, 84.0}) t.note(0.38, 1.45, midiHz(n), 0.36, kHorn, 0.03, 0.55, 0.004);
    t.note(0.38, 1.5, midiHz(96), 0.25, kBell, 0.004, 0.6);
    t.reverb(0.22);
    return t.finish();
}

// Perfect: higher, sparkling, with a bell run over the chord.
std::vector<float> perfect()
{
    Track t(2.9);
    const double run[] = {74, 79, 83, 86};  // D G B D
    for (int i = 0; i < 4; ++i) t.note(0.11 * i, 0.2, midiHz(run[i]), 0.5, kHorn, 0.012, 0.05, 0.003);
    for (double n : {79.0, 83.0, 86.0, 91.0}) t.note(0.48, 1.9, midiHz(n), 0.3, kHorn, 0.03, 0.7, 0.004);
    const double sparkle[] = {91, 95, 98, 103, 98, 103, 107};
    for (int i = 0; i < 7; ++i) t.note(0.55 + 0.09 * i, 1.1, midiHz(sparkle[i]), 0.22, kBell, 0.003, 0.5);
    t.reverb(0.25);
    return t.finish();
}

// Game clear: a proud little march phrase ending on a long chord with bells.
std::vector<float> gameClear()
{
    Track t(4.6);
    struct N {
        double at, len, note;
    };
    const N tune[] = {{0.00, 0.16, 67}, {0.18, 0.16, 67}, {0.36, 0.16, 67}, {0.54, 0.55, 72},
                      {1.12, 0.26, 71}, {1.40, 0.26, 72}, {1.68, 0.26, 74}, {1.96, 2.3, 76}};
    for (const N& n : tune) t.note(n.at, n.len, midiHz(n.note), 0.55, kHorn, 0.015, std::min(0.5, n.len * 0.4), 0.004);
    // Harmony under the phrase, then the final chord.
    t.note(0.54, 0.55, midiHz(64), 0.3, kHorn, 0.02, 0.2);
    t.note(1.12, 0.82, midiHz(65), 0.3, kHorn, 0.02, 0.25);
    for (double n : {48.0, 60.0, 64.0, 67.0, 72.0}) t.note(1.96, 2.4, midiHz(n), 0.22, kHorn, 0.04, 1.0, 0.003);
    const double bells[] = {84, 88, 91, 96, 100};
    for (int i = 0; i < 5; ++i) t.note(2.0 + 0.12 * i, 1.8, midiHz(bells[i]), 0.2, kBell, 0.003, 0.8);
    t.reverb(0.28);
    return t.finish();
}

// Game over: a soft falling phrase, slowing down.
std::vector<float> gameOver()
{
    Track t(2.2);
    struct N {
        double at, len, note;
    };
    const N tune[] = {{0.0, 0.30, 72}, {0.30, 0.30, 71}, {0.60, 0.34, 69}, {0.96, 1.0, 64}};
    for (const N& n : tune) t.note(n.at, n.len + 0.05, midiHz(n.note), 0.6, kFlute, 0.03, 0.12, 0.006);
    t.note(0.96, 1.0, midiHz(57), 0.35, kFlute, 0.05, 0.5);
    t.reverb(0.2);
    return t.finish(0.7);
}

}  // namespace

std::vector<float> synthesise(Sound which)
{
    switch (which) {
    case Sound::Seikai: return seikai();
    case Sound::Buzz: return buzz();
    case Sound::StageClear: return stageClear();
    case Sound::Perfect: return perfect();
    case Sound::GameClear: return gameClear();
    case Sound::GameOver: return gameOver();
    }
    return {};
}

QByteArray encodeWav(const std::vector<float>& samples)
{
    QByteArray b;
    auto put16 = [&](std::uint16_t v) {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    b.append("RIFF");
    put32(36 + dataBytes);
    b.append("WAVE");
    b.append("fmt ");
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kSampleRate);
    put32(kSampleRate * 2);
    put16(2);
    put16(16);
    b.append("data");
    put32(dataBytes);
    for (float s : samples) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return b;
}

}  // namespace mediagen
