namespace hexpop { int scenesLinked() { return 1; } }
