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
  const SurfaceMesh& mesh = *picture.mesh;
  double minX = std::numeric_limits<double>::infinity();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  auto include = [&](double x, double y) {
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  };
  for (std::size_t v = 0; v + 2 < mesh.vertices.size(); v += 3) {
    include(static_cast<double>(mesh.vertices[v]), static_cast<double>(mesh.vertices[v + 1]));
  }
  for (const ProbeMark& mark : mesh.marks) include(mark.point.x, mark.point.y);
  if (picture.outline) {
    include(picture.outline->minX, picture.outline->minY);
    include(picture.outline->maxX, picture.outline->maxY);
  }
  const double lowest = mesh.range.lowest;
  const double highest = mesh.range.highest;
  if (!(maxX >= minX)) minX = maxX = minY = maxY = 0.0;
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

  // The surface's pieces, each coloured by the mean height of its corners and outlined
  // in that colour, so that no seam shows between neighbours.
  svg += "<g id=\"cells\" stroke-width=\"0.5\" stroke-linejoin=\"round\">\n";
  for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    double sum = 0.0;
    svg += "<polygon points=\"";
    for (std::size_t k = 0; k < 3; ++k) {
      const float* v = &mesh.vertices[3 * static_cast<std::size_t>(mesh.triangles[t + k])];
      if (k > 0) svg += ' ';
      const Point3 corner{static_cast<double>(v[0]), static_cast<double>(v[1]), 0.0};
      AppendPoint(svg, to, corner);
      sum += static_cast<double>(v[2]);
    }
    const std::string colour = HexColour(HeightColour(HeightFraction(sum / 3, lowest, highest)));
    svg += "\" fill=\"" + colour + "\" stroke=\"" + colour + "\"/>\n";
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

  const int columns = mesh.marks.empty() ? 1 : mesh.marks.back().column + 1;
  const double dotRadius = std::clamp(to.scale * span / columns / 8, 0.6, 3.0);
  svg += "<g id=\"points\" fill=\"#000000\" fill-opacity=\"0.6\">\n";
  for (const ProbeMark& mark : mesh.marks) {
    svg += "<circle cx=\"";
    AppendNumber(svg, to.X(mark.point.x));
    svg += "\" cy=\"";
    AppendNumber(svg, to.Y(mark.point.y));
    svg += "\" r=\"";
    AppendNumber(svg, dotRadius);
    svg += "\"/>\n";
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
