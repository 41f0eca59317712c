/*
 * Copies a main colour and texture between a record and its shared material, in either direction;
 * both ways need `_material` to be set first.
 */
#include "game/presentation/SceneMaterial.h"

#include <cassert>

namespace Helper {

void SceneMaterial::Apply() const {
    assert(_material && "a scene material names its shared material");
    _material->SetMainColor(_color);
    _material->SetMainTexture(_texture);
}

void SceneMaterial::Current() {
    assert(_material && "a scene material names its shared material");
    _color = _material->MainColor();
    _texture = _material->MainTexture();
}

} // namespace Helper
