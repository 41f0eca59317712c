#pragma once
#include <cstddef>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

namespace Engine {

/// A looping piece of music made as it plays, a few hundred frames at a time: the same samples
/// a loop mixed whole holds, in the same order of sums, but only the notes sounding now are
/// worked on. A note that rings past the loop's end sounds on into its start, the first time
/// round too. Built by `MusicSynth::Stream`; copying one (on the main thread) gives a stream at
/// the same place.
class MusicStream final : public AudioStream {
public:
    /// One note: its tone from the first frame, where in the loop it starts, and how loud it is
    /// on the left and right (stereo only).
    struct Note {
        ToneRenderer Tone;
        std::size_t Start = 0; ///< Frame of the loop, below its length.
        float Left = 1, Right = 1;
    };

    /// A stream of channels (1 or 2) looping every loopFrames frames (more than 0), the notes
    /// summed in their order, every sample then scaled by scale. Starts at the loop's first
    /// frame with the notes ringing into it already sounding.
    MusicStream(int channels, std::size_t loopFrames, std::vector<Note> notes, float scale);

    void Read(float* out, std::size_t frames) override;

    /// The loop frame the next `Read` starts at.
    std::size_t Position() const { return _position; }
    /// Notes sounding at the moment (a note ringing over itself counts each time).
    std::size_t SoundingNotes() const;

private:
    // Frames mixed at once.
    static constexpr std::size_t Block = 256;
    // One note sounding: its tone at the frame it has reached.
    struct Voice {
        ToneRenderer Tone;
        bool Live = false;
    };
    void MixBlock(float* out, std::size_t frames);
    Voice* VoiceAt(std::size_t note, std::size_t frame);

    int _channels;
    std::size_t _loopFrames;
    std::vector<Note> _notes;
    float _scale;
    std::size_t _position = 0;
    // Each note's voices: as many as it can have sounding within one block.
    std::vector<Voice> _voices;
    std::vector<std::size_t> _firstVoice; // per note, and one past the last
    float _scratch[Block] = {};
};

} // namespace Engine
