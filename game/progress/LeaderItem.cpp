/*
 * Each setter stores its value before touching the optional widget, so a row with no labels still
 * holds the data that the manager compares and saves.
 */
#include "game/progress/LeaderItem.h"

#include "engine/core/CloneMap.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vantorel::Leaderboard {

void LeaderItem::SetOrder(int order) {
    Order = order;
    if (_orderText) _orderText->SetText(std::to_string(order));
}

void LeaderItem::SetName(const std::string& playerName) {
    Name = playerName;
    if (_nameText) _nameText->SetText(playerName);
}

void LeaderItem::SetFlag(const std::string& flag, int index) {
    // Kept even when the manager passes an empty picture name for an out-of-range index, so saving
    // writes the same index back.
    Flag = index;
    if (_flagImage) _flagImage->SetPicture(flag);
}

void LeaderItem::SetScore(int score) {
    Score = score;
    if (_scoreText) _scoreText->SetText(std::to_string(score));
}

// With `Order` 5 and offset -1, both field and label become 4.
void LeaderItem::AddOrder(int offset) { SetOrder(Order + offset); }

void LeaderItem::SetPlayer() {
    if (auto* button = GetNode().GetComponent<Engine::Button>()) button->SetInteractable(false);
}

// Redirects a cloned row's pointers to its own widgets; a new widget pointer needs a line here
// too.
void LeaderItem::RemapReferences(const Engine::CloneMap& map) {
    map.Remap(_orderText);
    map.Remap(_nameText);
    map.Remap(_scoreText);
    map.Remap(_flagImage);
}

} // namespace Vantorel::Leaderboard
