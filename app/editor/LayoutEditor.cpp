/*
 * Shows a layout document as a board of bubble nodes with a palette and buttons, and turns keys
 * and presses into edits. The document decides what is shown: after a change Show rebuilds the
 * nodes from it and SayState the labels. Remove mode runs the other way: BubbleEditor takes nodes
 * out of the scene, and Tick finds which are gone and clears their cells. Tick advances a frame
 * and BuildFrame collects its drawing; Activate sets the engine's shared state (time, input,
 * screen size, active scene) back to this editor.
 */
#include "app/editor/LayoutEditor.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/scene/CameraFit.h"
#include "app/scene/GameConfig.h"
#include "app/scene/SceneLook.h"
#include "app/scene/UiKit.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleEditor.h"

namespace {

// Palette casts 1 to this number to BubbleColor, so those values must be the placeable colours. It
// is also the number of buttons in a palette row.
constexpr int ColorCount = 6;
const Engine::Color AnchorMark = Engine::Color::Hex(0x1A1433);

// Used in the mode line and as the names of the palette buttons, so the plain and the anchor
// button of a colour share one name.
const char* ColorName(BubbleColor color) {
    switch (color) {
    case BubbleColor::Blue: return "blue";
    case BubbleColor::Yellow: return "yellow";
    case BubbleColor::Red: return "red";
    case BubbleColor::Green: return "green";
    case BubbleColor::Pink: return "pink";
    case BubbleColor::Cyan: return "cyan";
    case BubbleColor::None: break;
    }
    return "none";
}

// A corner radius of 0 makes the rounded box a plain rectangle. All the board's boxes lie at the
// same depth, so order settles which is on top: panel -20, grid -19, bottom line -18.
void AddWorldBox(Engine::Scene& scene, Engine::Node* parent, Engine::Vector3 at, Engine::Vector2 size,
                 Engine::Color color, int order) {
    Engine::Node& node = scene.CreateNode("Box", parent);
    node.SetPosition(at);
    node.AddComponent<Engine::Renderer>(Engine::RendererDef{.Look = Engine::RenderLook::RoundedBox,
                                                            .Size = size,
                                                            .ColorOverride = color,
                                                            .Shading = Engine::Shade::Flat,
                                                            .CornerRadius = 0,
                                                            .SortingOrder = order});
}

} // namespace

// All plain bubbles come first, then the anchors. The index is shared by _selected, the marks and
// the buttons: index 8 is the anchor of colour 3 (8 % 6 + 1).
std::vector<EditorBubble> LayoutEditor::Palette() {
    std::vector<EditorBubble> out;
    for (int sticky = 0; sticky < 2; ++sticky)
        for (int c = 1; c <= ColorCount; ++c) out.push_back({static_cast<BubbleColor>(c), sticky == 1});
    return out;
}

LayoutEditor::LayoutEditor(LayoutDocument document, BoardGeometry geometry, int width, int height)
    : _document(std::move(document)),
      _geometry(geometry),
      _width(width),
      _height(height) {
    // Time, input and screen size belong to the whole program, so they are set before the scene is
    // built; Build creates a canvas that depends on the screen size.
    Engine::Time::Reset();
    Engine::Input::Reset();
    Engine::Canvas::SetScreenSize(width, height);
    _scene = std::make_unique<Engine::Scene>("Editor", [this](Engine::Scene& scene) { Build(scene); });
    _scene->MakeActive();
    _scene->Build();
    // Show needs the templates and the area, and SayState the labels, all of which Build makes.
    Show();
    SayState();
}

LayoutEditor::~LayoutEditor() {
    // The scene's listeners hold a pointer to this editor, so the scene goes first, while the
    // other members still exist.
    _scene.reset();
    Engine::Input::Reset();
}

// Creates the nodes that stay for the editor's whole life; the bubbles themselves are left to
// Show. The camera comes first because the camera fit and the canvas both refer to it.
void LayoutEditor::Build(Engine::Scene& scene) {
    Engine::Node& cameraNode = scene.CreateNode("MainCamera");
    cameraNode.SetTag("MainCamera");
    cameraNode.SetPosition({0, SceneLayout::CameraY, -10});
    _camera = cameraNode.AddComponent<Engine::Camera>(Engine::CameraDef{.OrthographicSize = SceneLayout::HalfHeight,
                                                                        .BackgroundColor = SceneLook::SkyBottom,
                                                                        .PixelWidth = _width,
                                                                        .PixelHeight = _height});
    // The board keeps its place among the palette and the controls at every frame shape: the
    // camera widens its view as the canvas does.
    cameraNode.AddComponentWith<CameraFit>([this](CameraFit& fit) {
        fit._camera = _camera;
        fit._halfSize = {SceneLayout::HalfWidth, SceneLayout::HalfHeight};
    });
    _templates = CreateBoardTemplates(scene);

    // The board: its panel, the cells the layout may fill, and the line under the last one.
    const float width = static_cast<float>(_geometry.LineSize);
    const int rows = _document.MaxRows();
    // TopRowY is the centre of the top row, so its upper edge is half a unit higher. With TopRowY
    // 9.5 and 10 rows, top is 10, the panel is centred on y = 5 and the row lines run from 9 down
    // to 1.
    const float top = _geometry.TopRowY + 0.5f;
    Engine::Node& look = scene.CreateNode("BoardLook");
    AddWorldBox(scene, &look, {0, top - static_cast<float>(rows) * 0.5f, 1},
                {width + 0.3f, static_cast<float>(rows) + 0.2f}, SceneLook::BoardPanel, -20);
    // Starts at 1 because just the borders between columns are drawn: 8 columns get 7 lines.
    for (int c = 1; c < _geometry.LineSize; ++c)
        AddWorldBox(scene, &look,
                    {_geometry.LeftEdge() + static_cast<float>(c), top - static_cast<float>(rows) * 0.5f, 1},
                    {0.04f, static_cast<float>(rows)}, SceneLook::GridLine, -19);
    for (int r = 1; r < rows; ++r)
        AddWorldBox(scene, &look, {0, top - static_cast<float>(r), 1}, {width, 0.04f}, SceneLook::GridLine, -19);
    // y = 0: the remove mode edits above it only.
    AddWorldBox(scene, &look, {0, 0, 1}, {width, 0.06f}, Engine::Color::Hex(0x5A4F9A), -18);

    _area = &scene.CreateNode("Layout");
    // Show moves the bubbles it replaces here, so they are out of the layout area at once although
    // their destruction comes later.
    _gone = &scene.CreateNode("Removed");
    _gone->SetActive(false);

    // The UI: the mode and the status above the board, the palette below it.
    Engine::Canvas& canvas =
        Engine::CreateCanvas(scene, "Canvas",
                             {.RenderMode = Engine::CanvasRenderMode::ScreenSpaceCamera,
                              .ReferenceResolution = {SceneLayout::ReferenceWidth, SceneLayout::ReferenceHeight},
                              .MatchMode = Engine::ScreenMatchMode::Expand});
    Engine::Camera* camera = _camera;
    // The view is twice the orthographic size high, so a half height of 10 on 2000 pixels gives
    // 0.01 units per pixel. It is worked out when asked for, so it follows changes of the camera's
    // size.
    canvas.SetCameraView([camera] {
        const Engine::Vector3 p = camera->GetNode().Position();
        return Engine::CanvasCameraView{.Center = {p.x, p.y, 0},
                                        .UnitsPerPixel =
                                            2 * camera->OrthographicSize() / static_cast<float>(camera->PixelHeight())};
    });
    canvas.ApplyPlacement();
    // Presses reach the palette and the controls through the scene's event system.
    scene.CreateNode("EventSystem").AddComponent<Engine::EventSystem>();
    Engine::Node& ui = canvas.GetNode();
    _modeLabel = &UiKit::Label(ui, "Mode", UiKit::Frame(40, 30, 1000, 70), "", {.Size = 46});
    _statusLabel = &UiKit::Label(ui, "Status", UiKit::Frame(40, 110, 1000, 60), "", {.Size = 32, .Outline = 2});
    struct Control {
        const char* caption;
        std::function<void()> act;
    };
    // These run while Tick is ticking the scene. Play just sets a flag, which Tick returns once
    // the frame's edits are done.
    const std::vector<Control> controls = {
        {"Place (E)", [this] { SetMode(Mode::Place); }},
        {"Remove (R)", [this] { SetMode(Mode::Remove); }},
        {"Undo", [this] { Undo(); }},
        {"Redo", [this] { Redo(); }},
        {"Save", [this] { Save(); }},
        {"Play (P)", [this] { _playAsked = true; }},
    };
    Engine::Node& bar = UiKit::Group(ui, "Controls", UiKit::Fill());
    // Buttons 160 wide at steps of 172 leave gaps of 12; the sixth starts at 890 and ends at 1050.
    for (size_t i = 0; i < controls.size(); ++i) {
        UiKit::ButtonParts b =
            UiKit::MakeButton(bar, controls[i].caption, UiKit::Frame(30 + 172 * static_cast<float>(i), 200, 160, 100),
                              Engine::Color::Hex(0x3B6FD8), controls[i].caption, 30, 24);
        b.Button->OnClick().AddListener(controls[i].act);
    }

    Engine::Node& palette = UiKit::Group(ui, "Palette", UiKit::Fill());
    const std::vector<EditorBubble> entries = Palette();
    for (size_t i = 0; i < entries.size(); ++i) {
        // Index 8 falls in column 2 of the second row: left 120 + 290 = 410, top 1545 + 160 =
        // 1705.
        const float left = 120 + 145 * static_cast<float>(i % ColorCount);
        const float topPx = 1545 + 160 * static_cast<float>(i / ColorCount);
        // Made before its button and 10 larger on each side, so it shows as a frame around the
        // selected one. SayState switches the marks on and off.
        Engine::Image& mark = UiKit::Panel(palette, "Selected", UiKit::Frame(left - 10, topPx - 10, 140, 140),
                                           Engine::Color::White(), 30, Engine::Shade::Flat);
        _selectionMarks.push_back(&mark.GetNode());
        UiKit::ButtonParts b =
            UiKit::MakeButton(palette, ColorName(entries[i].Color), UiKit::Frame(left, topPx, 120, 120),
                              BubbleDisplayColor(entries[i].Color), "", 30, 60);
        if (entries[i].Sticky) UiKit::Disc(b.Face->GetNode(), "Anchor", UiKit::Centered(0, 0, 44, 44), AnchorMark);
        const int index = static_cast<int>(i);
        b.Button->OnClick().AddListener([this, index] { Select(index); });
        _paletteButtons.push_back(b.Button);
    }
    UiKit::Label(ui, "Plain", UiKit::Frame(0, 1585, 115, 40), "plain", {.Size = 28, .Outline = 2});
    UiKit::Label(ui, "Anchor", UiKit::Frame(0, 1745, 115, 40), "anchor", {.Size = 28, .Outline = 2});

    // The remove mode: the palette's buttons arm it, a press on the upper half removes.
    _remover = scene.CreateNode("BubbleEditor").AddComponentWith<BubbleEditor>([&](BubbleEditor& e) {
        // One template for each palette entry, in the same order; an anchor entry repeats the
        // plain bubble of its colour.
        for (const EditorBubble& entry : entries)
            e._templates.push_back(_templates.Bubbles[static_cast<size_t>(ToIndex(entry.Color))]);
        e._buttons = &palette;
        e._area = _area;
        e._radius = 0.5f;
    });
    // Stays off until SetMode chooses the remove mode.
    _remover->SetEnabled(false);
}

// Rebuilds every bubble node from the document, so any edit can be shown without working out what
// changed. Pointers to the earlier bubble nodes must not be used after this.
void LayoutEditor::Show() {
    for (auto& [node, cell] : _shown) {
        // Destroy takes effect at the end of a tick, so without this move the old bubbles would
        // stay in the area beside the new ones until then.
        node->SetParent(_gone, true);
        Engine::Destroy(node);
    }
    _shown.clear();
    for (int r = 0; r < _document.MaxRows(); ++r)
        for (int c = 0; c < _document.Columns(); ++c) {
            const EditorBubble b = _document.At({c, r});
            if (b.Empty()) continue;
            Engine::Node& node =
                Engine::Instantiate(_templates.Bubbles[static_cast<size_t>(ToIndex(b.Color))]->GetNode(), _area,
                                    _geometry.CellCenter({c, r}));
            // The templates are plain bubbles, so an anchor gets its flag and its dark disc here.
            // The disc is a child of the bubble and goes away with it.
            if (b.Sticky) {
                node.GetComponent<Bubble>()->isSticky = true;
                Engine::Node& mark = _scene->CreateNode("Anchor", &node);
                mark.SetPosition(_geometry.CellCenter({c, r}));
                mark.AddComponent<Engine::Renderer>(Engine::RendererDef{.Look = Engine::RenderLook::Circle,
                                                                        .Size = {0.36f, 0.36f},
                                                                        .ColorOverride = AnchorMark,
                                                                        .Shading = Engine::Shade::Flat,
                                                                        .SortingOrder = 5});
            }
            // Tick uses this pairing to tell which cell a vanished node stood for.
            _shown.push_back({&node, {c, r}});
        }
}

// Call this after changing the mode, the selection, the status or the document, as nothing else
// renews these labels. With unsaved edits the status reads like "a.txt *  undone".
void LayoutEditor::SayState() {
    const EditorBubble b = Palette()[static_cast<size_t>(_selected)];
    _modeLabel->SetText(_mode == Mode::Place
                            ? fmt::format("Place: {} {}", ColorName(b.Color), b.Sticky ? "anchor" : "bubble")
                            : std::string("Remove: press a bubble above the line"));
    _statusLabel->SetText(
        fmt::format("{}{}  {}", _document.File().filename().string(), _document.Modified() ? " *" : "", _status));
    for (size_t i = 0; i < _selectionMarks.size(); ++i) _selectionMarks[i]->SetActive(static_cast<int>(i) == _selected);
}

// The remover is enabled in just the one mode, so a press that places a bubble cannot remove one
// as well.
void LayoutEditor::SetMode(Mode mode) {
    _mode = mode;
    _remover->SetEnabled(mode == Mode::Remove);
    SayState();
}

// Does not change the mode: a colour chosen in remove mode is kept and used on returning to place
// mode.
void LayoutEditor::Select(int index) {
    if (index < 0 || index >= static_cast<int>(_paletteButtons.size())) return;
    _selected = index;
    SayState();
}

// Leaves the bubbles alone, since saving changes no cell; SayState is still needed to drop the "
// *" and show the outcome.
void LayoutEditor::Save() {
    const std::string why = _document.Save();
    _status = why.empty() ? "saved" : "not saved: " + why;
    SayState();
}

void LayoutEditor::Undo() {
    _status = _document.Undo() ? "undone" : "nothing to undo";
    Show();
    SayState();
}

void LayoutEditor::Redo() {
    _status = _document.Redo() ? "redone" : "nothing to redo";
    Show();
    SayState();
}

// Handles keys first, then the scene, then the edits to the layout. Returns true when play was
// asked for in this frame, by key or by button.
bool LayoutEditor::Tick(float frameSeconds) {
    using Engine::Input;
    using Engine::KeyCode;
    // Cleared before both the key check and the scene's tick, since either can set it.
    _playAsked = false;
    if (Input::ControlHeld()) {
        if (Input::GetKeyDown(KeyCode::Z)) Undo();
        if (Input::GetKeyDown(KeyCode::Y)) Redo();
        if (Input::GetKeyDown(KeyCode::S)) Save();
    } else {
        if (Input::GetKeyDown(KeyCode::E)) SetMode(Mode::Place);
        if (Input::GetKeyDown(KeyCode::R)) SetMode(Mode::Remove);
        if (Input::GetKeyDown(KeyCode::P)) _playAsked = true;
    }
    // Settled before the scene runs, so a button that switches the mode during the tick does not
    // alter what this press does. A mode key in the same frame does count, as it was handled
    // above.
    const bool place = _mode == Mode::Place && (Input::GetMouseButtonDown(0) || Input::GetMouseButtonDown(1));
    const bool clear = Input::GetMouseButtonDown(1);
    // Converted before the tick, while the camera still has the view the press was made in.
    const Engine::Vector3 pointer = _camera->ScreenToWorldPoint(Input::MousePosition());
    _scene->Tick(frameSeconds);

    bool changed = false;
    // What the remove mode took away leaves the layout too.
    // (A destroyed node is gone from the area at the end of the tick: only the pointers are
    // compared, never followed.)
    const std::vector<Engine::Node*> present = _area->Children();
    // Bubbles replaced during the tick, say by the Undo button, are not taken for removed ones:
    // Show renews _shown along with the nodes. Using |= runs Remove even when changed is already
    // true, so several bubbles lost in one tick all leave the layout.
    for (auto it = _shown.begin(); it != _shown.end();) {
        if (std::find(present.begin(), present.end(), it->first) == present.end()) {
            changed |= _document.Remove(it->second);
            it = _shown.erase(it);
        } else {
            ++it;
        }
    }
    // In place mode the second button clears the cell, and it wins when both go down together. A
    // press off the board gives no cell, and placing what is already there changes nothing.
    if (place)
        if (const std::optional<BoardCell> cell = _document.CellUnder(_geometry, pointer.x, pointer.y))
            changed |= _document.Place(*cell, clear ? EditorBubble{} : Palette()[static_cast<size_t>(_selected)]);
    if (changed) {
        // The last message, such as "saved", no longer fits once the layout has changed.
        _status.clear();
        Show();
        SayState();
    }
    return _playAsked;
}

// The size is held in three places that must agree: the members, which Activate uses again, the
// shared canvas size and the camera.
void LayoutEditor::SetFrameSize(int width, int height) {
    _width = width;
    _height = height;
    Engine::Canvas::SetScreenSize(width, height);
    _camera->SetPixelSize(width, height);
}

// Call this when returning from another scene. The size is applied again even if it is the same,
// because the canvas size is shared and may have been changed meanwhile.
void LayoutEditor::Activate() {
    Engine::Time::Reset();
    Engine::Input::Reset();
    _scene->MakeActive();
    SetFrameSize(_width, _height);
}

// The board goes into the list before the UI. Without a UI system the board is drawn alone.
void LayoutEditor::BuildFrame(Engine::DrawList& out) {
    _scene->System<Engine::RenderWorld>().BuildWorld(*_scene, out);
    if (Engine::UiSystem* ui = Engine::UiSystem::Of(_scene.get())) ui->BuildDrawList(out);
}
