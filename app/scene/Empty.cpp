// Anchors the scene library when it has no other sources.
