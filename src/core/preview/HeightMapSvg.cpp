#include "preview/HeightMapSvg.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "preview/HeightColours.h"
#include "text/Number.h"

namespace orvane {
namespace {

constexpr double kPlotSize = 640.0;  // the longer side of the map, in pixels
constexpr double kMargin = 24.0;
constexpr double kLegendWidth = 150.0;
constexpr double kLegendBarWidth = 24.0;
constexpr int kLegendStops = 9;
constexpr int kShownHeightDecimals = 4;
constexpr int kPixelDecimals = 2;

bool IsFinitePoint(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// From program X, Y to picture pixels: Y rises upwards on the machine, downwards in SVG.
struct PlanToPicture {
  double minX, maxY, scale;
  double X(double x) const { return kMargin + (x - minX) * scale; }
  double Y(double y) const { return kMargin + (maxY - y) * scale; }
};

void AppendNumber(std::string& out, double value) { AppendFixed(out, value, kPixelDecimals); }

void AppendPoint(std::string& out, const PlanToPicture& to, const Point3& p) {
  AppendNumber(out, to.X(p.x));
  out += ',';
  AppendNumber(out, to.Y(p.y));
}

}  // namespace

std::string HeightMapSvg(const HeightMapPicture& picture) {
  const ProbeGrid& grid = *picture.grid;
  double minX = std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  double lowest = minX;
  double highest = -minX;
  auto include = [&](double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  for (int c = 0; c < picture.columns; ++c) {
    for (int r = 0; r < picture.rows; ++r) {
      const Point3& p = grid.at(c, r);
      if (!IsFinitePoint(p)) continue;
      include(p.x, p.y);
      lowest = std::min(lowest, p.z);
      highest = std::max(highest, p.z);
    }
  }
  if (picture.outline) {
    include(picture.outline->minX, picture.outline->minY);
    include(picture.outline->maxX, picture.outline->maxY);
  }
  if (!(maxX >= minX)) minX = maxX = minY = maxY = lowest = highest = 0.0;
  const double span = std::max({maxX - minX, maxY - minY, 1e-9});
  const PlanToPicture to{minX, maxY, kPlotSize / span};
  const double width = 2 * kMargin + (maxX - minX) * to.scale + kLegendWidth;
  const double height = std::max(2 * kMargin + (maxY - minY) * to.scale, 2 * kMargin + 200.0);

  std::string svg = R"(<?xml version="1.0" encoding="UTF-8"?>)";
  svg += "\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"";
  AppendNumber(svg, width);
  svg += "\" height=\"";
  AppendNumber(svg, height);
  svg += "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<title>Probed surface</title>\n";

  // Cells: each coloured by the mean height of its four corners.
  svg += "<g id=\"cells\" stroke=\"none\">\n";
  for (int c = 0; c + 1 < picture.columns; ++c) {
    for (int r = 0; r + 1 < picture.rows; ++r) {
      const Point3* corners[] = {&grid.at(c, r), &grid.at(c + 1, r), &grid.at(c + 1, r + 1),
                                 &grid.at(c, r + 1)};
      if (!std::all_of(std::begin(corners), std::end(corners),
                       [](const Point3* p) { return IsFinitePoint(*p); })) {
        continue;
      }
      double sum = 0.0;
      svg += "<polygon points=\"";
      for (const Point3* corner : corners) {
        if (corner != corners[0]) svg += ' ';
        AppendPoint(svg, to, *corner);
        sum += corner->z;
      }
      svg += "\" fill=\"";
      svg += HexColour(HeightColour(HeightFraction(sum / 4, lowest, highest)));
      svg += "\"/>\n";
    }
  }
  svg += "</g>\n";

  if (picture.outline) {
    const PlanOutline& o = *picture.outline;
    svg += "<rect id=\"outline\" x=\"";
    AppendNumber(svg, to.X(o.minX));
    svg += "\" y=\"";
    AppendNumber(svg, to.Y(o.maxY));
    svg += "\" width=\"";
    AppendNumber(svg, (o.maxX - o.minX) * to.scale);
    svg += "\" height=\"";
    AppendNumber(svg, (o.maxY - o.minY) * to.scale);
    svg += "\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n";
  }

  const double dotRadius = std::clamp(to.scale * span / std::max(picture.columns, 1) / 8, 0.6, 3.0);
  svg += "<g id=\"points\" fill=\"#000000\" fill-opacity=\"0.6\">\n";
  for (int c = 0; c < picture.columns; ++c) {
    for (int r = 0; r < picture.rows; ++r) {
      const Point3& p = grid.at(c, r);
      if (!IsFinitePoint(p)) continue;
      svg += "<circle cx=\"";
      AppendNumber(svg, to.X(p.x));
      svg += "\" cy=\"";
      AppendNumber(svg, to.Y(p.y));
      svg += "\" r=\"";
      AppendNumber(svg, dotRadius);
      svg += "\"/>\n";
    }
  }
  svg += "</g>\n";

  svg += "<g id=\"suspects\" fill=\"none\" stroke=\"#e4002b\" stroke-width=\"2\">\n";
  for (const SuspectPoint& suspect : picture.suspects) {
    svg += "<circle cx=\"";
    AppendNumber(svg, to.X(suspect.place.point.x));
    svg += "\" cy=\"";
    AppendNumber(svg, to.Y(suspect.place.point.y));
    svg += "\" r=\"8\"/>\n";
  }
  svg += "</g>\n";

  // Legend: the colour map from the highest height at the top to the lowest.
  const double legendX = width - kLegendWidth + kMargin;
  const double barTop = kMargin + 20;
  const double barHeight = height - 2 * kMargin - 40;
  svg += "<defs><linearGradient id=\"heights\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">\n";
  for (int k = 0; k < kLegendStops; ++k) {
    const double fraction = static_cast<double>(k) / (kLegendStops - 1);
    svg += "<stop offset=\"";
    AppendFixed(svg, fraction, 3);
    svg += "\" stop-color=\"" + HexColour(HeightColour(fraction)) + "\"/>\n";
  }
  svg += "</linearGradient></defs>\n";
  svg += "<g id=\"legend\">\n<rect x=\"";
  AppendNumber(svg, legendX);
  svg += "\" y=\"";
  AppendNumber(svg, barTop);
  svg += "\" width=\"";
  AppendNumber(svg, kLegendBarWidth);
  svg += "\" height=\"";
  AppendNumber(svg, barHeight);
  svg += "\" fill=\"url(#heights)\" stroke=\"#000000\"/>\n";
  auto label = [&](const char* id, double y, double value) {
    svg += "<text id=\"";
    svg += id;
    svg += "\" x=\"";
    AppendNumber(svg, legendX + kLegendBarWidth + 6);
    svg += "\" y=\"";
    AppendNumber(svg, y);
    svg += "\">";
    AppendFixed(svg, value, kShownHeightDecimals);
    svg += ' ';
    svg += picture.unitName;
    svg += "</text>\n";
  };
  label("highest", barTop + 4, highest);
  label("lowest", barTop + barHeight + 4, lowest);
  svg += "<text x=\"";
  AppendNumber(svg, legendX);
  svg += "\" y=\"";
  AppendNumber(svg, kMargin + 6);
  svg += "\">Height</text>\n</g>\n</svg>\n";
  return svg;
}

}  // namespace orvane
