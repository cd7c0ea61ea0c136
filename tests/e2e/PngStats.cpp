// png_stats FILE MIN_STDDEV MIN_COLOURS: exits 0 when the picture's brightness varies by at least MIN_STDDEV
// (0-255) and it holds at least MIN_COLOURS distinct colours, so a blank or single-colour frame fails.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: png_stats FILE MIN_STDDEV MIN_COLOURS\n");
    return 2;
  }
  int w = 0, h = 0, n = 0;
  unsigned char* p = stbi_load(argv[1], &w, &h, &n, 3);
  if (!p) {
    std::fprintf(stderr, "png_stats: cannot read %s\n", argv[1]);
    return 1;
  }
  double sum = 0, sum2 = 0;
  std::unordered_set<unsigned> colours;
  const size_t count = static_cast<size_t>(w) * h;
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* c = p + i * 3;
    const double y = 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2];
    sum += y;
    sum2 += y * y;
    colours.insert((c[0] << 16) | (c[1] << 8) | c[2]);
  }
  stbi_image_free(p);
  const double mean = sum / count;
  const double stddev = std::sqrt(std::max(0.0, sum2 / count - mean * mean));
  std::printf("%s: %dx%d, brightness %.1f +- %.1f, %zu colours\n", argv[1], w, h, mean, stddev, colours.size());
  return stddev >= std::atof(argv[2]) && colours.size() >= static_cast<size_t>(std::atoi(argv[3])) ? 0 : 1;
}
