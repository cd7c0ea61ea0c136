// png_stats FILE MIN_STDDEV MIN_COLOURS: exits 0 when the picture's brightness varies by at least MIN_STDDEV
// (0-255) and it holds at least MIN_COLOURS distinct colours, so a blank or single-colour frame fails.
// png_stats FILE count X0 Y0 X1 Y1 RMIN RMAX GMIN GMAX BMIN BMAX MIN_PIXELS: exits 0 when at least MIN_PIXELS
// pixels of the region (fractions of the width and height, from the top left) have each channel in its range,
// so a check can ask for "something red over the Father's head" at any window size.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {
int CountInRegion(const unsigned char* p, int w, int h, char** a) {
  const double x0 = std::atof(a[0]), y0 = std::atof(a[1]), x1 = std::atof(a[2]), y1 = std::atof(a[3]);
  int range[6];
  for (int i = 0; i < 6; ++i) range[i] = std::atoi(a[4 + i]);
  const long wanted = std::atol(a[10]);
  long found = 0;
  for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h) && y < h; ++y) {
    for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w) && x < w; ++x) {
      const unsigned char* c = p + (static_cast<size_t>(y) * w + x) * 3;
      bool in = true;
      for (int k = 0; k < 3; ++k) in = in && c[k] >= range[2 * k] && c[k] <= range[2 * k + 1];
      found += in ? 1 : 0;
    }
  }
  std::printf("%ld pixels in range (wanted %ld)\n", found, wanted);
  return found >= wanted ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 14 && std::string(argv[2]) == "count") {
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(argv[1], &w, &h, &n, 3);
    if (!p) {
      std::fprintf(stderr, "png_stats: cannot read %s\n", argv[1]);
      return 1;
    }
    const int rc = CountInRegion(p, w, h, argv + 3);
    stbi_image_free(p);
    return rc;
  }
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
