namespace hx { int platformLinked() { return 1; } }
