#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace Engine {

MusicStream::MusicStream(int channels, std::size_t loopFrames, std::vector<Note> notes, float scale)
    : _channels(channels),
      _loopFrames(loopFrames),
      _notes(std::move(notes)),
      _scale(scale) {
    assert(channels == 1 || channels == 2);
    assert(loopFrames > 0);
    _firstVoice.reserve(_notes.size() + 1);
    std::size_t count = 0;
    for (const Note& note : _notes) {
        _firstVoice.push_back(count);
        // Within one block a note sounds at most once for each loop its length spans, and once
        // more as one sounding ends and the next begins.
        count += note.Tone.Frames() / _loopFrames + 2;
    }
    _firstVoice.push_back(count);
    _voices.resize(count);
    // The notes that rang past the end of the loop already sound at its start: each is brought
    // to the frame it has reached, here on the building thread.
    for (std::size_t index = 0; index < _notes.size(); ++index) {
        const Note& note = _notes[index];
        const std::size_t frames = note.Tone.Frames();
        for (std::size_t k = _loopFrames - note.Start; k < frames; k += _loopFrames) VoiceAt(index, k);
    }
}

std::size_t MusicStream::SoundingNotes() const {
    return static_cast<std::size_t>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.Live; }));
}

MusicStream::Voice* MusicStream::VoiceAt(std::size_t note, std::size_t frame) {
    Voice* first = _voices.data() + _firstVoice[note];
    Voice* last = _voices.data() + _firstVoice[note + 1];
    Voice* free = nullptr;
    for (Voice* v = first; v != last; ++v) {
        if (v->Live && v->Tone.Position() == frame) return v;
        if (!v->Live && !free) free = v;
    }
    if (!free) return nullptr;
    free->Live = true;
    free->Tone = _notes[note].Tone;
    // A tone joined part way (only where the stream starts) is rendered up to there unheard.
    for (std::size_t skipped = 0; skipped < frame;) {
        std::fill(_scratch, _scratch + Block, 0.f);
        skipped += free->Tone.Render(_scratch, std::min(Block, frame - skipped));
    }
    return free;
}

void MusicStream::Read(float* out, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(_channels);
    while (frames > 0) {
        const std::size_t piece = std::min({frames, Block, _loopFrames - _position});
        MixBlock(out, piece);
        out += piece * channels;
        frames -= piece;
        _position += piece;
        if (_position == _loopFrames) _position = 0;
    }
}

void MusicStream::MixBlock(float* out, std::size_t frames) {
    const auto channels = static_cast<std::size_t>(_channels);
    std::fill(out, out + frames * channels, 0.f);
    const auto loop = static_cast<std::int64_t>(_loopFrames);
    const auto at = static_cast<std::int64_t>(_position);
    const auto count = static_cast<std::int64_t>(frames);
    for (std::size_t index = 0; index < _notes.size(); ++index) {
        const Note& note = _notes[index];
        const auto length = static_cast<std::int64_t>(note.Tone.Frames());
        // The note's frame at the block's first frame is at - start + m × loop for each loop m it
        // has rung through; every m whose frames meet the block sounds, the latest start first,
        // as the loop mixed whole adds them.
        const std::int64_t offset = at - static_cast<std::int64_t>(note.Start);
        std::int64_t m = offset + count > 0 ? 0 : (-(offset + count) + loop) / loop;
        for (; offset + m * loop < length; ++m) {
            const std::int64_t begin = offset + m * loop;
            const std::int64_t from = std::max<std::int64_t>(begin, 0);
            const std::int64_t to = std::min(begin + count, length);
            if (from >= to) continue;
            Voice* voice = VoiceAt(index, static_cast<std::size_t>(from));
            if (!voice) continue;
            const auto run = static_cast<std::size_t>(to - from);
            std::fill(_scratch, _scratch + run, 0.f);
            voice->Tone.Render(_scratch, run);
            if (voice->Tone.Position() >= voice->Tone.Frames()) voice->Live = false;
            float* d = out + static_cast<std::size_t>(from - begin) * channels;
            if (channels == 1) {
                for (std::size_t i = 0; i < run; ++i) d[i] += _scratch[i];
            } else {
                for (std::size_t i = 0; i < run; ++i) {
                    d[2 * i] += _scratch[i] * note.Left;
                    d[2 * i + 1] += _scratch[i] * note.Right;
                }
            }
        }
    }
    for (std::size_t i = 0; i < frames * channels; ++i) out[i] *= _scale;
}

} // namespace Engine
