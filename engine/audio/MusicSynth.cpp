#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace Engine {
namespace {

// Adds src into a loop of loopFrames frames starting at frame start, wrapping round the end.
void AddWrapped(std::vector<float>& mix, int channels, std::size_t loopFrames, std::size_t start,
                const std::vector<float>& src, std::size_t frames, float left, float right) {
    std::size_t done = 0;
    std::size_t at = start % loopFrames;
    while (done < frames) {
        const std::size_t run = std::min(frames - done, loopFrames - at);
        const float* s = src.data() + done;
        if (channels == 1) {
            float* d = mix.data() + at;
            for (std::size_t i = 0; i < run; ++i) d[i] += s[i];
        } else {
            float* d = mix.data() + 2 * at;
            for (std::size_t i = 0; i < run; ++i) {
                d[2 * i] += s[i] * left;
                d[2 * i + 1] += s[i] * right;
            }
        }
        done += run;
        at = 0;
    }
}

} // namespace

AudioClipPtr MusicSynth::Loop(const MusicDef& def) {
    const int rate = def.SampleRate > 0 ? def.SampleRate : 44100;
    const int channels = def.Stereo ? 2 : 1;
    if (!(def.Tempo > 0)) {
        Log::Warning(fmt::format("MusicSynth: '{}' has tempo {}; making an empty clip", def.Name, def.Tempo));
        return AudioClip::Create(def.Name, rate, channels, {});
    }
    const double secondsPerBeat = 60.0 / def.Tempo;

    double beats = def.Beats;
    if (!(beats > 0)) {
        beats = 0;
        for (const MusicNote& n : def.Notes) beats = std::max(beats, static_cast<double>(n.Start + n.Length));
    }
    const auto loopFrames = static_cast<std::size_t>(std::lround(beats * secondsPerBeat * rate));
    std::vector<float> mix(loopFrames * static_cast<std::size_t>(channels), 0.f);
    if (loopFrames == 0) return AudioClip::Create(def.Name, rate, channels, std::move(mix));

    int badNotes = 0;
    std::vector<float> scratch;
    for (std::size_t index = 0; index < def.Notes.size(); ++index) {
        const MusicNote& note = def.Notes[index];
        if (note.Voice < 0 || note.Voice >= static_cast<int>(def.Voices.size())) {
            ++badNotes;
            continue;
        }
        const MusicVoice& voice = def.Voices[static_cast<std::size_t>(note.Voice)];
        ToneDef tone = voice.Tone;
        const float frequency = note.Frequency > 0 ? note.Frequency : ClipSynth::MidiToFrequency(note.Midi);
        const float bend =
            (tone.EndFrequency > 0 && tone.StartFrequency > 0) ? tone.EndFrequency / tone.StartFrequency : 1.f;
        tone.StartFrequency = frequency;
        tone.EndFrequency = frequency * bend;
        // The voice's release rings after the note is let go, so it is added to the held length.
        tone.Duration =
            static_cast<float>(std::max(0.f, note.Length) * secondsPerBeat) + std::max(0.f, tone.Envelope.Release);
        tone.SampleRate = rate;
        // Each note gets its own noise so repeated drum hits are not identical copies.
        tone.Seed = tone.Seed + static_cast<std::uint32_t>(index) * 7919u;

        const std::size_t frames = ClipSynth::FrameCount(tone);
        if (frames == 0) continue;
        scratch.assign(frames, 0.f);
        ClipSynth::Render(tone, scratch.data(), frames, std::clamp(note.Velocity, 0.f, 1.f));

        double start = std::fmod(static_cast<double>(note.Start), beats);
        if (start < 0) start += beats;
        const auto startFrame = static_cast<std::size_t>(std::lround(start * secondsPerBeat * rate));
        // Equal-power panning keeps a voice equally loud wherever it sits.
        const float angle = (std::clamp(voice.Pan, -1.f, 1.f) + 1) * 0.25f * 3.14159265f;
        AddWrapped(mix, channels, loopFrames, startFrame, scratch, frames, std::cos(angle), std::sin(angle));
    }
    if (badNotes > 0)
        Log::Warning(fmt::format("MusicSynth: '{}' skipped {} notes naming a missing voice", def.Name, badNotes));

    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    if (peak > 0) {
        const float scale = std::clamp(def.Peak, 0.f, 1.f) / peak;
        for (float& s : mix) s *= scale;
    }
    return AudioClip::Create(def.Name, rate, channels, std::move(mix));
}

int MusicSynth::NoteNumber(std::string_view name) {
    static constexpr int Steps[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (name.empty()) return -1;
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return -1;
    int semitone = Steps[letter - 'A'];
    std::size_t i = 1;
    if (i < name.size() && (name[i] == '#' || name[i] == 'b')) {
        semitone += name[i] == '#' ? 1 : -1;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return -1;
    const int octave = negative ? -(name[i] - '0') : name[i] - '0';
    if (octave < -1) return -1;
    const int midi = (octave + 1) * 12 + semitone;
    return midi >= 0 && midi <= 127 ? midi : -1;
}

} // namespace Engine
