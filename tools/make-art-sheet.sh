#!/usr/bin/env bash
# Renders every data/art/*.svg through SDL2_image (nanosvg, the rasterizer the
# game uses) and puts them on one contact sheet, plus a strip of the five balls
# at play size. Needs gcc, SDL2/SDL2_image dev files and ImageMagick (montage).
# Usage: tools/make-art-sheet.sh [outdir]   (default /tmp/hexpop-art)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-/tmp/hexpop-art}"
mkdir -p "$out/png"
cat > "$out/render.c" <<'C'
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <stdio.h>
#include <stdlib.h>
int main(int argc, char **argv) {
  if (argc < 5) { fprintf(stderr, "usage: render in.svg out.png w h\n"); return 2; }
  SDL_RWops *rw = SDL_RWFromFile(argv[1], "rb");
  if (!rw) { fprintf(stderr, "cannot open %s\n", argv[1]); return 1; }
  SDL_Surface *s = IMG_LoadSizedSVG_RW(rw, atoi(argv[3]), atoi(argv[4]));
  SDL_RWclose(rw);
  if (!s) { fprintf(stderr, "cannot load %s: %s\n", argv[1], IMG_GetError()); return 1; }
  if (IMG_SavePNG(s, argv[2])) { fprintf(stderr, "cannot save %s\n", argv[2]); return 1; }
  SDL_FreeSurface(s);
  return 0;
}
C
gcc "$out/render.c" -o "$out/render" $(sdl2-config --cflags --libs) -lSDL2_image
rm -f "$out"/png/*.png
fail=0
for f in "$root"/data/art/*.svg; do
  n="$(basename "$f" .svg)"
  # keep the aspect: the long side becomes 128 px
  read -r w h < <(sed -n 's/.*viewBox="[^ ]* [^ ]* \([0-9.]*\) \([0-9.]*\)".*/\1 \2/p' "$f" | head -1)
  pw=128; ph=128
  if [ -n "${w:-}" ]; then
    pw=$(awk -v w="$w" -v h="$h" 'BEGIN{ if (w>=h) print 128; else printf "%d", 128*w/h }')
    ph=$(awk -v w="$w" -v h="$h" 'BEGIN{ if (h>=w) print 128; else printf "%d", 128*h/w }')
  fi
  "$out/render" "$f" "$out/png/$n.png" "$pw" "$ph" || fail=1
  size=$(stat -c %s "$f")
  [ "$size" -gt 6144 ] && echo "note: $n.svg is $size bytes"
done
montage "$out"/png/*.png -tile 8x -geometry 128x128+4+4 -background '#336' \
  -label '%t' -pointsize 10 -fill white "$out/sheet.png" 2>/dev/null || \
montage "$out"/png/*.png -tile 8x -geometry 128x128+4+4 -background '#336' "$out/sheet.png"
balls=()
for c in blue green red violet yellow; do
  [ -f "$root/data/art/ball_$c.svg" ] && "$out/render" "$root/data/art/ball_$c.svg" "$out/b48_$c.png" 48 48 && balls+=("$out/b48_$c.png")
done
[ ${#balls[@]} -gt 0 ] && montage "${balls[@]}" -tile x1 -geometry 48x48+2+2 -background '#8ab' "$out/balls48.png"
echo "sheet: $out/sheet.png"
exit $fail
