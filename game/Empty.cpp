// Anchors the game library while a build has no other sources in it.
