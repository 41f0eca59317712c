#include "engine/audio/MusicSynth.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/MusicStream.h"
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

// A piece ready to mix: its loop and every playable note as a tone placed in it.
struct Prepared {
    int rate = 44100;
    int channels = 1;
    std::size_t loopFrames = 0;
    bool valid = false; // false: the tempo is not a number of beats per minute
    std::vector<ToneDef> tones;
    std::vector<float> gains;
    std::vector<MusicStream::Note> placed; // tones not yet made: their place and pan only
};

Prepared Prepare(const MusicDef& def) {
    Prepared p;
    p.rate = def.SampleRate > 0 ? def.SampleRate : 44100;
    p.channels = def.Stereo ? 2 : 1;
    if (!(def.Tempo > 0)) {
        Log::Warning(fmt::format("MusicSynth: '{}' has tempo {}; making an empty clip", def.Name, def.Tempo));
        return p;
    }
    p.valid = true;
    const int rate = p.rate;
    const double secondsPerBeat = 60.0 / def.Tempo;

    double beats = def.Beats;
    if (!(beats > 0)) {
        beats = 0;
        for (const MusicNote& n : def.Notes) beats = std::max(beats, static_cast<double>(n.Start + n.Length));
    }
    p.loopFrames = static_cast<std::size_t>(std::lround(beats * secondsPerBeat * rate));
    if (p.loopFrames == 0) return p;

    int badNotes = 0;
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
        if (ClipSynth::FrameCount(tone) == 0) continue;

        double start = std::fmod(static_cast<double>(note.Start), beats);
        if (start < 0) start += beats;
        // A start that rounds to the loop's end is its first frame.
        const auto startFrame = static_cast<std::size_t>(std::lround(start * secondsPerBeat * rate)) % p.loopFrames;
        // Equal-power panning keeps a voice equally loud wherever it sits.
        const float angle = (std::clamp(voice.Pan, -1.f, 1.f) + 1) * 0.25f * 3.14159265f;
        p.tones.push_back(std::move(tone));
        p.gains.push_back(std::clamp(note.Velocity, 0.f, 1.f));
        p.placed.push_back({.Tone = {}, .Start = startFrame, .Left = std::cos(angle), .Right = std::sin(angle)});
    }
    if (badNotes > 0)
        Log::Warning(fmt::format("MusicSynth: '{}' skipped {} notes naming a missing voice", def.Name, badNotes));
    return p;
}

// The scale that brings the loudest sample to the piece's peak level.
float PeakScale(const MusicDef& def, float peak) { return std::clamp(def.Peak, 0.f, 1.f) / peak; }

} // namespace

AudioClipPtr MusicSynth::Loop(const MusicDef& def) {
    const Prepared p = Prepare(def);
    const auto channels = static_cast<std::size_t>(p.channels);
    std::vector<float> mix(p.loopFrames * channels, 0.f);
    if (!p.valid || p.loopFrames == 0) return AudioClip::Create(def.Name, p.rate, p.channels, std::move(mix));

    std::vector<float> scratch;
    for (std::size_t i = 0; i < p.tones.size(); ++i) {
        const std::size_t frames = ClipSynth::FrameCount(p.tones[i]);
        scratch.assign(frames, 0.f);
        ClipSynth::Render(p.tones[i], scratch.data(), frames, p.gains[i]);
        const MusicStream::Note& at = p.placed[i];
        AddWrapped(mix, p.channels, p.loopFrames, at.Start, scratch, frames, at.Left, at.Right);
    }

    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    if (peak > 0) {
        const float scale = PeakScale(def, peak);
        for (float& s : mix) s *= scale;
    }
    return AudioClip::Create(def.Name, p.rate, p.channels, std::move(mix));
}

AudioClipPtr MusicSynth::Stream(const MusicDef& def) {
    Prepared p = Prepare(def);
    if (!p.valid || p.loopFrames == 0) return AudioClip::Create(def.Name, p.rate, p.channels, {});
    for (std::size_t i = 0; i < p.tones.size(); ++i) p.placed[i].Tone = ToneRenderer(p.tones[i], p.gains[i]);

    // The level is set by the loudest sample of the whole loop: one pass finds it, a block at
    // a time, before anything plays.
    float peak = 0;
    {
        MusicStream pass(p.channels, p.loopFrames, p.placed, 1);
        std::vector<float> block(1024 * static_cast<std::size_t>(p.channels));
        for (std::size_t done = 0; done < p.loopFrames;) {
            const std::size_t frames = std::min<std::size_t>(1024, p.loopFrames - done);
            pass.Read(block.data(), frames);
            for (std::size_t i = 0; i < frames * static_cast<std::size_t>(p.channels); ++i)
                peak = std::max(peak, std::fabs(block[i]));
            done += frames;
        }
    }
    const float scale = peak > 0 ? PeakScale(def, peak) : 1.f;
    auto start = std::make_shared<const MusicStream>(p.channels, p.loopFrames, std::move(p.placed), scale);
    return AudioClip::CreateStreamed(def.Name, p.rate, p.channels, p.loopFrames,
                                     [start] { return std::make_unique<MusicStream>(*start); });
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
