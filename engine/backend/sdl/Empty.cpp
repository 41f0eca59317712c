// Anchors the SDL backend library while it has no other sources.
