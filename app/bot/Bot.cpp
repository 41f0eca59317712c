/*
 * Plays the game by turning what the scene shows into pointer input, a frame at a time. Step first
 * plays back a queue of pointer frames, then lets a short wait run out, and then has Play look at
 * the scene again. Play deals with panels before the board, plans the shot with BestShot, and ends
 * by queueing one tap or one drag, or nothing. Since a gesture and its pause are finished before
 * the next look, a decision is not made halfway through the last one.
 */
#include "app/bot/Bot.h"

#include <algorithm>

#include "app/scene/GameConfig.h"
#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/board/BlockBubble.h"
#include "game/board/BlockShape.h"
#include "game/board/Bubble.h"
#include "game/board/BubbleManager.h"
#include "game/board/Challenge.h"
#include "game/economy/GameData.h"
#include "game/economy/QuickShopItem.h"
#include "game/shooter/BoosterButton.h"
#include "game/shooter/Shooter.h"
#include "game/shooter/ShooterBooster.h"

namespace {

// Frames a person takes between seeing something and acting on it.
constexpr int LookFrames = 6;
// Counted in calls of Play, not in frames of the scene: calls of Step spent on queued input or
// waiting do not add to it.
constexpr int RecapFrames = 30;
constexpr int GiftFrames = 40;

bool Live(const Engine::Node* node) { return node && node->ActiveInHierarchy(); }

Engine::Vector2 ScreenCentre(const Engine::Node& node) {
    const auto* rect = node.GetComponent<Engine::RectTransform>();
    if (!rect) return {};
    return rect->ScreenRect().Center();
}

// The bot's booster of a kind (its rule's use); with turns, the one making that many quarter
// turns, else the one making one. -1 when there is none.
int BoosterFor(BotBoosterUse use, int quarterTurns = 0) {
    // Stays -1 for uses other than Turn. When three turns are wanted and no booster makes three,
    // the one-turn booster is returned; the bot then turns once and plans again from there.
    int fallback = -1;
    for (const BoosterDefinition& d : ShooterBoosters()) {
        if (d.Bot.Use != use) continue;
        if (use != BotBoosterUse::Turn || d.Bot.QuarterTurns == quarterTurns) return static_cast<int>(d.Id);
        if (d.Bot.QuarterTurns == 1) fallback = static_cast<int>(d.Id);
    }
    return fallback;
}

} // namespace

// The use counts are indexed by booster id, so the ids must run below the size of the
// ShooterBoosters list.
Bot::Bot(std::uint32_t seed) : _random(seed), _uses(ShooterBoosters().size(), 0) {}

// Queued frames, the wait and the random generator are left as they are, so the bot's draws carry
// on from one level into the next.
void Bot::StartLevel() {
    _shots = 0;
    _boosters = 0;
    _turnsThisShot = 0;
    _swappedThisShot = false;
    _uses.assign(ShooterBoosters().size(), 0);
    _recapFrames = 0;
}

void Bot::Step(const GameSceneParts& parts) {
    if (!_script.empty()) {
        // Copied, not referenced, because pop_front destroys the queue's element. Taking one entry
        // per call also puts a press and its release on different frames.
        const Frame frame = _script.front();
        _script.pop_front();
        switch (frame.kind) {
        case Frame::Kind::Press:
            Engine::Input::SetPointer(frame.at.x, frame.at.y, true);
            _pointerDown = true;
            break;
        case Frame::Kind::Move: Engine::Input::SetPointerPosition(frame.at.x, frame.at.y); break;
        case Frame::Kind::Release:
            Engine::Input::SetPointer(frame.at.x, frame.at.y, false);
            _pointerDown = false;
            break;
        case Frame::Kind::Wait: break;
        }
        return;
    }
    if (_wait > 0) {
        --_wait;
        return;
    }
    Play(parts);
}

// Queues the tap without touching the input yet. With LookFrames it takes 8 calls of Step: press,
// release and 6 waits, during which the scene can react before Play looks again.
void Bot::Tap(Engine::Vector2 screen, int settleFrames) {
    _script.push_back({Frame::Kind::Press, screen});
    _script.push_back({Frame::Kind::Release, screen});
    for (int i = 0; i < settleFrames; ++i) _script.push_back({Frame::Kind::Wait, screen});
}

// True means a tap was queued, and Play must then return so that no second gesture is planned on
// the same view. The booster's id is its index in parts.Boosters; the -1 of BoosterFor is turned
// down here.
bool Bot::TapButton(const GameSceneParts& parts, int booster, int reserve) {
    if (booster < 0 || booster >= static_cast<int>(parts.Boosters.size())) return false;
    BoosterButton* button = parts.Boosters[static_cast<size_t>(booster)];
    if (!button || !button->IsAllowed() || !Live(&button->GetNode())) return false;
    // Boosters cost coins: only one the coins pay for, keeping reserve back.
    const int price = button->_quickBuy ? button->_quickBuy->_cost : 0;
    // With a price of 100 and a reserve of 50, the tap needs at least 150 coins.
    if (!button->IsAffordable() || Vantorel::Scripts::GameData::Coins() < price + reserve) return false;
    Tap(ScreenCentre(button->GetNode()), LookFrames);
    ++_boosters;
    return true;
}

int Bot::BoosterPrice(const GameSceneParts& parts, int booster) {
    if (booster < 0 || static_cast<size_t>(booster) >= parts.Boosters.size()) return 0;
    const BoosterButton* button = parts.Boosters[static_cast<size_t>(booster)];
    return button && button->_quickBuy ? button->_quickBuy->_cost : 0;
}

int Bot::RescueReserve(const GameSceneParts& parts) {
    // The price of the first rescue tried (the cheapest way out of a crowded board).
    const BoosterDefinition* first = nullptr;
    // On equal RescueOrder the earlier entry stays, which matches the stable sort in Play, so the
    // price kept back belongs to the rescue that is tried first.
    for (const BoosterDefinition& d : ShooterBoosters())
        if (d.Bot.Use == BotBoosterUse::Rescue && (!first || d.Bot.RescueOrder < first->Bot.RescueOrder)) first = &d;
    return first ? BoosterPrice(parts, static_cast<int>(first->Id)) : 0;
}

bool Bot::UseCounted(const GameSceneParts& parts, const BoosterDefinition& booster, int reserve) {
    int& uses = _uses[static_cast<size_t>(booster.Id)];
    // The order matters: the level's limit comes first, so a spent booster does not reach
    // MayUseBooster, which is handed the random generator. TapButton comes last because it queues
    // the tap. A refusal at any of the three leaves the count unchanged.
    if (uses >= booster.Bot.PerLevel ||
        !_skill.MayUseBooster(BoosterPrice(parts, static_cast<int>(booster.Id)), _random) ||
        !TapButton(parts, static_cast<int>(booster.Id), reserve))
        return false;
    ++uses;
    return true;
}

void Bot::Play(const GameSceneParts& parts) {
    // Panels first: resume a paused game, start a level, leave the recap.
    if (Live(parts.PausePanel) && parts.ResumeButton) {
        Tap(ScreenCentre(parts.ResumeButton->GetNode()), LookFrames);
        return;
    }
    // A gift over the start screen: look at it a moment, open it, then close it.
    if (Live(parts.GiftPanel)) {
        if (++_giftFrames < GiftFrames) return;
        _giftFrames = 0;
        // The open button comes first and the loop stops after one tap, so opening and closing the
        // gift are separate taps with a full count of GiftFrames before each.
        for (Engine::Button* button : {parts.GiftOpenButton, parts.GiftCloseButton})
            if (button && Live(&button->GetNode()) && button->IsInteractable()) {
                Tap(ScreenCentre(button->GetNode()), LookFrames);
                break;
            }
        return;
    }
    if (Live(parts.StartOverlay)) {
        Tap(ScreenCentre(*parts.StartOverlay), LookFrames);
        return;
    }
    // The recap's roulette: stop it after a wait of the bot's choosing.
    if (Engine::Button* stop = parts.RouletteStopButton; stop && Live(&stop->GetNode()) && stop->IsInteractable()) {
        if (_rouletteWait < 0) _rouletteWait = std::uniform_int_distribution<int>(5, 60)(_random);
        // A draw of 5 makes five calls count down and return; the sixth finds 0 and taps. The
        // negative value afterwards makes the next roulette draw afresh.
        if (_rouletteWait-- > 0) return;
        _rouletteWait = -1;
        Tap(ScreenCentre(stop->GetNode()), LookFrames);
        return;
    }
    if (Live(parts.RecapButtons)) {
        if (++_recapFrames < RecapFrames) return;
        _recapFrames = 0;
        Engine::Button* button =
            parts.NextButton && Live(&parts.NextButton->GetNode()) ? parts.NextButton : parts.RetryButton;
        // The count was cleared above, so a button that is not interactable yet is tried again
        // after another RecapFrames calls.
        if (button && button->IsInteractable()) Tap(ScreenCentre(button->GetNode()), LookFrames);
        return;
    }

    Shooter* shooter = parts.Launcher;
    // While the launcher is not ready nothing is queued and no wait is set, so the next Step
    // checks again.
    if (!shooter || !parts.Board || !shooter->CanShoot || !shooter->Enabled() || shooter->IsAiming() ||
        !shooter->CurrentShape() || !Live(&shooter->GetNode()))
        return;

    const BoardGeometry geometry = SceneLayout::Geometry();
    const BoardModel board = ReadBoard(parts);
    // Without goals the needs stay zero, and the planner then scores pops without the bonus for
    // useful ones.
    GoalNeeds needs(BubbleColorCount, 0);
    if (parts.Goals)
        for (int s = 0; s < BubbleColorCount; ++s) needs[static_cast<size_t>(s)] = parts.Goals->Remaining(s);

    const ShapeModel current = ReadShape(*shooter->CurrentShape());
    const ShotOutcome now = BestShot(board, current, needs, geometry, shooter->_positionBounds);

    // The coins a rescue needs stay back from the boosters that only improve a shot.
    const int reserve = RescueReserve(parts);
    // A quarter turn (or three) that lands better: turn, then look again.
    if (_skill.LooksAhead && _turnsThisShot < 3) {
        int bestTurns = 0;
        double bestScore = now.Score;
        for (int t = 1; t < 4; ++t) {
            const ShotOutcome turned = BestShot(board, current.Turned(t), needs, geometry, shooter->_positionBounds);
            // The bar rises with the best turn so far, not just with the unturned shot. With
            // scores of 20 unturned, 25 for one turn and 28 for two, one turn wins, because 28
            // does not exceed 25 + 4.
            if (turned.Score > bestScore + 4) {
                bestScore = turned.Score;
                bestTurns = t;
            }
        }
        // After the tap, the next Play reads the piece in its new rotation and plans from scratch.
        // If the button cannot be tapped, control falls through to the swap and the shot.
        if (bestTurns != 0 && TapButton(parts, BoosterFor(BotBoosterUse::Turn, bestTurns), reserve)) {
            ++_turnsThisShot;
            return;
        }
    }
    // The waiting piece fits much better: swap them.
    if (_skill.LooksAhead && !_swappedThisShot && shooter->NextShape()) {
        const ShotOutcome next =
            BestShot(board, ReadShape(*shooter->NextShape()), needs, geometry, shooter->_positionBounds);
        // The waiting piece is judged as it lies, without trying turns, and must win by more than
        // 12. The flag allows one swap per shot, which keeps the bot from swapping to and fro.
        if (next.Score > now.Score + 12 && TapButton(parts, BoosterFor(BotBoosterUse::Swap), reserve)) {
            _swappedThisShot = true;
            return;
        }
    }
    // Close to the danger line with nothing good to play: the rescue boosters in their order
    // (clear the lowest row, pack the columns, try other colours).
    const bool cramped = board.LowestRow() >= board.DangerRow - 3;
    // A DangerRow of 12 makes the board cramped once its lowest bubble is in row 9 or further
    // down.
    if (now.Loses || (cramped && now.Popped == 0)) {
        std::vector<const BoosterDefinition*> rescues;
        for (const BoosterDefinition& d : ShooterBoosters())
            if (d.Bot.Use == BotBoosterUse::Rescue) rescues.push_back(&d);
        std::stable_sort(rescues.begin(), rescues.end(),
                         [](const auto* a, const auto* b) { return a->Bot.RescueOrder < b->Bot.RescueOrder; });
        // No reserve is passed, since these boosters are what the reserve was saved for. A rescue
        // that is spent, declined or too dear gives way to the next one.
        for (const BoosterDefinition* d : rescues)
            if (UseCounted(parts, *d)) return;
    }
    // Now and then, with nothing to pop, a person tries a booster anyway (new colours).
    for (const BoosterDefinition& d : ShooterBoosters())
        if (d.Bot.IdlePercent > 0 && now.Popped == 0 && _uses[static_cast<size_t>(d.Id)] < d.Bot.PerLevel &&
            std::uniform_int_distribution<int>(0, 99)(_random) < d.Bot.IdlePercent && UseCounted(parts, d, reserve))
            return;
    Fire(parts, _skill.Aim(now, board, current, needs, geometry, shooter->_positionBounds, _random));
}

void Bot::Fire(const GameSceneParts& parts, float launcherX) {
    const Engine::Camera* camera = parts.Camera;
    if (!camera) return;
    const Engine::Vector3 home = parts.Launcher->GetNode().Position();
    // The plan is in world coordinates while the pointer works in screen coordinates, so both ends
    // of the drag go through the camera.
    auto screen = [&](float x, float y) {
        const Engine::Vector3 s = camera->WorldToScreenPoint({x, y, 0});
        return Engine::Vector2{s.x, s.y};
    };
    // Press above the launcher, drag across to the column, hold a moment, let go.
    const Engine::Vector2 from = screen(home.x, home.y + 1.8f);
    const Engine::Vector2 to = screen(launcherX, home.y + 2.4f);
    _script.push_back({Frame::Kind::Press, from});
    // The moves land at one third, two thirds and the whole of the way, so the drag spans several
    // frames instead of jumping to the column.
    for (int i = 1; i <= 3; ++i) {
        const float t = static_cast<float>(i) / 3.0f;
        _script.push_back({Frame::Kind::Move, from + (to - from) * t});
    }
    for (int i = 0; i < 3; ++i) _script.push_back({Frame::Kind::Move, to});
    _script.push_back({Frame::Kind::Release, to});
    // Counted when the drag is queued, not when the piece lands. Without a camera the function has
    // already returned and no shot is counted.
    ++_shots;
    _turnsThisShot = 0;
    _swappedThisShot = false;
    // Starts running down after the queue is empty: the drag's 8 frames, then 6 idle ones, so Play
    // looks again on the 15th call of Step.
    _wait = LookFrames;
}

BoardModel Bot::ReadBoard(const GameSceneParts& parts) const {
    const BoardGeometry geometry = SceneLayout::Geometry();
    BoardModel board(geometry.LineSize, 24, geometry.DangerRow());
    // The model is rebuilt from the bubbles' world positions at each look, so the planner can
    // simulate shots without touching the scene.
    for (Bubble* bubble : parts.Board->GetAllBubbles()) {
        const BoardCell cell = geometry.CellOf(bubble->GetNode().Position());
        board.Set(cell.Column, cell.Row, ToIndex(bubble->Color()), bubble->isSticky);
    }
    return board;
}

ShapeModel Bot::ReadShape(const BlockShape& shape) const {
    ShapeModel model;
    const Engine::Quaternion turn = shape.GetNode().LocalRotation();
    for (const BlockBubble* cell : shape._blocks) {
        if (!cell) continue;
        // Applying the shape's own rotation gives the offsets as the piece now lies: a block at
        // (1, 0) under a quarter turn clockwise comes out at (0, -1), the same convention as
        // ShapeModel::Turned. Null blocks are skipped before either list grows, which keeps
        // offsets and colours paired by index.
        const Engine::Vector3 o = turn * cell->GetNode().LocalPosition();
        model.Offsets.push_back({o.x, o.y});
        model.Colors.push_back(ToIndex(cell->Color()));
    }
    return model;
}
