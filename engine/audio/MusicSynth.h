#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

namespace Engine {

/// One instrument of a piece: how its notes sound. The tone's frequency and duration come
/// from each note; its slide (`EndFrequency` against `StartFrequency`) bends every note by the
/// same ratio, and its `Volume` is the instrument's level in the mix.
struct MusicVoice {
    ToneDef Tone{};
    float Pan = 0; ///< -1 full left .. 1 full right; used by stereo pieces only.
};

/// One note of a piece, placed in beats.
struct MusicNote {
    float Midi = 69;     ///< MIDI note number (60 = middle C, 69 = A4); may be fractional.
    float Frequency = 0; ///< Hz; when above 0 it is used instead of `Midi` (drums, noise hits).
    float Start = 0;     ///< Beats from the start of the loop.
    float Length = 1;    ///< Beats the note is held before its voice's release begins.
    int Voice = 0;       ///< Index into `MusicDef::Voices`.
    float Velocity = 1;  ///< Loudness 0..1 of this note within its voice.
};

/// A looping piece: voices, notes and a tempo. Sound that rings past the end of the loop (a
/// release, a long note) wraps round to its start, so the clip loops without a seam.
struct MusicDef {
    std::string Name = "music";
    float Tempo = 120; ///< Beats per minute.
    float Beats = 0;   ///< Loop length in beats; 0 ends it where the last note is let go.
    std::vector<MusicVoice> Voices;
    std::vector<MusicNote> Notes;
    float Peak = 0.9f;   ///< The mix is scaled so its loudest sample has this level (0..1].
    bool Stereo = false; ///< Two channels with each voice placed by its `Pan`.
    int SampleRate = 44100;
};

/// Mixes `MusicDef` pieces into looping clips, deterministically.
class MusicSynth {
public:
    /// The whole loop as one clip, normalised to def.Peak so it never clips. Notes naming a
    /// voice that does not exist are skipped with one log warning; a tempo of 0 or less, or
    /// no notes and no length, gives an empty clip.
    static AudioClipPtr Loop(const MusicDef& def);
    /// The same loop made as it plays (`AudioClip::CreateStreamed`): each stream opened gives
    /// exactly the samples of `Loop`, over and over, and holds only the notes sounding. Making
    /// it costs one pass over the loop (to find its peak); an empty piece gives an empty clip
    /// held in memory, as `Loop` does.
    static AudioClipPtr Stream(const MusicDef& def);

    /// The MIDI number of a note name: a letter A..G, optional '#' or 'b', then an octave
    /// from -1 to 9 ("C4" = 60, "A4" = 69, "Bb2" = 46). -1 when the text is not a note.
    static int NoteNumber(std::string_view name);
};

} // namespace Engine
