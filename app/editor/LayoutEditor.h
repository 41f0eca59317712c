#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/editor/LayoutDocument.h"
#include "app/scene/BoardTemplates.h"

namespace Engine {
class Button;
class Camera;
class DrawList;
class Node;
class Scene;
class Text;
} // namespace Engine
class BubbleEditor;

/// The layout editor's screen: the layout being edited drawn on the board, a palette of every
/// bubble colour (plain, and as an anchor) and the controls. In place mode a press on the
/// board puts a bubble of the selected entry into the cell under it (replacing what was
/// there; the right button clears the cell); in remove mode the `BubbleEditor` of the scene
/// takes the bubble under a press on the upper half away. Keys: Ctrl+Z undo, Ctrl+Y redo,
/// Ctrl+S save, E place mode, R remove mode, P play the layout.
///
/// A frame runs as the game's do: `Engine::Input::BeginFrame`, the frame's events, `Tick`,
/// then `BuildFrame`. The window part (the desktop loop, the play-test) lives in the program.
class LayoutEditor {
public:
    enum class Mode { Place, Remove };
    /// A palette entry: a colour, plain or an anchor.
    static std::vector<EditorBubble> Palette();

    LayoutEditor(LayoutDocument document, BoardGeometry geometry, int width, int height);
    ~LayoutEditor();
    LayoutEditor(const LayoutEditor&) = delete;
    LayoutEditor& operator=(const LayoutEditor&) = delete;

    LayoutDocument& Document() { return _document; }
    Mode CurrentMode() const { return _mode; }
    void SetMode(Mode mode);
    /// The selected palette entry.
    int Selected() const { return _selected; }
    void Select(int index);
    /// The last thing said to the designer (saved, why not, undone...).
    const std::string& Status() const { return _status; }

    /// Runs one frame: the keys, the scene's tick (buttons, the remove mode), the press of the
    /// place mode. Returns true when the designer asked to play the layout (P).
    bool Tick(float frameSeconds);
    void SetFrameSize(int width, int height);
    /// Makes the editor's scene the active one again, with fresh time and input (after a
    /// play-test ran its own scene).
    void Activate();
    void BuildFrame(Engine::DrawList& out);

    Engine::Scene& Scene() { return *_scene; }
    Engine::Camera& Camera() const { return *_camera; }
    /// The palette's buttons, in palette order, and the controls.
    const std::vector<Engine::Button*>& PaletteButtons() const { return _paletteButtons; }
    BubbleEditor& Remover() const { return *_remover; }
    /// The bubbles shown, in the layout's reading order.
    Engine::Node& Area() const { return *_area; }

    /// Saves, undoes, redoes, saying what happened in `Status`.
    void Save();
    void Undo();
    void Redo();

private:
    void Build(Engine::Scene& scene);
    void Show();
    void SayState();

    LayoutDocument _document;
    BoardGeometry _geometry;
    int _width;
    int _height;
    std::unique_ptr<Engine::Scene> _scene;
    BoardTemplates _templates;
    Engine::Camera* _camera = nullptr;
    Engine::Node* _area = nullptr;
    Engine::Node* _gone = nullptr;
    BubbleEditor* _remover = nullptr;
    Engine::Text* _statusLabel = nullptr;
    Engine::Text* _modeLabel = nullptr;
    std::vector<Engine::Button*> _paletteButtons;
    std::vector<Engine::Node*> _selectionMarks;
    // The nodes shown and the cells they stand for.
    std::vector<std::pair<Engine::Node*, BoardCell>> _shown;
    Mode _mode = Mode::Place;
    int _selected = 0;
    bool _playAsked = false;
    std::string _status;
};
