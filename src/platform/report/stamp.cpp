#include "report/stamp.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "report/page.h"
#include "report/wmf.h"

namespace dara::report {
namespace {

// Kept clear of the unprintable margin of ordinary printers.
constexpr int stamp_margin = 300;
constexpr int stamp_width = 2500;
constexpr int stamp_height = 180;

std::optional<std::string> read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Written beside and renamed over, so a failed write leaves the old file whole.
bool replace_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

}  // namespace

std::string stamp_text(int page_number, int page_total) {
  return fmt::format("Pagina {} de {}", page_number, page_total);
}

StampResult stamp_page(const std::filesystem::path& path, int page_number, int page_total) {
  std::optional<std::string> bytes = read_all(path);
  if (!bytes) return {false, "cannot read " + path.string()};
  std::string why;
  std::optional<wmf::Metafile> metafile = wmf::parse(*bytes, &why);
  if (!metafile) return {false, path.string() + " is not a page file: " + why};

  std::filesystem::path model_path = path;
  model_path.replace_extension(".json");
  std::optional<Page> model;
  if (std::filesystem::exists(model_path)) {
    try {
      model = read_page_model(model_path);
    } catch (const std::exception& e) {
      return {false, e.what()};
    }
  }

  Page stamp;
  stamp.width = metafile->right - metafile->left;
  stamp.height = metafile->bottom - metafile->top;
  Rect box{metafile->right - stamp_margin - stamp_width,
           metafile->bottom - stamp_margin - stamp_height, stamp_width, stamp_height};
  stamp.add_text(box, Align::right, Font{}, stamp_text(page_number, page_total));

  wmf::RecordWriter out(metafile->slots);
  wmf::Painter painter(out);
  out.set_bk_mode(wmf::bk_transparent);
  painter.draw(stamp, stamp.ops.front());
  metafile->records += out.bytes();
  metafile->object_count =
      static_cast<uint16_t>(std::max<int>(metafile->object_count, out.slot_table_size()));

  if (!replace_file(path, wmf::assemble(*metafile))) return {false, "cannot write " + path.string()};
  if (model) {
    const auto& op = std::get<TextOp>(stamp.ops.front());
    model->add_text(op.box, op.align, stamp.fonts.front(), op.text);
    if (!replace_file(model_path, page_to_json(*model).dump()))
      return {false, "stamped " + path.string() + " but cannot write " + model_path.string()};
  }
  return {true, {}};
}

}  // namespace dara::report
