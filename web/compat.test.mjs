// The toolchain gaps met by src/platform/Compat.h behave as the standard's own pieces: compiled with
// the web toolchain (whose libc++ lacks them) and run in node.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));

test("the compatibility header's to_chars, from_chars, bit_cast and spans", () => {
  const dir = mkdtempSync(join(tmpdir(), "hexpop-compat-"));
  try {
    const out = join(dir, "check.js");
    execFileSync("em++", ["-std=c++20", "-O1", "-sSINGLE_FILE=1", "-sENVIRONMENT=node", "-Wno-deprecated-experimental-coroutine",
                          "-I", join(here, "..", "src"), join(here, "compat_check.cpp"), "-o", out],
                 { env: { ...process.env, NODE_PATH: "/usr/share/nodejs" }, stdio: ["ignore", "ignore", "inherit"] });
    const lines = execFileSync("node", [out]).toString().trim().split("\n");
    assert.deepEqual(lines, [
      // The shortest text that reads back; plain unless the exponent form is shorter.
      "to_chars 10", "to_chars 0.25", "to_chars 1e+30", "to_chars 123456", "to_chars 0.1", "to_chars -3.5",
      "to_chars 1e-07", "to_chars 100", "to_chars 1234567890123", "to_chars 0",
      "too_small 1",
      // Stops at the first character that is not part of the number; no blanks, no '+'; the value is
      // left alone on an error.
      "from_chars [8.5x] ok 8.5 3", "from_chars [-2] ok -2 2", "from_chars [1e3] ok 1000 3",
      "from_chars [ 1] invalid -42 0", "from_chars [+1] invalid -42 0", "from_chars [] invalid -42 0",
      "from_chars [abc] invalid -42 0", "from_chars [1e999] range -42 5",
      "bit_cast 3f800000",
      "span 3 2",
    ]);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});
